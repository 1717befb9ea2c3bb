"""Four square panes in a two-by-two window, waving like a flag."""

import math

from palettes import PALETTES
from shapes import bevelled, grid_patch

PANE = 128.0
GAP = 14.0
THICK = 22.0
AO_DISTANCE = 35.0
PANES = ("red", "green", "blue", "yellow")   # top left, top right, bottom left, bottom right
COLOURS = PALETTES["win_logo"]


def wave(x, y):
    """The flag's bend: a slow ripple across, the right side lifted a little."""
    t = x / (PANE + GAP / 2)
    return x, y + 12.0 * math.sin(t * 1.4) - 4.0 * t, 16.0 * math.sin(t * 2.2 + 0.6)


def build(p):
    for name, (cx, cy) in zip(PANES, [(-1, 1), (1, 1), (-1, -1), (1, -1)]):
        p.material(name, COLOURS[name])
        x0 = cx * (GAP / 2 + PANE / 2) - PANE / 2
        y0 = cy * (GAP / 2 + PANE / 2) - PANE / 2

        def point(u, v, side, x0=x0, y0=y0):
            x, y, z = wave(x0 + u * PANE, y0 + v * PANE)
            return (x, y, z + (THICK / 2 if side == 0 else -THICK / 2))

        pane = grid_patch(point, 8, 8, name=name)
        p.add(bevelled(pane, 7.0, segments=3), name)

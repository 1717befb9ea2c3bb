"""Three beams rising to a peak: a straight middle one and two that sweep out at the foot."""

from palettes import PALETTES
from shapes import outline

TOP, BOTTOM = 150.0, -150.0
DEPTH = 40.0
AO_DISTANCE = 40.0

COLOURS = PALETTES["atari_logo"]


def side_beam(sign, steps=16):
    """Inner and outer edges bend outward with the square of the distance from the top."""
    inner, outer = [], []
    for k in range(steps + 1):
        t = k / steps
        y = TOP + (BOTTOM - TOP) * t
        inner.append((sign * (36 + 62 * t * t), y))
        outer.append((sign * (76 + 74 * t * t), y))
    pts = inner + list(reversed(outer))
    return pts if sign < 0 else list(reversed(pts))


def build(p):
    p.material("red", COLOURS["red"])
    middle = [(-20, BOTTOM), (20, BOTTOM), (20, TOP), (-20, TOP)]
    p.add(outline([middle], DEPTH, 7.0, name="middle"), "red")
    for sign in (-1, 1):
        p.add(outline([side_beam(sign)], DEPTH, 7.0, name="side"), "red")

"""Patterns painted on a few models' parts, placed by each texel's position as a
fraction of its part's bounding box (0 at the box's left, bottom and back).

A painter takes the texels (paint.Texels) and the part colours and returns the
colours with its pattern laid on. Models that need no more than a colour per
part have none.
"""

import numpy as np

SCREEN_BLUE = (0.10, 0.10, 0.62)
SCREEN_LIGHT = (0.50, 0.55, 1.00)
LABEL_BAND = (1.00, 0.36, 0.00)
LABEL_LINES = (0.45, 0.45, 0.50)
BADGE_RIM = (0.16, 0.12, 0.11)
CHIP_LABEL = (0.86, 0.85, 0.80)
CHIP_PRINT = (0.08, 0.08, 0.10)


def _boxes(x, y, boxes):
    """Texels inside any of the boxes (x0, y0, x1, y1)."""
    hit = np.zeros(x.shape, bool)
    for x0, y0, x1, y1 in boxes:
        hit |= (x >= x0) & (x <= x1) & (y >= y0) & (y <= y1)
    return hit


def _text_blocks(left, bottom, pattern, cell=0.0375, height=0.05):
    """Blocky letters, one box per '#' of a one-row pattern: a screen's font seen from afar."""
    return [(left + i * cell, bottom, left + i * cell + cell * 0.72, bottom + height)
            for i, c in enumerate(pattern) if c == "#"]


def monitor(tx, colour):
    """A home computer's start-up screen: a light border round a deep blue field with
    a title line, a prompt and the cursor."""
    glass = tx.of("screen")
    x, y, _ = tx.local("screen")
    out = colour.copy()
    out[glass] = SCREEN_LIGHT
    field = glass & (np.abs(x - 0.5) < 0.41) & (np.abs(y - 0.5) < 0.38)
    out[field] = SCREEN_BLUE
    lines = (_text_blocks(0.14, 0.70, "### ####### #### ###")
             + _text_blocks(0.14, 0.57, "##### ### ####")
             + _text_blocks(0.14, 0.40, "######")
             + [(0.14, 0.27, 0.17, 0.32)])
    out[field & _boxes(x, y, lines)] = SCREEN_LIGHT
    return out


def disc35(tx, colour):
    """The disc's paper label: an orange band along its top and three writing lines."""
    label = tx.of("label")
    x, y, _ = tx.local("label")
    out = colour.copy()
    out[label & (y > 0.77)] = LABEL_BAND
    rules = [(0.08, yy - 0.011, 0.92, yy + 0.011) for yy in (0.59, 0.40, 0.21)]
    out[label & _boxes(x, y, rules)] = LABEL_LINES
    return out


def item_kelvane(tx, colour):
    """The badge's raised rim, a dark frame round the orange field."""
    plate = tx.of("plate")
    x, y, z = tx.local("plate")
    ring = (np.abs(x - 0.5) > 0.458) | (np.abs(y - 0.5) > 0.392) | (z > 0.89)
    out = colour.copy()
    out[plate & ring] = BADGE_RIM
    return out


def chip1(tx, colour):
    """A paper label on the package's top, as on a programmed memory chip; the print
    on it dark."""
    body = tx.of("body")
    x, y, _ = tx.local("body")
    top = tx.normal[..., 2] > 0.9
    out = colour.copy()
    out[body & top & (np.abs(x - 0.54) < 0.3) & (np.abs(y - 0.5) < 0.34)] = CHIP_LABEL
    out[tx.of("print")] = CHIP_PRINT
    return out


PAINTERS = {"chip1": chip1, "monitor": monitor, "disc35": disc35, "item_kelvane": item_kelvane}

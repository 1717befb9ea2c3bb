"""A pixel creature of our own, one bevelled cube per pixel."""

from palettes import PALETTES
from shapes import box

PATTERN = [
    "....XXX....",
    "..XXXXXXX..",
    ".XXXXXXXXX.",
    "XX..XXX..XX",
    "XXXXXXXXXXX",
    "..XX...XX..",
    ".XX.XXX.XX.",
    "XX.......XX",
]
PITCH = 28.0
CUBE = 26.5
AO_DISTANCE = 30.0

COLOURS = PALETTES["spaceinvader"]


def build(p):
    p.material("body", COLOURS["body"])
    rows, cols = len(PATTERN), len(PATTERN[0])
    for j, row in enumerate(PATTERN):
        for i, cell in enumerate(row):
            if cell == "X":
                x = (i - (cols - 1) / 2) * PITCH
                y = ((rows - 1) / 2 - j) * PITCH
                p.add(box((CUBE, CUBE, CUBE), (x, y, 0), bevel=3.0, segments=2), "body")

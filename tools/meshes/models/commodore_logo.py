"""A "C=" mark: a thick open ring and two bars that read as an equals sign."""

import math

from palettes import PALETTES
from shapes import arc, outline

AO_DISTANCE = 40.0
DEPTH = 36.0

COLOURS = PALETTES["commodore_logo"]


def ring(cx, r_out, r_in, half_gap_degrees, steps=40):
    a0, a1 = half_gap_degrees, 360 - half_gap_degrees
    return arc(cx, 0, r_out, a0, a1, steps) + arc(cx, 0, r_in, a1, a0, steps)


def bar(y_inner, y_outer, x0, x1, slant):
    """A bar whose right end is cut on a slant, the edge next to the other bar shorter."""
    return [(x0, y_inner), (x1 - slant, y_inner), (x1, y_outer), (x0, y_outer)]


def build(p):
    p.material("blue", COLOURS["blue"])
    p.material("red", COLOURS["red"])
    cx = -45.0
    p.add(outline([ring(cx, 118, 66, 52)], DEPTH, 7.0, name="ring"), "blue")
    x0 = cx + 118 * math.cos(math.radians(52)) + 10
    p.add(outline([bar(10, 52, x0, 160, 26)], DEPTH, 6.0, name="upper"), "blue")
    p.add(outline([bar(-10, -52, x0, 160, 26)], DEPTH, 6.0, name="lower"), "red")

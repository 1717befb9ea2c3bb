"""A wedge, tall at the back and low at the front, with four raised stripes slanting across it."""

from palettes import PALETTES
from shapes import outline

AO_DISTANCE = 35.0
DEPTH = 26.0
BOTTOM = -70.0
STRIPE_WIDTH, STRIPE_PITCH, STRIPE_LEAN = 24.0, 38.0, 0.5


SLOPE = 92.0 / 300.0
CLEARANCE = 10.0        # between a stripe's top corner and the sloping edge
STRIPES = ("red", "yellow", "green", "cyan")   # front to back, the colours of the classic band
COLOURS = PALETTES["sinclair_logo"]


def top_edge(x):
    return 70.0 - (x + 150.0) * SLOPE


def build(p):
    p.material("body", COLOURS["body"])
    for name in STRIPES:
        p.material(name, COLOURS[name])
    wedge = [(-150, BOTTOM), (150, BOTTOM), (150, top_edge(150)), (-150, top_edge(-150))]
    p.add(outline([wedge], DEPTH, 6.0, name="wedge"), "body")
    for k in range(4):
        x = -60.0 + k * STRIPE_PITCH
        y0 = BOTTOM + 10.0
        # the top right corner sits CLEARANCE under the sloping edge
        y1 = (top_edge(x + STRIPE_WIDTH - y0 * STRIPE_LEAN) - CLEARANCE) / (1 + STRIPE_LEAN * SLOPE)
        lean = (y1 - y0) * STRIPE_LEAN
        stripe = [(x, y0), (x + STRIPE_WIDTH, y0), (x + STRIPE_WIDTH + lean, y1), (x + lean, y1)]
        p.add(outline([stripe], 12.0, 3.0, z=DEPTH / 2, name="stripe"), STRIPES[k])

"""A chip in a dual-in-line package: a bevelled body with a notch and two rows of bent pins."""

from palettes import PALETTES
from shapes import box, bevelled, cut, cylinder, sphere, text

AO_DISTANCE = 25.0
BODY = (250.0, 92.0, 28.0)
PINS, PITCH = 14, 16.0

COLOURS = PALETTES["chip1"]


def pin(x, side):
    """A flat tab out of the body's side that bends down into a narrower leg."""
    y = side * (BODY[1] / 2 + 5)
    tab = box((9.0, 14.0, 3.5), (x, y, -4.0), bevel=1.0, segments=1)
    shoulder = box((9.0, 3.5, 12.0), (x, side * (BODY[1] / 2 + 10.5), -9.0), bevel=1.0, segments=1)
    leg = box((5.0, 3.5, 30.0), (x, side * (BODY[1] / 2 + 10.5), -28.0), bevel=1.0, segments=1)
    return tab, shoulder, leg


def build(p):
    p.material("body", COLOURS["body"])
    p.material("pins", COLOURS["pins"])
    p.material("print", COLOURS["print"])
    body = box(BODY, (0, 0, 0), name="body")
    notch = cylinder(11.0, 40.0, (-BODY[0] / 2, 0, 10.0), segments=24, name="notch")
    dimple = sphere(7.0, 20, 10, (-BODY[0] / 2 + 24, -BODY[1] / 2 + 22, BODY[2] / 2 + 3.5), name="dimple")
    cut(body, notch, p)
    cut(body, dimple, p)
    p.add(bevelled(body, 3.5, segments=2), "body")
    for k in range(PINS):
        x = (k - (PINS - 1) / 2) * PITCH
        for side in (-1, 1):
            for part in pin(x, side):
                p.add(part, "pins")
    p.add(text("KV-2008", 30.0, 3.0, 0.0, location=(10, 8, BODY[2] / 2), name="print"), "print")
    p.add(text("QARN 0831", 18.0, 3.0, 0.0, location=(10, -22, BODY[2] / 2), name="print"), "print")

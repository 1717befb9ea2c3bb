"""A four-winged space fighter of our own: long nose up the screen, wings spread in an X."""

import math

from palettes import PALETTES
from shapes import bevelled, box, cylinder, loft, outline

AO_DISTANCE = 30.0
WING_ANGLE = math.radians(14)

COLOURS = PALETTES["xwing"]


def section(y, w, h, z=0.0):
    return [(-w / 2, y, z - h / 2), (w / 2, y, z - h / 2), (w / 2, y, z + h / 2), (-w / 2, y, z + h / 2)]


def build(p):
    p.material("hull", COLOURS["hull"])
    p.material("trim", COLOURS["trim"])
    p.material("dark", COLOURS["dark"])
    hull = loft([section(-150, 44, 40), section(-60, 44, 40), section(40, 34, 30, -2),
                 section(150, 16, 14, -6), section(172, 10, 8, -7)], name="hull")
    p.add(bevelled(hull, 4.0, segments=2), "hull")
    canopy = loft([section(-20, 26, 8, 16), section(10, 24, 22, 20), section(50, 16, 10, 14)], name="canopy")
    p.add(bevelled(canopy, 3.0, segments=2), "dark")
    p.add(box((30, 30, 8), (0, -105, 22), bevel=2.0, name="droid"), "trim")
    p.add(box((46, 6, 42), (0, 60, -2), bevel=1.5, segments=1, name="band"), "trim")
    for sx in (-1, 1):
        for sz in (-1, 1):
            planform = [(sx * 18, -150), (sx * 150, -142), (sx * 150, -100), (sx * 18, -62)]
            wing = outline([planform], 6.0, 1.5, name="wing")
            angle = -sx * sz * WING_ANGLE
            wing.rotation_euler = (0, angle, 0)
            p.add(wing, "hull")
            stripe = outline([[(sx * 70, -135), (sx * 118, -131), (sx * 118, -112), (sx * 70, -108)]], 7.2, 1.0,
                             name="stripe")
            stripe.rotation_euler = (0, angle, 0)
            p.add(stripe, "trim")
            cannon = cylinder(3.5, 190.0, (sx * 152, -50, 0), segments=12, axis="Y", name="cannon")
            cannon.rotation_euler = (0, angle, 0)
            p.add(cannon, "dark")
            tip = cylinder(6.0, 40.0, (sx * 152, -125, 0), segments=12, axis="Y", bevel=1.0, name="cannon_base")
            tip.rotation_euler = (0, angle, 0)
            p.add(tip, "hull")
            engine = cylinder(14.0, 96.0, (sx * 34, -112, sz * 20), segments=20, axis="Y", bevel=2.0,
                              name="engine")
            p.add(engine, "hull")
            nozzle = cylinder(10.0, 8.0, (sx * 34, -162, sz * 20), segments=20, axis="Y", name="nozzle")
            p.add(nozzle, "dark")

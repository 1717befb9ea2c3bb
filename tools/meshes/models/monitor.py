"""A tube monitor: a bezel round a bulging screen, a tapering back with vents, a foot."""

from palettes import PALETTES
from shapes import bevelled, box, cylinder, grid_patch, loft, outline, rounded_rect

AO_DISTANCE = 35.0
W, H = 300.0, 236.0
FRONT = 100.0           # z of the bezel's face
SCREEN_W, SCREEN_H = 236.0, 176.0
LIFT = 26.0             # the screen sits a little above the bezel's centre

COLOURS = PALETTES["monitor"]


def back_section(z, w, h, y):
    return [(x, y + yy, z) for x, yy in rounded_rect(w, h, 14, 3)]


def build(p):
    p.material("case", COLOURS["case"])
    p.material("screen", COLOURS["screen"])
    bezel = [rounded_rect(W, H, 16, 4), rounded_rect(SCREEN_W, SCREEN_H, 12, 4, cy=LIFT / 2)]
    p.add(outline(bezel, 36.0, 5.0, z=FRONT - 18, name="bezel"), "case")
    back = loft([back_section(FRONT - 30, W - 8, H - 8, 0), back_section(FRONT - 90, W - 40, H - 34, 6),
                 back_section(FRONT - 200, 170, 130, 14)], name="back")
    p.add(bevelled(back, 6.0, segments=2), "case")

    def glass(u, v, side):
        x, y = (u - 0.5) * (SCREEN_W + 4), (v - 0.5) * (SCREEN_H + 4) + LIFT / 2
        bulge = 7.0 * (1 - (2 * u - 1) ** 2) * (1 - (2 * v - 1) ** 2)
        return (x, y, FRONT - 8 + bulge - (0 if side == 0 else 14))

    p.add(grid_patch(glass, 12, 9, name="glass"), "screen")
    for k in range(6):
        p.add(box((120, 5, 6), (0, 40 - k * 14, FRONT - 200 - 1), bevel=1.5, segments=1, name="vent"), "case")
    p.add(cylinder(7, 6, (W / 2 - 26, -H / 2 + 18, FRONT), segments=16, bevel=1.5, name="button"), "case")
    p.add(box((90, 60, 70), (0, -H / 2 + 8, FRONT - 110), bevel=5.0, name="neck"), "case")
    foot = outline([rounded_rect(220, 150, 60, 8)], 14.0, 4.0, name="foot")
    foot.rotation_euler = (1.5707963, 0, 0)
    foot.location = (0, -H / 2 - 29, FRONT - 110)
    p.add(foot, "case")

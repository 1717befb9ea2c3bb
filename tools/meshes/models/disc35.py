"""A 3.5-inch floppy disc: the shell with its cut corner, the sliding shutter with its
window, a paper label, the write-protect window and the hub on the back."""

from palettes import PALETTES
from shapes import arc, box, cylinder, outline, rounded_rect

AO_DISTANCE = 22.0
W, H, T = 290.0, 300.0, 11.0

COLOURS = PALETTES["disc35"]


def shell():
    x, y, r = W / 2, H / 2, 8.0
    pts = arc(x - r, -y + r, r, 270, 360, 4)          # bottom right
    pts += [(x, y - 14), (x - 14, y)]                  # the cut corner
    pts += arc(-x + r, y - r, r, 90, 180, 4)          # top left
    pts += arc(-x + r, -y + r, r, 180, 270, 4)        # bottom left
    return pts


def build(p):
    p.material("shell", COLOURS["shell"])
    p.material("metal", COLOURS["metal"])
    p.material("label", COLOURS["label"])
    protect = rounded_rect(18, 22, 3, 2, cx=-W / 2 + 22, cy=-H / 2 + 24)
    hole = rounded_rect(18, 22, 3, 2, cx=W / 2 - 22, cy=-H / 2 + 24)
    p.add(outline([shell(), protect, hole], T, 2.0, name="shell"), "shell")
    # the sliding shutter wraps round the top edge, so it stands on both faces
    shutter = [rounded_rect(120, 96, 2, 1, cx=-10, cy=H / 2 - 48),
               rounded_rect(30, 60, 3, 2, cx=4, cy=H / 2 - 46)]
    p.add(outline(shutter, T + 3.0, 0.8, name="shutter"), "metal")
    p.add(box((10, 6, T + 3.4), (48, H / 2 - 78, 0), bevel=1.0, segments=1, name="latch"), "metal")
    # the label on the front, with a ridge along its top
    p.add(outline([rounded_rect(236, 150, 6, 3, cy=-H / 2 + 95)], 2.0, 0.6, z=T / 2, name="label"), "label")
    p.add(box((236, 6, 2.5), (0, -H / 2 + 176, T / 2 + 0.6), bevel=0.8, segments=1, name="ridge"), "shell")
    # the hub and its drive hole on the back
    p.add(cylinder(44, 2.4, (0, 6, -T / 2), segments=40, bevel=0.8, bevel_segments=1, name="hub"), "metal")
    p.add(box((12, 18, 3.2), (20, 6, -T / 2), bevel=0.6, segments=1, name="drive"), "shell")
    p.add(cylinder(8, 3.0, (0, 6, -T / 2), segments=16, name="spindle"), "shell")

"""Four keyboard keys in an inverted T, arrows raised on their tops, on a bit of keyboard."""

from palettes import PALETTES
from shapes import bevelled, loft, outline, rounded_rect

AO_DISTANCE = 30.0
PITCH = 96.0
BASE_Z = -30.0
TOP_Z = BASE_Z + 62

COLOURS = PALETTES["keys"]


def keycap(cx, cy):
    """Sides that taper in two steps up to the top."""
    def ring(size, z, r):
        return [(cx + x, cy + y, z) for x, y in rounded_rect(size, size, r, 3)]
    cap = loft([ring(88, BASE_Z + 10, 8), ring(80, BASE_Z + 48, 10), ring(70, TOP_Z, 12)], name="key")
    return bevelled(cap, 4.0, segments=2, angle_degrees=20)


def arrow(cx, cy, dx, dy):
    """An arrow pointing along (dx, dy), one of the four axis directions."""
    pts = [(0, 18), (-16, -2), (-6, -2), (-6, -16), (6, -16), (6, -2), (16, -2)]
    turned = [(cx + x * dy + y * dx, cy + y * dy - x * dx) for x, y in pts]
    return outline([turned], 4.0, 1.0, z=TOP_Z, name="arrow")


def build(p):
    p.material("caps", COLOURS["caps"])
    p.material("legend", COLOURS["legend"])
    p.material("base", COLOURS["base"])
    for (i, j), (dx, dy) in [((0, 0.5), (0, 1)), ((-1, -0.5), (-1, 0)), ((0, -0.5), (0, -1)), ((1, -0.5), (1, 0))]:
        p.add(keycap(i * PITCH, j * PITCH), "caps")
        p.add(arrow(i * PITCH, j * PITCH, dx, dy), "legend")
    p.add(outline([rounded_rect(3 * PITCH + 16, 2 * PITCH + 16, 10, 4)], 18.0, 3.0, z=BASE_Z, name="base"), "base")

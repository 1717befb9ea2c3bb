"""A memory module: a board with a keyed edge, eight memory chips, a small one, and gold fingers."""

from palettes import PALETTES
from shapes import arc, box, outline

AO_DISTANCE = 20.0
W, H, T = 330.0, 96.0, 5.0
FINGERS = 46

COLOURS = PALETTES["ram"]


def board():
    """The outline, counter-clockwise: a keying slot in the bottom edge and a round
    notch in each end."""
    x, y, key_x = W / 2, H / 2, -42.0
    pts = [(-x, -y), (key_x - 5, -y)] + arc(key_x, -y + 10, 5, 180, 0, 6) + [(key_x + 5, -y)]
    pts += [(x, -y)] + arc(x, -4, 10, 270, 90, 8)
    pts += [(x, y), (-x, y)] + arc(-x, -4, 10, 90, -90, 8)
    return pts


def build(p):
    p.material("board", COLOURS["board"])
    p.material("chips", COLOURS["chips"])
    p.material("gold", COLOURS["gold"])
    p.add(outline([board()], T, 1.0, name="board"), "board")
    for k in range(8):
        x = -140 + k * 38 + (10 if k >= 4 else 0)
        p.add(box((30, 44, 7), (x, 10, T / 2 + 3.0), bevel=1.5, name="chip"), "chips")
    p.add(box((22, 14, 5), (118, -26, T / 2 + 2.0), bevel=1.2, name="spd"), "chips")
    pitch = (W - 30) / FINGERS
    for k in range(FINGERS):
        x = -W / 2 + 15 + (k + 0.5) * pitch
        if abs(x + 42) < 8:
            continue
        p.add(box((pitch * 0.62, 20, T + 0.8), (x, -H / 2 + 12, 0), bevel=0.4, segments=1, name="finger"), "gold")

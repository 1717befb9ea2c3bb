"""The presentation's own badge: its name in raised letters on a rimmed plate."""

from palettes import PALETTES
from shapes import outline, rounded_rect, text

AO_DISTANCE = 30.0
W, H = 340.0, 132.0

COLOURS = PALETTES["item_kelvane"]


def build(p):
    p.material("plate", COLOURS["plate"])
    p.material("letters", COLOURS["letters"])
    p.add(outline([rounded_rect(W, H, 34, 8)], 22.0, 5.0, name="plate"), "plate")
    rim = [rounded_rect(W, H, 34, 8), rounded_rect(W - 26, H - 26, 22, 8)]
    p.add(outline(rim, 32.0, 4.0, name="rim"), "plate")
    p.add(text("KELVANE", 80.0, 42.0, 1.5, location=(0, -2, 0), spacing=1.05, name="word"), "letters")

"""The main title, full screen over the backdrop, and its small copy for the setup dialog.

The 3D "08" square of the next scene first appears 107 pixels tall centred at
(757, 351) while this title is fading out, so the title holds a drawn copy of
that square at exactly that spot and the square seems to lift off the page.
"""

from canvas import CHARCOAL, GREY_DARK, ORANGE, TEXT_FAMILY, TITLE_FAMILY, new_surface, \
    size_for_ink_height, text
import square_08

SQUARE_CENTRE = (757.0, 351.0)
SQUARE_SIZE = 107.0


def draw_title(ctx, centre, square, gap_ratio=0.17):
    """'KELVANE [08] PRESENTED / BY QARN' with the square of the given size at centre."""
    cx, cy = centre
    top, bottom = cy - square / 2.0, cy + square / 2.0
    gap = square * gap_ratio
    # At title size the plate's captions would be a few pixels tall, and the
    # words beside it say the same.
    square_08.draw_square(ctx, cx - square / 2.0, top, square, captions=False)

    size = size_for_ink_height(ctx, "KELVANE", TITLE_FAMILY, square, "Bold")
    word = text(ctx, "KELVANE", TITLE_FAMILY, size, cx - square / 2.0 - gap, bottom, CHARCOAL,
                weight="Bold", spacing_px=size * 0.02, anchor="baseline-right")

    line = square * 0.41
    small = size_for_ink_height(ctx, "PRESENTED", TITLE_FAMILY, line, "Bold")
    left = cx + square / 2.0 + gap
    first = text(ctx, "PRESENTED", TITLE_FAMILY, small, left, top + line, GREY_DARK,
                 weight="Bold", spacing_px=small * 0.04)
    by = text(ctx, "BY ", TITLE_FAMILY, small, left, bottom, GREY_DARK, weight="Bold",
              spacing_px=small * 0.04)
    text(ctx, "QARN", TITLE_FAMILY, small, by[0] + by[2] + small * 0.2, bottom, ORANGE,
         weight="Bold", spacing_px=small * 0.04)
    return word[0], first[0] + first[2]


def small_logo():
    surface, ctx = new_surface(1280, 720)
    left, right = draw_title(ctx, SQUARE_CENTRE, SQUARE_SIZE)
    y = SQUARE_CENTRE[1] + SQUARE_SIZE / 2.0 + 34
    ctx.rectangle(left, y, right - left, 4)
    ctx.set_source_rgba(*ORANGE)
    ctx.fill()
    text(ctx, "a real-time tribute to the home computer", TEXT_FAMILY, 27, (left + right) / 2.0,
         y + 50, GREY_DARK, anchor="baseline-center")
    return surface

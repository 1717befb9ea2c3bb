"""The maker's three title cards, full screen over the backdrop.

Each card is wiped in from the left while the previous one is wiped out, so
consecutive cards share the screen for a moment: the first sits top left,
the second lower right, the third top left again, and no
two neighbours put ink on the same pixels. All of them keep clear of the
corner ornaments (bottom left below y 470, top right beyond x 1030).
"""

from canvas import CHARCOAL, GREY_DARK, ORANGE, TEXT_FAMILY, TITLE_FAMILY, new_surface, \
    size_for_ink_height, text

LEFT = 150


def _accent(ctx, x, top, bottom):
    ctx.rectangle(x, top, 12, bottom - top)
    ctx.set_source_rgba(*ORANGE)
    ctx.fill()


def intro_screen1():
    surface, ctx = new_surface(1280, 720)
    cap_top, baseline = 110.0, 310.0
    # Sized by a flat capital: the Q's tail would shrink the letters below the bar's top.
    size = size_for_ink_height(ctx, "H", TITLE_FAMILY, baseline - cap_top, "Bold")
    text(ctx, "QARN", TITLE_FAMILY, size, LEFT, baseline, CHARCOAL, weight="Bold",
         spacing_px=size * 0.03)
    _accent(ctx, LEFT - 34, cap_top, baseline)
    text(ctx, "pixels, polygons and noise", TEXT_FAMILY, 27,
         LEFT + 4, baseline + 52, GREY_DARK)
    return surface


def intro_screen2():
    surface, ctx = new_surface(1280, 720)
    right, cap_top, baseline = 1010.0, 392.0, 492.0
    size = size_for_ink_height(ctx, "PRESENTS", TITLE_FAMILY, baseline - cap_top, "Bold")
    word = text(ctx, "PRESENTS", TITLE_FAMILY, size, right, baseline, CHARCOAL, weight="Bold",
                spacing_px=size * 0.03, anchor="baseline-right")
    ctx.rectangle(word[0], baseline + 22, word[2], 6)
    ctx.set_source_rgba(*ORANGE)
    ctx.fill()
    text(ctx, "computed as you watch", TEXT_FAMILY, 26, right,
         cap_top - 26, GREY_DARK, anchor="baseline-right")
    return surface


def intro_screen3():
    surface, ctx = new_surface(1280, 720)
    cap = 66.0
    first_base, second_base = 180.0, 180.0 + cap + 30.0
    size = size_for_ink_height(ctx, "H", TITLE_FAMILY, cap, "Bold")
    text(ctx, "A JOURNEY THROUGH", TITLE_FAMILY, size, LEFT, first_base, CHARCOAL, weight="Bold",
         spacing_px=size * 0.03)
    text(ctx, "HOME-COMPUTER HISTORY", TITLE_FAMILY, size, LEFT, second_base, ORANGE,
         weight="Bold", spacing_px=size * 0.03)
    _accent(ctx, LEFT - 34, first_base - cap, second_base)
    text(ctx, "rubber keys, humming monitors and a few visitors from space", TEXT_FAMILY, 27,
         LEFT + 4, second_base + 52, GREY_DARK)
    return surface

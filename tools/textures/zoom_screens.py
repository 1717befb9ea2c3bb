"""The three pictures of the closing endless zoom, 2048 x 2048 each.

Each picture is a 4096-unit square in the world seen from 1400 units: at
rest the screen shows its central 1437 x 808 texels (x 305-1742, y 620-1428),
and the turns of the zoom sweep a circle of about 1650 texels, so the
background runs edge to edge. The next picture is laid into this one as a
small square turned by 225 degrees - a diamond - and the camera dives into
it until it fills the screen. So each picture holds, at that spot, a window
in the colour of the next picture's ground, framed and ringed to draw the
eye. The last one is dived into at a single point, which lies in the orange
counter of a letter O: the dive ends on plain orange, the colour that
follows.

The first picture takes over from the strip's dive: in its first frame it
lies 1500 units low, so only its top rows are on screen, and there it carries
the two middle stripes of the strip's plain label where the dive's last frame
left them (same places, widths and tint, and the soft edges of a label seen
twelve times enlarged). They fade out above the resting view, so the
picture slides up out of the strip.
"""

import math

import cairo

from canvas import CHARCOAL, GREY_DARK, GREY_LIGHT, ORANGE, TEXT_FAMILY, TITLE_FAMILY, WHITE, \
    diamond, new_surface, size_for_ink_height, text, text_centred_on_char
from strip_labels import CENTRE_STRIPES, TINT_GREEN, W as LABEL_WIDTH

SIZE = 2048
VIEW = (305.5, 620.0, 1742.5, 1428.0)  # x0, y0, x1, y1 seen at rest

# Where the next picture lands (texel centre) and the side of its square there.
WINDOW_1 = ((719.0, 999.0), SIZE * 0.02)     # last_screen_02 inside last_screen_01
WINDOW_2 = ((1354.0, 1119.0), SIZE * 0.015)  # last_screen_03 inside last_screen_02
DIVE_POINT = (1084.0, 1009.0)                # the final dive inside last_screen_03
MAT = 7.0  # texels of window ground beyond the landing square's edges

# The dive's last frame (camera 0.41 units over the strip's centre line) shows
# label texel u at screen x 640 + 12 (u - 128); this picture's first frame
# shows texel x at 640 + 0.8907 (x - 1024).
DIVE_PIXELS_PER_LABEL_TEXEL = 12.0
ZOOM_PIXELS_PER_TEXEL = 1280.0 / 1437.0
STRIP_TINTED_WHITE = (1.0, TINT_GREEN, 1.0)
STRIPES_OPAQUE_TO, STRIPES_GONE_AT = 260.0, 520.0   # rows: solid, then fading out


def _ground(ctx, colour):
    ctx.rectangle(0, 0, SIZE, SIZE)
    ctx.set_source_rgba(*colour)
    ctx.fill()


def _diamond_band(ctx, centre, inner, outer, colour):
    """The ring between two diamonds given by their edges' distances from the centre."""
    cx, cy = centre
    diamond(ctx, cx, cy, outer * math.sqrt(2))
    diamond(ctx, cx, cy, inner * math.sqrt(2))
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source_rgba(*colour)
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def _window(ctx, window, mat, ripple):
    """The landing window: a mat in the next picture's ground colour, wider than the
    picture itself so the dive never shows a seam, ringed by three fading ripples."""
    centre, side = window
    half = side / 2.0
    cx, cy = centre
    diamond(ctx, cx, cy, (half + MAT) * math.sqrt(2))
    ctx.set_source_rgba(*mat)
    ctx.fill()
    for distance, width, alpha in ((half + MAT + 9, 3.0, 0.6), (half + MAT + 24, 2.5, 0.38),
                                   (half + MAT + 46, 2.0, 0.2)):
        _diamond_band(ctx, centre, distance, distance + width, ripple[:3] + (alpha,))


def _check_in_view(box, what):
    x, y, w, h = box
    x0, y0, x1, y1 = VIEW
    if x < x0 + 20 or y < y0 + 20 or x + w > x1 - 20 or y + h > y1 - 20:
        raise SystemExit("%s %r is not inside the resting view %r" % (what, box, VIEW))
    return box


def _strip_stripes(ctx):
    """The strip's two middle stripes, from the top row (the one under it stays
    orange, to match the bottom edge the sampler wraps onto) fading out downwards."""
    scale = DIVE_PIXELS_PER_LABEL_TEXEL / ZOOM_PIXELS_PER_TEXEL
    soft = scale / 2.0           # a magnified texel blends over half a texel each side
    fade = cairo.LinearGradient(0, STRIPES_OPAQUE_TO, 0, STRIPES_GONE_AT)
    fade.add_color_stop_rgba(0.0, 0, 0, 0, 1)
    fade.add_color_stop_rgba(1.0, 0, 0, 0, 0)
    for u, width in CENTRE_STRIPES:
        x0 = SIZE / 2.0 + (u - LABEL_WIDTH / 2.0) * scale
        x1 = x0 + width * scale
        across = cairo.LinearGradient(x0 - soft, 0, x1 + soft, 0)
        span = x1 - x0 + 2 * soft
        for at, alpha in ((0.0, 0.0), (2 * soft / span, 1.0), (1 - 2 * soft / span, 1.0), (1.0, 0.0)):
            across.add_color_stop_rgba(at, *STRIP_TINTED_WHITE, alpha)
        ctx.save()
        ctx.rectangle(x0 - soft, 1, x1 - x0 + 2 * soft, STRIPES_GONE_AT)
        ctx.clip()
        ctx.set_source(across)
        ctx.mask(fade)
        ctx.restore()


def last_screen_01():
    """Orange: 'THANK YOU FOR WATCHING', a white window for the white credits page,
    and at the top the strip's stripes that it takes over from."""
    surface, ctx = new_surface(SIZE, SIZE)
    _ground(ctx, ORANGE)
    _strip_stripes(ctx)
    _window(ctx, WINDOW_1, WHITE, WHITE)
    (cx, cy), side = WINDOW_1
    left = cx + side / 2.0 * math.sqrt(2) + 64
    big = size_for_ink_height(ctx, "THANK YOU", TITLE_FAMILY, 170, "Bold")
    _check_in_view(text(ctx, "THANK YOU", TITLE_FAMILY, big, left, cy + 50, WHITE, weight="Bold",
                        spacing_px=big * 0.03), "title")
    small = size_for_ink_height(ctx, "FOR WATCHING", TITLE_FAMILY, 92, "Bold")
    _check_in_view(text(ctx, "FOR WATCHING", TITLE_FAMILY, small, left, cy + 50 + 40 + 92,
                        CHARCOAL, weight="Bold", spacing_px=small * 0.06), "subtitle")
    _check_in_view(text(ctx, "Kelvane 2008 \u00b7 a presentation by Qarn", TEXT_FAMILY, 40,
                        left + 4, cy + 50 + 40 + 92 + 90, WHITE), "credit line")
    return surface


def last_screen_02():
    """White: the title, whose full stop is the orange window for the last picture."""
    surface, ctx = new_surface(SIZE, SIZE)
    _ground(ctx, WHITE)
    _window(ctx, WINDOW_2, ORANGE, GREY_LIGHT)
    (cx, cy), side = WINDOW_2
    reach = (side / 2.0 + MAT) * math.sqrt(2)
    base = cy + reach
    cap = 230.0
    size = size_for_ink_height(ctx, "KELVANE", TITLE_FAMILY, cap, "Bold")
    word = _check_in_view(text(ctx, "KELVANE", TITLE_FAMILY, size, cx - reach - 40, base,
                               CHARCOAL, weight="Bold", spacing_px=size * 0.02,
                               anchor="baseline-right"), "title")
    year = size_for_ink_height(ctx, "2008", TITLE_FAMILY, 118, "Bold")
    _check_in_view(text(ctx, "2008", TITLE_FAMILY, year, cx + reach + 40, base, ORANGE,
                        weight="Bold", spacing_px=year * 0.04), "year")
    kicker = size_for_ink_height(ctx, "A", TITLE_FAMILY, 58, "Bold")
    _check_in_view(text(ctx, "A PRESENTATION BY QARN", TITLE_FAMILY, kicker, word[0],
                        base - cap - 52, GREY_DARK, weight="Bold", spacing_px=kicker * 0.12),
                   "kicker")
    _check_in_view(text(ctx, "code, models, pictures and music: Qarn", TEXT_FAMILY, 44,
                        word[0] + 4, base + 96, GREY_DARK), "credit line")
    return surface


def last_screen_03():
    """Orange: 'SO LONG', dived into through the counter of its O."""
    surface, ctx = new_surface(SIZE, SIZE)
    _ground(ctx, ORANGE)
    size = size_for_ink_height(ctx, "SO LONG", TITLE_FAMILY, 330, "Bold")
    box = text_centred_on_char(ctx, "SO LONG", 4, DIVE_POINT, TITLE_FAMILY, size, WHITE,
                               weight="Bold", spacing_px=size * 0.03)
    _check_in_view(box, "title")
    _check_in_view(text(ctx, "see you next time", TEXT_FAMILY, 48, box[0] + 6,
                        box[1] + box[3] + 96, CHARCOAL), "farewell")
    return surface

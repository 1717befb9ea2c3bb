"""Corner ornaments of the white backdrop.

BackCurve and BackStripes sit in the bottom-left corner (stripes over the
curve), BackTop and corner_arrow in the top-right one (the arrow is shown at
a quarter of its alpha at most). A grey gradient is laid over the lower half
of the screen by code, so these stay light: they frame the page, the titles
in the middle carry the contrast. Each ornament runs to the screen edges it
is anchored to and fades out towards the middle of the screen.

The 2D sampler wraps, and on screens larger than 1280 x 720 linear
magnification reads a little of each edge across onto the opposite one, so
the row an ornament ends on in mid-screen would show a hairline of the row
it has on the screen edge. Hence the edge texels are transparent all round,
and from the screen edges the ornaments fade in over a few texels, so the
screen's outermost row and column, which the drawing leaves uncovered,
join a soft edge instead of standing out as a hard light line.
"""

import cairo

from canvas import GREY_MID, GREY_PALE, GREY_PAPER, ORANGE, clear_edges, new_surface

# Texels over which an ornament fades in from a screen edge it touches
# (where it ends in mid-screen, the empty edge texels are enough).
SCREEN_EDGE_FADE = 4


def _bottom_left(surface):
    return clear_edges(surface, left=SCREEN_EDGE_FADE, bottom=SCREEN_EDGE_FADE)


def _top_right(surface):
    return clear_edges(surface, top=SCREEN_EDGE_FADE, right=SCREEN_EDGE_FADE)


def _fading(ctx, x0, x1, colour, start_alpha, end_alpha):
    gradient = cairo.LinearGradient(x0, 0, x1, 0)
    gradient.add_color_stop_rgba(0, colour[0], colour[1], colour[2], start_alpha)
    gradient.add_color_stop_rgba(1, colour[0], colour[1], colour[2], end_alpha)
    ctx.set_source(gradient)


def back_curve():
    """A sweep rising from the bottom edge to the left edge, edged in orange."""
    surface, ctx = new_surface(1024, 256)

    def sweep(lift):
        ctx.move_to(0, 56 + lift)
        ctx.curve_to(380, 56 + lift, 700, 120 + lift * 0.6, 1024, 256)

    sweep(0)
    ctx.line_to(0, 256)
    ctx.close_path()
    _fading(ctx, 0, 1024, GREY_PAPER, 1.0, 0.6)
    ctx.fill()

    sweep(46)
    ctx.line_to(0, 256)
    ctx.close_path()
    _fading(ctx, 0, 1024, GREY_PALE, 1.0, 0.5)
    ctx.fill()

    sweep(0)
    ctx.set_line_width(5)
    _fading(ctx, 0, 900, ORANGE, 1.0, 0.0)
    ctx.stroke()

    sweep(-14)
    ctx.set_line_width(1.5)
    _fading(ctx, 0, 700, GREY_MID, 0.55, 0.0)
    ctx.stroke()
    return _bottom_left(surface)


def back_stripes():
    """Diagonal orange speed stripes in the very corner, fading towards the curve."""
    surface, ctx = new_surface(256, 256)
    for offset, width in ((22, 26), (68, 20), (108, 15), (142, 10)):
        ctx.move_to(0, 256 - offset)
        ctx.line_to(offset, 256)
        ctx.line_to(offset + width, 256)
        ctx.line_to(0, 256 - offset - width)
        ctx.close_path()
    gradient = cairo.LinearGradient(0, 256, 110, 146)
    gradient.add_color_stop_rgba(0.0, ORANGE[0], ORANGE[1], ORANGE[2], 1.0)
    gradient.add_color_stop_rgba(0.5, ORANGE[0], ORANGE[1], ORANGE[2], 0.85)
    gradient.add_color_stop_rgba(1.0, ORANGE[0], ORANGE[1], ORANGE[2], 0.0)
    ctx.set_source(gradient)
    ctx.fill()
    return _bottom_left(surface)


def back_top():
    """A band hanging from the top edge into the right edge."""
    surface, ctx = new_surface(512, 256)

    def sweep(drop):
        ctx.move_to(0, 0)
        ctx.curve_to(200, 20 + drop * 0.3, 380, 60 + drop, 512, 150 + drop)

    sweep(0)
    ctx.line_to(512, 0)
    ctx.close_path()
    _fading(ctx, 512, 0, GREY_PALE, 1.0, 0.3)
    ctx.fill()

    sweep(0)
    ctx.set_line_width(4)
    _fading(ctx, 512, 60, ORANGE, 1.0, 0.0)
    ctx.stroke()

    sweep(22)
    ctx.set_line_width(1.5)
    _fading(ctx, 512, 120, GREY_MID, 0.5, 0.0)
    ctx.stroke()
    return _top_right(surface)


def corner_arrow():
    """Three stacked chevrons pointing down the page, the way the strip travels."""
    surface, ctx = new_surface(256, 512)
    ctx.set_line_width(40)
    ctx.set_line_join(cairo.LINE_JOIN_MITER)
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    for tip in (200, 340, 480):
        ctx.move_to(128 - 100, tip - 100)
        ctx.line_to(128, tip)
        ctx.line_to(128 + 100, tip - 100)
    ctx.set_source_rgba(*ORANGE)
    ctx.stroke()
    return _top_right(surface)

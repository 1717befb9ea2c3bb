"""The "08" square: the plate the camera flies onto and the strip starts from.

In the world the 512 x 512 image is a 51.2-unit square whose texel
(258.5, 356) is the world origin, where the 2-unit-wide strip (20 texels)
begins and heads down the image. A white lane leads from that spot to the
bottom edge, so the strip visibly rolls out of the plate. The same drawing,
scaled and without its chevrons, stands in the main title where the 3D square
first appears.

When the strip starts, the camera comes down to 8 units over the plate and
sees its lower half about seven times enlarged, a texel spread over seven or
eight pixels. Words would blur there, so beside the lane stand only bold
shapes: on each side a column of thick chevrons pointing the strip's way.
"""

import cairo

from canvas import ORANGE, TITLE_FAMILY, WHITE, draw_layout, ink_box, make_layout, new_surface, \
    rounded_rect

SIZE = 512
STRIP_START = (258.5, 356.0)
LANE_WIDTH = 32.0
START_RADIUS = 26.0
# Chevrons beside the lane: centre offset from it, size, stroke, and their rows.
CHEVRON_OFFSET, CHEVRON_HALF_WIDTH, CHEVRON_DEPTH, CHEVRON_STROKE = 120.0, 66.0, 46.0, 26.0
CHEVRONS, CHEVRON_FIRST_TIP, CHEVRON_PITCH = 2, 420.0, 62.0


def draw_square(ctx, x, y, size, captions=True):
    """The plate with its digits and lane, its top-left at (x, y), size x size pixels;
    the captions beside the lane only read when the plate is drawn large."""
    k = size / float(SIZE)
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(k, k)
    rounded_rect(ctx, 3, 3, SIZE - 6, SIZE - 6, 44)
    ctx.set_source_rgba(*ORANGE)
    ctx.fill()

    layout = make_layout(ctx, "08", TITLE_FAMILY, 380, weight="Bold", spacing_px=8)
    ix, iy, iw, ih = ink_box(layout)
    box_top, box_bottom = 44.0, 300.0
    scale = (box_bottom - box_top) / ih
    ctx.save()
    ctx.translate(SIZE / 2.0, box_top)
    ctx.scale(scale, scale)
    draw_layout(ctx, layout, -(ix + iw / 2.0), -iy, WHITE)
    ctx.restore()

    sx, sy = STRIP_START
    ctx.arc(sx, sy, START_RADIUS, 0, 6.283185307179586)
    ctx.close_path()
    ctx.rectangle(sx - LANE_WIDTH / 2.0, sy, LANE_WIDTH, SIZE - 3 - sy)
    ctx.set_source_rgba(*WHITE)
    ctx.fill()

    if captions:
        ctx.set_source_rgba(*WHITE)
        ctx.set_line_width(CHEVRON_STROKE)
        ctx.set_line_join(cairo.LINE_JOIN_MITER)
        for side in (-1, 1):
            cx = sx + side * CHEVRON_OFFSET
            for k in range(CHEVRONS):
                tip = CHEVRON_FIRST_TIP + k * CHEVRON_PITCH
                ctx.move_to(cx - CHEVRON_HALF_WIDTH, tip - CHEVRON_DEPTH)
                ctx.line_to(cx, tip)
                ctx.line_to(cx + CHEVRON_HALF_WIDTH, tip - CHEVRON_DEPTH)
                ctx.stroke()
    ctx.restore()


def square_08():
    surface, ctx = new_surface(SIZE, SIZE)
    draw_square(ctx, 0, 0, SIZE)
    return surface

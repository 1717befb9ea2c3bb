"""The labels laid along the strip, 256 x 128 each.

u (x here) runs across the 2-unit-wide ribbon, v (y here) along its length
in the direction of travel, so "forward" is down in the image. Each segment
may be mirrored across the ribbon at random and the ribbon turns every way,
so the labels carry no lettering: only shapes that read in any orientation.
Rows 0 and 127 meet the neighbouring labels, so nothing but the two edge
lines touches them and consecutive labels join without a seam.

Every label is multiplied by the strip tint #FFE5FF on screen; the orange is
pre-compensated so the ribbon shows the signature #FF7100.

The plain label, seven segments in eight, carries two thin stripes down its
middle. From the usual height they read as a pinstripe; in the closing dive
the camera comes down to a quarter of a unit over the centre line, where the
view is about 110 texels across, and the stripes stand there as two bold
bars: shapes for the RGB split to tear at, and the same two bars with which
the zoom's first picture begins (zoom_screens.py).
"""

import math

import cairo

from canvas import WHITE, new_surface, rounded_rect

W, H = 256, 128
TINT_GREEN = 0xE5 / 255.0
LABEL_ORANGE = (1.0, min(1.0, (0x71 / 255.0) / TINT_GREEN), 0.0, 1.0)
EDGE_LINES = ((14, 8), (W - 22, 8))  # x, width of the white lines along both edges
CENTRE_STRIPES = ((110, 6), (W - 116, 6))  # x, width of the plain label's two middle stripes


def _base(ctx):
    ctx.rectangle(1.5, 0, W - 3, H)
    ctx.set_source_rgba(*LABEL_ORANGE)
    ctx.fill()
    ctx.set_source_rgba(*WHITE)
    for x, width in EDGE_LINES:
        ctx.rectangle(x, 0, width, H)
    ctx.fill()


def _chevron(ctx, tip_y, depth, half_width, stroke):
    """A forward-pointing chevron, its tip at (W/2, tip_y)."""
    cx = W / 2.0
    ctx.set_line_width(stroke)
    ctx.set_line_join(cairo.LINE_JOIN_MITER)
    ctx.move_to(cx - half_width, tip_y - depth)
    ctx.line_to(cx, tip_y)
    ctx.line_to(cx + half_width, tip_y - depth)
    ctx.set_source_rgba(*WHITE)
    ctx.stroke()


def _chevrons(ctx, count):
    depth, half_width, stroke = {1: (46, 76, 20), 2: (30, 60, 14), 3: (22, 52, 11)}[count]
    pitch = (H - 28) / count
    first_tip = 14 + pitch / 2.0 + depth / 2.0
    for i in range(count):
        _chevron(ctx, first_tip + i * pitch, depth, half_width, stroke)


def _dashes(ctx):
    for y in (16, 80):
        rounded_rect(ctx, W / 2.0 - 9, y, 18, 32, 4)
    ctx.set_source_rgba(*WHITE)
    ctx.fill()


def _dots(ctx, count=5):
    span = 150.0
    for i in range(count):
        x = W / 2.0 - span / 2.0 + span * i / (count - 1)
        ctx.arc(x, H / 2.0, 11, 0, 2 * math.pi)
        ctx.close_path()
    ctx.set_source_rgba(*WHITE)
    ctx.fill()


def _hazard(ctx):
    ctx.save()
    ctx.rectangle(30, 18, W - 60, H - 36)
    ctx.clip()
    for i in range(-2, 8):
        x = 30 + i * 36
        ctx.move_to(x, 18)
        ctx.line_to(x + 18, 18)
        ctx.line_to(x + 18 + (H - 36), H - 18)
        ctx.line_to(x + (H - 36), H - 18)
        ctx.close_path()
    ctx.set_source_rgba(*WHITE)
    ctx.fill()
    ctx.restore()


def _checker(ctx):
    size, columns = 20, 10
    left = W / 2.0 - size * columns / 2.0
    for row in range(2):
        for col in range(columns):
            if (row + col) % 2 == 0:
                ctx.rectangle(left + col * size, H / 2.0 - size + row * size, size, size)
    ctx.set_source_rgba(*WHITE)
    ctx.fill()


def _bars(ctx):
    for y in (20, 54, 88):
        ctx.rectangle(30, y, W - 60, 20)
    ctx.set_source_rgba(*WHITE)
    ctx.fill()


MOTIFS = {
    1: lambda ctx: _chevrons(ctx, 1),
    2: lambda ctx: _chevrons(ctx, 2),
    3: lambda ctx: _chevrons(ctx, 3),
    4: _dashes,
    5: _dots,
    6: _hazard,
    7: _checker,
    8: _bars,
}


def orange(motif):
    """Orange1..Orange8: the plain ribbon with one white road marking each."""
    def draw():
        surface, ctx = new_surface(W, H)
        _base(ctx)
        MOTIFS[motif](ctx)
        return surface
    return draw


def orange_full():
    """The ribbon's main colour: orange between its two edge lines, with two thin
    stripes along the middle that run on from label to label."""
    surface, ctx = new_surface(W, H)
    _base(ctx)
    ctx.set_source_rgba(*WHITE)
    for x, width in CENTRE_STRIPES:
        ctx.rectangle(x, 0, width, H)
    ctx.fill()
    return surface


def left_o(pips):
    """left_o_0..8: a ring on the left and 0-8 square pips on the right, like a counter."""
    def draw():
        surface, ctx = new_surface(W, H)
        _base(ctx)
        ctx.arc(76, H / 2.0, 29, 0, 2 * math.pi)
        ctx.set_line_width(12)
        ctx.set_source_rgba(*WHITE)
        ctx.stroke()
        for i in range(pips):
            col, row = i % 4, i // 4
            rounded_rect(ctx, 128 + col * 24, 38 + row * 34, 17, 17, 3)
        ctx.set_source_rgba(*WHITE)
        ctx.fill()
        return surface
    return draw

"""The square emblem: a round badge, transparent outside.

It is drawn 1024 x 1024 on the 1280 x 720 screen, centred, so only rows
304-1744 of the image show at rest; the badge's diameter (1380) stays inside
them. While it springs to 1.7 times that size its rim is cut for a moment,
which is why everything that must be read sits well inside the rim.
"""

import math

from canvas import ORANGE, TITLE_FAMILY, WHITE, baseline, draw_layout, logical_box, make_layout, \
    new_surface, size_for_ink_height, text

SIZE = 2048
CENTRE = SIZE / 2.0
RADIUS = 690.0
OUTER_RING, INNER_RING = 652.0, 548.0
BAND_SIZE = 78.0
SPACING = 10.0


def _glyph_advances(ctx, string, size):
    layouts = [make_layout(ctx, ch, TITLE_FAMILY, size, "Bold") for ch in string]
    return layouts, [logical_box(l)[2] + SPACING for l in layouts]


def arc_text(ctx, string, radius, size, top):
    """Letters around the centre: over the top reading clockwise, or along the
    bottom reading left to right; baselines on the given radius, tops outward
    for the top arc and inward for the bottom one."""
    layouts, advances = _glyph_advances(ctx, string, size)
    sweep = sum(advances) / radius
    angle = -math.pi / 2 - sweep / 2 if top else math.pi / 2 + sweep / 2
    for layout, advance in zip(layouts, advances):
        step = advance / radius
        mid = angle + step / 2 if top else angle - step / 2
        ctx.save()
        ctx.translate(CENTRE + radius * math.cos(mid), CENTRE + radius * math.sin(mid))
        ctx.rotate(mid + math.pi / 2 if top else mid - math.pi / 2)
        width = logical_box(layout)[2]
        draw_layout(ctx, layout, -width / 2.0, -baseline(layout), WHITE)
        ctx.restore()
        angle = angle + step if top else angle - step


def uk_emblem():
    surface, ctx = new_surface(SIZE, SIZE)
    ctx.arc(CENTRE, CENTRE, RADIUS, 0, 2 * math.pi)
    ctx.set_source_rgba(*ORANGE)
    ctx.fill()

    ctx.set_source_rgba(*WHITE)
    for radius, width in ((OUTER_RING, 10), (INNER_RING, 8)):
        ctx.arc(CENTRE, CENTRE, radius, 0, 2 * math.pi)
        ctx.set_line_width(width)
        ctx.stroke()

    cap = size_for_ink_height(ctx, "K", TITLE_FAMILY, 1.0, "Bold")
    band_mid = (OUTER_RING + INNER_RING) / 2.0
    arc_text(ctx, "KELVANE 2008", band_mid - BAND_SIZE / 2.0, BAND_SIZE * cap, top=True)
    arc_text(ctx, "A PRESENTATION BY QARN", band_mid + BAND_SIZE / 2.0, BAND_SIZE * cap, top=False)
    for side in (-1, 1):
        ctx.arc(CENTRE + side * band_mid, CENTRE, 14, 0, 2 * math.pi)
        ctx.fill()

    made = size_for_ink_height(ctx, "MADE IN THE", TITLE_FAMILY, 92, "Bold")
    text(ctx, "MADE IN THE", TITLE_FAMILY, made, CENTRE, CENTRE - 218, WHITE, weight="Bold",
         spacing_px=made * 0.08, anchor="baseline-center")
    uk = size_for_ink_height(ctx, "UK", TITLE_FAMILY, 440, "Bold")
    text(ctx, "UK", TITLE_FAMILY, uk, CENTRE, CENTRE + 258, WHITE, weight="Bold",
         spacing_px=uk * 0.04, anchor="baseline-center")
    ctx.rectangle(CENTRE - 200, CENTRE + 312, 400, 12)
    ctx.fill()
    return surface

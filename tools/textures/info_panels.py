"""The five information panels, drawn on top of the finished frame.

They pass over the white page, the orange strip and white objects alike, so
each brings its own plate: near-opaque white with a soft shadow, an orange
edge and dark text. The second panel sits at y 542 and hangs 78 units below
the screen, so its plate ends within its top 178 rows.
"""

import cairo

from canvas import CHARCOAL, GREY_DARK, ORANGE, TEXT_FAMILY, TITLE_FAMILY, clear_edges, \
    new_surface, rounded_rect, size_for_ink_height, text
from imagefile import alpha_of, blur_alpha, mask_surface

WIDTH = 512
INSET = 12          # room for the shadow around the plate
RADIUS = 12
ACCENT = 10
PAD_LEFT, PAD_RIGHT = INSET + ACCENT + 22, INSET + 22
PLATE = (1.0, 1.0, 1.0, 0.97)


def _inside(box, limit):
    """Stop the run when text would spill out of the room its plate may take."""
    x, y, w, h = box
    if x < INSET + ACCENT or x + w > WIDTH - INSET - 8 or y < INSET or y + h > limit - 10:
        raise SystemExit("panel text %r leaves its plate (limit %d)" % (box, limit))
    return box


def _plate(ctx, height, plate_bottom):
    w, h = WIDTH - 2 * INSET, plate_bottom - INSET
    shape, sctx = new_surface(WIDTH, height)
    rounded_rect(sctx, INSET, INSET + 4, w, h, RADIUS)
    sctx.set_source_rgba(0, 0, 0, 1)
    sctx.fill()
    shadow = blur_alpha(alpha_of(shape), 7.0) * 0.30
    ctx.set_source_rgba(0.1, 0.08, 0.06, 1.0)
    ctx.mask_surface(mask_surface(shadow), 0, 0)

    ctx.save()
    ctx.set_operator(cairo.OPERATOR_SOURCE)
    rounded_rect(ctx, INSET, INSET, w, h, RADIUS)
    ctx.set_source_rgba(*PLATE)
    ctx.fill_preserve()
    ctx.restore()
    ctx.save()
    ctx.clip()
    ctx.rectangle(INSET, INSET, ACCENT, h)
    ctx.set_source_rgba(*ORANGE)
    ctx.fill()
    ctx.restore()


def panel(height, limit, content):
    """A panel whose plate ends 22 pixels below what content() drew (at most at limit)."""
    def draw():
        layer, lctx = new_surface(WIDTH, height)
        bottom = content(lctx, limit)
        surface, ctx = new_surface(WIDTH, height)
        _plate(ctx, height, min(limit, bottom + 22))
        ctx.set_source_surface(layer, 0, 0)
        ctx.paint()
        # The shadow may run to the bottom edge, which the sampler wraps onto the top.
        return clear_edges(surface)
    return draw


def _bottom(box):
    return box[1] + box[3]


def _heading(ctx, kicker, title, limit, title_cap=40.0):
    """Kicker and title at the top of the plate; returns the title's baseline."""
    top, kicker_cap = INSET + 18, 15.0
    ksize = size_for_ink_height(ctx, "H", TITLE_FAMILY, kicker_cap, "Bold")
    _inside(text(ctx, kicker, TITLE_FAMILY, ksize, PAD_LEFT, top + kicker_cap, ORANGE,
                 weight="Bold", spacing_px=ksize * 0.18), limit)
    tsize = size_for_ink_height(ctx, "H", TITLE_FAMILY, title_cap, "Bold")
    base = top + kicker_cap + 10 + title_cap
    _inside(text(ctx, title, TITLE_FAMILY, tsize, PAD_LEFT, base, CHARCOAL, weight="Bold",
                 spacing_px=tsize * 0.03), limit)
    return base


def _body(ctx, string, top_baseline, limit, size=19.0, width=WIDTH - PAD_LEFT - PAD_RIGHT):
    return _inside(text(ctx, string, TEXT_FAMILY, size, PAD_LEFT, top_baseline, GREY_DARK,
                        width_px=width, line_spacing=1.22), limit)


def _now_showing(ctx, limit):
    base = _heading(ctx, "NOW SHOWING", "KELVANE 2008", limit, title_cap=42.0)
    _inside(text(ctx, "by Qarn", TEXT_FAMILY, 22, WIDTH - PAD_RIGHT, base, GREY_DARK,
                 anchor="baseline-right"), limit)
    return base + 4


def _credits(ctx, limit):
    base = _heading(ctx, "CREDITS", "MADE BY QARN", limit, title_cap=36.0)
    return _bottom(_body(ctx, "Code, models, pictures and music, all made from scratch for "
                              "this presentation.", base + 32, limit))


def _on_show(ctx, limit):
    base = _heading(ctx, "ON SHOW", "OLD FRIENDS", limit)
    return _bottom(_body(ctx, "The badges of five machines from the home-computer years, a "
                              "few keys, a monitor, a memory module, a chip and a floppy disc "
                              "\u2014 and two visitors from outer space.", base + 34, limit))


def _about(ctx, limit):
    base = _heading(ctx, "ABOUT", "KELVANE 2008", limit, title_cap=48.0)
    body = _body(ctx, "Kelvane is a small love letter to the computers we grew up with: the "
                      "rubber keys, the humming monitors and the floppy discs that carried our "
                      "first programs from school to home.\n\n"
                      "Nothing here is a recording. Every frame is drawn in real time, in step "
                      "with the music, and every object was modelled, lit and textured for "
                      "this presentation.", base + 36, limit, size=20.0)
    rule = _bottom(body) + 24
    ctx.rectangle(PAD_LEFT, rule, 60, 4)
    ctx.set_source_rgba(*ORANGE)
    ctx.fill()
    fsize = size_for_ink_height(ctx, "H", TITLE_FAMILY, 18.0, "Bold")
    return _bottom(_inside(text(ctx, "REAL-TIME 3D  \u00b7  ONE PROGRAM  \u00b7  150 SECONDS",
                                TITLE_FAMILY, fsize, PAD_LEFT, rule + 40, CHARCOAL, weight="Bold",
                                spacing_px=fsize * 0.06), limit))


# The fifth panel (at 384, 50) comes in while the fourth (at 718, 202) wipes out over
# it: from x 334 and y 152 of this image on, the two overlap, so the text keeps to a
# column left of that and a cassette stands in the free corner above it.
OVERLAP_X, OVERLAP_Y = 718 - 384, 202 - 50


def _cassette(ctx, x, y, w, h):
    """A tape cassette in orange outline: shell, label window, two reels, the head slot."""
    ctx.save()
    ctx.set_source_rgba(*ORANGE)
    ctx.set_line_width(5)
    rounded_rect(ctx, x, y, w, h, 9)
    ctx.stroke()
    rounded_rect(ctx, x + 16, y + 14, w - 32, h * 0.46, 5)
    ctx.stroke()
    for cx in (x + w * 0.34, x + w * 0.66):
        ctx.arc(cx, y + 14 + h * 0.23, h * 0.13, 0, 6.283185307179586)
        ctx.close_path()
        ctx.fill()
    ctx.move_to(x + w * 0.22, y + h)
    ctx.line_to(x + w * 0.3, y + h * 0.74)
    ctx.line_to(x + w * 0.7, y + h * 0.74)
    ctx.line_to(x + w * 0.78, y + h)
    ctx.stroke()
    ctx.restore()
    return x, y, w, h


def _greetings(ctx, limit):
    base = _heading(ctx, "GREETINGS", "HELLO TO YOU", limit)
    _inside(_cassette(ctx, OVERLAP_X + 14, INSET + 22, WIDTH - INSET - 22 - OVERLAP_X - 14, 92), OVERLAP_Y)
    body = _body(ctx, "\u2026 and to everyone who waited for a tape to load or "
                      "typed in a listing, one line at a time.",
                 base + 34, limit, width=OVERLAP_X - 16 - PAD_LEFT)
    if body[0] + body[2] > OVERLAP_X - 12:
        raise SystemExit("the fifth panel's text runs into the fourth panel's corner")
    return _bottom(body)


# The second panel's plate must end by row 166: rows from 178 on are below the screen.
info_text_00 = panel(128, 116, _now_showing)
info_text_01 = panel(256, 166, _credits)
info_text_02 = panel(256, 244, _on_show)
info_text_03 = panel(512, 500, _about)
info_text_04 = panel(256, 244, _greetings)

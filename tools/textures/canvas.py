"""Drawing surface, colours, fonts and text helpers shared by every generator.

Everything is drawn with cairo into premultiplied ARGB surfaces; text goes
through Pango so kerning and shaping are right. Font rendering is pinned
(grey antialiasing, no hinting, unhinted metrics) so the output depends only
on the font files and library versions, never on the machine's fontconfig
preferences.
"""

import math

import cairo
import gi
import numpy as np

from imagefile import mask_surface

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402


def rgb(hex_colour, alpha=1.0):
    """'#RRGGBB' -> (r, g, b, a) floats for cairo."""
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


ORANGE = rgb("#FF7100")
WHITE = rgb("#FFFFFF")
CHARCOAL = rgb("#2B2826")
GREY_DARK = rgb("#5A544F")
GREY_MID = rgb("#8C857E")
GREY_LIGHT = rgb("#C9C3BD")
GREY_PALE = rgb("#E6E2DE")
GREY_PAPER = rgb("#F3F1EF")

# Title face: heavy, condensed, capitals. Text face: a plain sans.
TITLE_FAMILY = "Bebas Neue"   # fonts-bebas-neue
TEXT_FAMILY = "Roboto"        # fonts-roboto-unhinted
REQUIRED_FACES = ((TITLE_FAMILY, "Bold"), (TEXT_FAMILY, "Regular"))


def check_fonts():
    """Fail loudly instead of letting Pango fall back to another face."""
    faces = {(family.get_name(), face.get_face_name())
             for family in PangoCairo.FontMap.get_default().list_families()
             for face in family.list_faces()}
    missing = ["%s %s" % face for face in REQUIRED_FACES if face not in faces]
    if missing:
        raise SystemExit("missing fonts: %s (see tools/textures/debian-packages.txt)"
                         % ", ".join(missing))


def new_surface(width, height):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GRAY)
    return surface, ctx


def _font_options():
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    return options


def make_layout(ctx, text, family, size_px, weight="Regular", spacing_px=0.0,
                width_px=None, line_spacing=None):
    """A Pango layout of text at a pixel size; weight is "Regular" or "Bold"."""
    layout = PangoCairo.create_layout(ctx)
    pctx = layout.get_context()
    PangoCairo.context_set_font_options(pctx, _font_options())
    PangoCairo.context_set_resolution(pctx, 72.0)
    layout.context_changed()
    desc = Pango.FontDescription()
    desc.set_family(family)
    desc.set_weight({"Regular": Pango.Weight.NORMAL, "Bold": Pango.Weight.BOLD}[weight])
    desc.set_absolute_size(size_px * Pango.SCALE)
    layout.set_font_description(desc)
    attrs = Pango.AttrList()
    if spacing_px:
        attrs.insert(Pango.attr_letter_spacing_new(int(spacing_px * Pango.SCALE)))
    layout.set_attributes(attrs)
    if width_px is not None:
        layout.set_width(int(width_px * Pango.SCALE))
        layout.set_wrap(Pango.WrapMode.WORD)
    if line_spacing is not None:
        layout.set_line_spacing(line_spacing)
    layout.set_text(text, -1)
    return layout


def ink_box(layout):
    """(x, y, w, h) of the inked pixels relative to the layout origin."""
    ink, _ = layout.get_pixel_extents()
    return ink.x, ink.y, ink.width, ink.height


def logical_box(layout):
    _, logical = layout.get_pixel_extents()
    return logical.x, logical.y, logical.width, logical.height


def baseline(layout):
    return layout.get_baseline() / Pango.SCALE


def draw_layout(ctx, layout, x, y, colour):
    """Draw with the layout origin (top-left of its logical box) at (x, y)."""
    ctx.save()
    ctx.set_source_rgba(*colour)
    ctx.move_to(x, y)
    PangoCairo.show_layout(ctx, layout)
    ctx.restore()


def text(ctx, string, family, size_px, x, y, colour, weight="Regular", spacing_px=0.0,
         anchor="baseline-left", width_px=None, line_spacing=None):
    """Place text by its first line's baseline and return its ink box on the canvas.

    anchor: 'baseline-left' puts the logical start at x, 'baseline-right' and
    'baseline-center' put the right end or the middle of the ink at x.
    """
    layout = make_layout(ctx, string, family, size_px, weight, spacing_px, width_px, line_spacing)
    ix, iy, iw, ih = ink_box(layout)
    lx = logical_box(layout)[0]
    ox = {"baseline-left": x - lx, "baseline-right": x - (ix + iw),
          "baseline-center": x - (ix + iw / 2.0)}[anchor]
    oy = y - baseline(layout)
    draw_layout(ctx, layout, ox, oy, colour)
    return (ox + ix, oy + iy, iw, ih)


def text_centred_on_char(ctx, string, index, point, family, size_px, colour, weight="Regular",
                         spacing_px=0.0):
    """Draw one line so that the ink of its index-th character is centred on point;
    returns the line's ink box on the canvas."""
    layout = make_layout(ctx, string, family, size_px, weight, spacing_px)
    pos = layout.index_to_pos(len(string[:index].encode("utf-8")))
    gx, gy, gw, gh = ink_box(make_layout(ctx, string[index], family, size_px, weight))
    ox = point[0] - (pos.x / Pango.SCALE + gx + gw / 2.0)
    oy = point[1] - (gy + gh / 2.0)
    draw_layout(ctx, layout, ox, oy, colour)
    ix, iy, iw, ih = ink_box(layout)
    return (ox + ix, oy + iy, iw, ih)


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def diamond(ctx, cx, cy, half_diagonal):
    ctx.move_to(cx, cy - half_diagonal)
    ctx.line_to(cx + half_diagonal, cy)
    ctx.line_to(cx, cy + half_diagonal)
    ctx.line_to(cx - half_diagonal, cy)
    ctx.close_path()


def size_for_ink_height(ctx, string, family, ink_height, weight="Regular", spacing_px=0.0):
    """The pixel size at which string's inked height is ink_height (caps: the cap height)."""
    probe = 200.0
    _, _, _, h = ink_box(make_layout(ctx, string, family, probe, weight, spacing_px))
    return probe * ink_height / h


def _ramp(length, width):
    """0 on the edge texel, then rising smoothly to 1 over `width` texels."""
    t = np.clip(np.arange(length) / float(width + 1), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def clear_edges(surface, left=0, top=0, right=0, bottom=0):
    """Empties the outermost texels of a drawing and fades it in from each edge
    over the given widths in texels, so that a wrapping sampler finds the same
    nothing on both sides of every edge."""
    w, h = surface.get_width(), surface.get_height()
    across = _ramp(w, left) * _ramp(w, right)[::-1]
    down = _ramp(h, top) * _ramp(h, bottom)[::-1]
    ctx = cairo.Context(surface)
    ctx.set_operator(cairo.OPERATOR_DEST_IN)
    ctx.mask_surface(mask_surface(np.outer(down, across)), 0, 0)
    return surface

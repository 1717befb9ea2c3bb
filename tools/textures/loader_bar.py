"""The loading bar's frame, drawn centred on black.

The code fills the track (x 38-478, y 51-81 of this image) with a white bar
as loading proceeds, so the track itself stays transparent and the frame
keeps a dark gap around it: the fill never touches the frame, and a pixel of
misalignment cannot show.
"""

from canvas import GREY_MID, ORANGE, TEXT_FAMILY, TITLE_FAMILY, WHITE, new_surface, text

TRACK = (38, 51, 440, 30)  # x, y, width, height of the filled track


def loaderbar():
    surface, ctx = new_surface(512, 128)
    x, y, w, h = TRACK
    gap, stroke = 4, 2
    ctx.set_line_width(stroke)
    ctx.rectangle(x - gap - stroke / 2.0, y - gap - stroke / 2.0,
                  w + 2 * gap + stroke, h + 2 * gap + stroke)
    ctx.set_source_rgba(*WHITE)
    ctx.stroke()

    left, right = x - gap - stroke, x + w + gap + stroke
    text(ctx, "KELVANE 2008", TITLE_FAMILY, 34, left, 36, WHITE, weight="Bold", spacing_px=1.5)
    text(ctx, "LOADING", TITLE_FAMILY, 34, right, 36, ORANGE, weight="Bold", spacing_px=3,
         anchor="baseline-right")
    text(ctx, "a presentation by Qarn", TEXT_FAMILY, 17, left, 112, GREY_MID)
    return surface

"""The setup dialog's title picture and the 16 x 16 window icon.

The dialog shows the picture at its own size, so it is a small copy of the
main title on the white page with the bottom-left ornaments. The icon is
drawn pixel by pixel: at 16 pixels any outline text would blur, so the "08"
square is set from a hand-made grid.
"""

import cairo

from canvas import GREY_DARK, GREY_PALE, ORANGE, TEXT_FAMILY, WHITE, new_surface, text
import main_title

DIALOG_W, DIALOG_H = 320, 186

# Extent of the title block around its square, measured on the main title
# (square 107 px): the block reaches 489 px left and 298 px right of its centre.
TITLE_LEFT, TITLE_RIGHT = 489.0, 298.0


def dialog_picture():
    surface, ctx = new_surface(DIALOG_W, DIALOG_H)
    ctx.set_source_rgba(*WHITE)
    ctx.paint()

    ctx.move_to(0, 138)
    ctx.curve_to(110, 138, 220, 160, 320, 186)
    ctx.line_to(0, 186)
    ctx.close_path()
    ctx.set_source_rgba(*GREY_PALE)
    ctx.fill()
    ctx.move_to(0, 138)
    ctx.curve_to(110, 138, 220, 160, 320, 186)
    gradient = cairo.LinearGradient(0, 0, 300, 0)
    gradient.add_color_stop_rgba(0, ORANGE[0], ORANGE[1], ORANGE[2], 1)
    gradient.add_color_stop_rgba(1, ORANGE[0], ORANGE[1], ORANGE[2], 0)
    ctx.set_source(gradient)
    ctx.set_line_width(2)
    ctx.stroke()
    for offset, width in ((10, 7), (24, 5), (36, 3)):
        ctx.move_to(0, DIALOG_H - offset)
        ctx.line_to(offset, DIALOG_H)
        ctx.line_to(offset + width, DIALOG_H)
        ctx.line_to(0, DIALOG_H - offset - width)
        ctx.close_path()
    ctx.set_source_rgba(*ORANGE)
    ctx.fill()

    square = 40.0
    k = square / main_title.SQUARE_SIZE
    centre = (DIALOG_W / 2.0 + (TITLE_LEFT - TITLE_RIGHT) / 2.0 * k, 70.0)
    main_title.draw_title(ctx, centre, square)
    text(ctx, "a real-time tribute to the home computer", TEXT_FAMILY, 13, DIALOG_W / 2.0,
         centre[1] + square / 2.0 + 30, GREY_DARK, anchor="baseline-center")
    return surface


# The icon's "08" plate: W white, o orange, a space is transparent (the rounded corners).
ICON = [
    " oooooooooooooo ",
    "oooooooooooooooo",
    "ooWWWWooooWWWWoo",
    "oWWooWWooWWooWWo",
    "oWWooWWooWWooWWo",
    "oWWooWWoooWWWWoo",
    "oWWooWWooWWooWWo",
    "oWWooWWooWWooWWo",
    "oWWooWWooWWooWWo",
    "ooWWWWooooWWWWoo",
    "oooooooooooooooo",
    "ooooooWWWWoooooo",
    "oooooooWWooooooo",
    "oooooooWWooooooo",
    "oooooooWWooooooo",
    " ooooooWWoooooo ",
]


def icon():
    surface, ctx = new_surface(16, 16)
    colours = {"o": ORANGE, "W": WHITE}
    for y, row in enumerate(ICON):
        for x, cell in enumerate(row):
            if cell in colours:
                ctx.rectangle(x, y, 1, 1)
                ctx.set_source_rgba(*colours[cell])
                ctx.fill()
    return surface

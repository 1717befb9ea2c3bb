"""One PNG showing every generated image, scaled down, on grey and on white.

usage: contact_sheet.py [OUTPUT_PNG] [DATA_DIR]
OUTPUT_PNG defaults to build/contact_sheet.png in the repository, DATA_DIR to
data/. Alpha is composited, so fringes and holes show against both grounds.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

from catalogue import IMAGES

PANE = 200          # longest side of a scaled image
GAP = 12
LABEL = 18
COLUMNS = 4
GROUNDS = ((128, 128, 128), (255, 255, 255))
FONT_PATH = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf"


def scaled(image):
    factor = PANE / float(max(image.size))
    size = (max(1, round(image.width * factor)), max(1, round(image.height * factor)))
    return image.resize(size, Image.NEAREST if factor > 1 else Image.LANCZOS)


def cell(path, font):
    image = Image.open(path).convert("RGBA")
    thumb = scaled(image)
    width = len(GROUNDS) * (PANE + GAP) - GAP
    out = Image.new("RGB", (width, PANE + LABEL), (60, 60, 60))
    for i, ground in enumerate(GROUNDS):
        pane = Image.new("RGBA", (PANE, PANE), ground + (255,))
        pane.alpha_composite(thumb, ((PANE - thumb.width) // 2, (PANE - thumb.height) // 2))
        out.paste(pane.convert("RGB"), (i * (PANE + GAP), LABEL))
    label = "%s  %dx%d" % (os.path.basename(path), image.width, image.height)
    ImageDraw.Draw(out).text((2, 1), label, fill=(235, 235, 235), font=font)
    return out


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.join(here, "..", "..")
    out_path = argv[1] if len(argv) > 1 else os.path.join(root, "build", "contact_sheet.png")
    data_dir = argv[2] if len(argv) > 2 else os.path.join(root, "data")
    font = ImageFont.truetype(FONT_PATH, 14)
    cells = [cell(os.path.join(data_dir, image.name), font) for image in IMAGES]
    cw, ch = cells[0].size
    rows = (len(cells) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("RGB", (COLUMNS * (cw + 2 * GAP) + GAP, rows * (ch + 2 * GAP) + GAP),
                      (40, 40, 40))
    for i, c in enumerate(cells):
        sheet.paste(c, (GAP + (i % COLUMNS) * (cw + 2 * GAP), GAP + (i // COLUMNS) * (ch + 2 * GAP)))
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    sheet.save(out_path, format="PNG", compress_level=6)
    print("wrote", os.path.normpath(out_path))


if __name__ == "__main__":
    main(sys.argv)

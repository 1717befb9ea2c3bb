"""Write every texture the presentation embeds (except the baked occlusion
maps), the setup dialog's picture and the window icon.

usage: generate.py [OUTPUT_DIR] [NAME ...]
OUTPUT_DIR defaults to the repository's data/ folder; NAMEs limit the run to
those files (handy while designing one image).
"""

import os
import sys

import canvas
import imagefile
from catalogue import IMAGES

# Textures are sampled with wrapping and linear filtering, so each edge is
# blended with the opposite one wherever the image is magnified or minified:
# the two may differ by no more than this (8-bit levels, premultiplied).
MAX_WRAP_SEAM = 2.0


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "data")
    wanted = set(argv[2:])
    unknown = wanted - {image.name for image in IMAGES}
    if unknown:
        raise SystemExit("unknown image(s): " + ", ".join(sorted(unknown)))
    canvas.check_fonts()
    os.makedirs(out_dir, exist_ok=True)
    for image in IMAGES:
        if wanted and image.name not in wanted:
            continue
        surface = image.draw()
        size = (surface.get_width(), surface.get_height())
        if size != (image.width, image.height):
            raise SystemExit("%s drew %dx%d, expected %dx%d" % ((image.name,) + size
                                                               + (image.width, image.height)))
        rgba = imagefile.surface_to_rgba(surface)
        seam = imagefile.wrap_seam(rgba) if image.wraps else 0.0
        if seam > MAX_WRAP_SEAM:
            raise SystemExit("%s: its edges differ from the opposite ones by %.1f levels"
                             % (image.name, seam))
        path = os.path.join(out_dir, image.name)
        if image.name.endswith(".bmp"):
            imagefile.save_bmp24(rgba, path)
        else:
            imagefile.save_png(rgba, path)
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main(sys.argv)

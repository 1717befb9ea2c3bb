"""Measures the closing dive and the hand-over to the zoom: the luma standard
deviation of frames every 0.25 s from 112 to 117 s (a flat frame gives the RGB
split nothing to act on) and how much colour the split tears out at sharp edges
(the share of pixels whose channels disagree far more than the strip's own
colours do).

/usr/bin/python3 tools/look/measure_dive.py FRAMES_DIR
(frames rendered with: kelvane --frames DIR --start 111 --at 112,112.25,...,117)
"""

import glob
import os
import sys

import numpy as np
from PIL import Image

STD_GOAL = 8.0


def fringe_share(rgb):
    """Pixels where one channel crosses an edge the others do not: red or blue far from
    what the orange, white and pink of the picture hold for the given green."""
    r, g, b = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    # Orange (255, 113, 0), the tinted white (255, 229, 255): both keep r high and b
    # within about 2 g of 0 or 255; the split gives blue or cyan rims and yellow ones.
    cyan = (r < 200) & (b > 120)
    yellow = (r > 200) & (g > 170) & (b < 120)
    return float((cyan | yellow).mean())


def main():
    frames = sorted(glob.glob(os.path.join(sys.argv[1], "frame*.png")))
    flat = 0
    print("%9s %8s %8s  %s" % ("time", "luma sd", "fringe%", ""))
    for f in frames:
        t = float(os.path.basename(f).split("_t")[1][:-4])
        rgb = np.asarray(Image.open(f).convert("RGB")).astype(np.float64)
        y = rgb[..., 0] * 0.299 + rgb[..., 1] * 0.587 + rgb[..., 2] * 0.114
        sd = float(y.std())
        flat += sd <= STD_GOAL
        print("%9.3f %8.1f %8.2f  %s" % (t, sd, fringe_share(rgb) * 100, "FLAT" if sd <= STD_GOAL else ""))
    print("%d flat frame(s)" % flat)
    return 1 if flat else 0


if __name__ == "__main__":
    sys.exit(main())

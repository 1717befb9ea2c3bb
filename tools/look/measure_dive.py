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
    """Pixels where one channel crossed an edge the others did not: yellow (green moved
    onto orange without its blue), magenta (blue without its green) or cyan rims, none
    of which the orange (255, 113, 0) and the tinted white (255, 229, 255) of the strip hold."""
    r, g, b = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    yellow = (r > 200) & (g > 170) & (b < 120)
    magenta = (r > 200) & (g < 150) & (b > 150)
    cyan = (r < 200) & (b > 120) & (g > b - 40)
    return float((yellow | magenta | cyan).mean())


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

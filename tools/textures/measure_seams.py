"""Measures, in rendered frames, the edges of the full-screen pictures and of
the backdrop's corner ornaments: the 2D sampler wraps, so wherever a picture
is scaled its edge rows and columns may pick up the opposite edge and stand
out as hairlines. Each edge line of a picture on screen is compared with the
line just outside it and the one just inside; a hairline differs from both.

usage: measure_seams.py KELVANE [FRAMES_DIR]

KELVANE is the built executable (build/dev/app/kelvane); the frames are
written to FRAMES_DIR (default: a temporary folder) and kept there. Prints
every edge's figure, with the share of the edge flat enough to measure, and
exits with 1 when one exceeds MAX_LEVELS.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

MAX_LEVELS = 2
HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "data")
VIRTUAL_WIDTH, VIRTUAL_HEIGHT = 1280, 720

# Display modes: size and aspect choice as the command line takes them.
MODES = [("1280x720", "16:9"), ("1920x1080", "16:9"), ("1024x768", "4:3")]

# Moments at which the pictures stand still on screen: the backdrop is fully
# in from 5.8 s, the title cards are fully in at 6.5, 12.5 and right after
# their time is up at 19 s, the main title from 26 s.
MOMENTS = [
    (6.5, ["intro_screen1.png"]),
    (12.5, ["intro_screen2.png"]),
    (19.1, ["intro_screen3.png"]),
    (28.0, ["SmallLogo.png"]),
]
CORNER_ORNAMENTS = {  # anchored by their own sizes
    "bottom-left": ["BackCurve.png", "BackStripes.png"],
    "top-right": ["BackTop.png", "corner_arrow.png"],
}


def picture_size(name):
    with Image.open(os.path.join(DATA, name)) as image:
        return image.size


def picture_geometry(width, height, aspect):
    """Scale of the virtual screen in pixels and the first row of the picture
    (a 4:3 choice letterboxes the 16:9 picture in the middle of the frame)."""
    view_height = height / (width / height) if aspect == "4:3" else height
    scale_x = np.float32(np.float32(width) / np.float32(VIRTUAL_WIDTH))
    scale_y = np.float32(np.float32(view_height) / np.float32(VIRTUAL_HEIGHT))
    return scale_x, scale_y, int(round((height - view_height) / 2)), int(round(view_height))


def covered_span(position, size, scale):
    """First and last pixel whose centre the drawn quad covers along one axis:
    the corner is snapped toward zero and moved half a pixel in, and the pixel
    centres lie on whole numbers."""
    start = int(np.trunc(np.float32(position) * scale))
    return start + 1, start + int(np.trunc(np.float32(size) * scale))


def placements(full_screen, with_ornaments):
    """(name, virtual x, y, w, h) of every picture to measure at a moment."""
    out = [(name, 0, 0, VIRTUAL_WIDTH, VIRTUAL_HEIGHT) for name in full_screen]
    if with_ornaments:
        for name in CORNER_ORNAMENTS["bottom-left"]:
            w, h = picture_size(name)
            out.append((name, 0, VIRTUAL_HEIGHT - h, w, h))
        for name in CORNER_ORNAMENTS["top-right"]:
            w, h = picture_size(name)
            out.append((name, VIRTUAL_WIDTH - w, 0, w, h))
    return out


def _levels(a, b):
    return np.abs(a.astype(np.int32) - b.astype(np.int32)).max(axis=-1)


def _flat(line):
    """Per pixel of a line (its two ends excluded): no step to either
    neighbour along the line larger than MAX_LEVELS."""
    steps = _levels(line[1:], line[:-1])
    flat = np.zeros(len(line), dtype=bool)
    flat[1:-1] = np.maximum(steps[1:], steps[:-1]) <= MAX_LEVELS
    return flat


def hairline(lines):
    """lines: the two lines outside an edge (the farther one missing where the
    nearer is the screen's edge), the edge line, and the two lines inside it.

    Gives by how much, at most, an edge pixel lies beyond both its neighbours
    across the edge (darker or lighter than both, in levels of any channel),
    and the share of the edge that was measured: only where the picture
    around the edge is flat, for a stroke crossing the edge makes lines
    differ by design, while a hairline shows on flat ground."""
    far_out, out, line, inside, far_in = lines
    flat = _flat(out) & _flat(inside) & _flat(far_in) & (_levels(inside, far_in) <= MAX_LEVELS)
    if far_out is not None:
        flat &= _flat(far_out) & (_levels(out, far_out) <= MAX_LEVELS)
    line, out, inside = (a.astype(np.int32) for a in (line, out, inside))
    beyond = np.maximum(line - np.maximum(out, inside), np.minimum(out, inside) - line)
    beyond = np.maximum(beyond, 0).max(axis=-1)[flat]
    return (int(beyond.max()) if beyond.size else 0), flat.mean()


def edge_figures(frame, top, rows, x, y, w, h, scale_x, scale_y):
    """{edge: (pixel line, levels, share measured)} for each edge with a
    neighbour on both sides within the picture."""
    x0, x1 = covered_span(x, w, scale_x)
    y0, y1 = covered_span(y, h, scale_y)
    width = frame.shape[1]
    cols = slice(max(x0, 0), min(x1 + 1, width))
    span = slice(max(y0, 0) + top, min(y1 + 1, rows) + top)
    figures = {}
    for edge, at, step, limit, pick in (
            ("top", y0, -1, rows, lambda i: frame[top + i, cols]),
            ("bottom", y1, 1, rows, lambda i: frame[top + i, cols]),
            ("left", x0, -1, width, lambda i: frame[span, i]),
            ("right", x1, 1, width, lambda i: frame[span, i])):
        if not (0 <= at - 2 * step < limit and 0 <= at + step < limit):
            continue
        far_out = pick(at + 2 * step) if 0 <= at + 2 * step < limit else None
        lines = (far_out, pick(at + step), pick(at), pick(at - step), pick(at - 2 * step))
        figures[edge] = (at,) + hairline(lines)
    return figures


def uncovered_edges(frame, top, rows, scale_x, scale_y):
    """The light line the half-pixel shift leaves along the screen edges the
    ornaments touch: the largest step from the screen's outermost column
    (bottom-left) or row (top-right) to the next one, and the largest step
    between neighbouring lines among the first ten."""
    curve_h = picture_size("BackCurve.png")[1]
    top_w = picture_size("BackTop.png")[0]
    y0, _ = covered_span(VIRTUAL_HEIGHT - curve_h, curve_h, scale_y)
    x0, x1 = covered_span(VIRTUAL_WIDTH - top_w, top_w, scale_x)
    left = frame[top + y0: top + rows, 0:10].astype(np.int32)
    upper = frame[top: top + 10, x0: min(x1 + 1, frame.shape[1])].astype(np.int32)
    out = {}
    for edge, strip, axis in (("left edge", left, 1), ("top edge", upper, 0)):
        steps = np.abs(np.diff(strip, axis=axis)).max(axis=2)
        first = steps.take(0, axis=axis).max()
        out[edge] = (int(first), int(steps.max()))
    return out


def render(kelvane, folder, size, aspect, times):
    os.makedirs(folder, exist_ok=True)
    args = [kelvane, "--frames", folder, "--at", ",".join("%g" % t for t in times), "--size", size]
    if aspect != "16:9":
        args += ["--aspect", aspect]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    frames = sorted(f for f in os.listdir(folder) if f.endswith(".png"))
    if len(frames) != len(times):
        raise SystemExit("%s: expected %d frames in %s" % (size, len(times), folder))
    return [os.path.join(folder, f) for f in frames]


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    kelvane = os.path.abspath(argv[1])
    out_dir = argv[2] if len(argv) > 2 else tempfile.mkdtemp(prefix="seams-")
    worst = 0
    for size, aspect in MODES:
        width, height = (int(v) for v in size.split("x"))
        scale_x, scale_y, top, rows = picture_geometry(width, height, aspect)
        folder = os.path.join(out_dir, "%s_%s" % (size, aspect.replace(":", "x")))
        paths = render(kelvane, folder, size, aspect, [t for t, _ in MOMENTS])
        print("%s %s (frames in %s)" % (size, aspect, folder))
        for index, ((moment, names), path) in enumerate(zip(MOMENTS, paths)):
            frame = np.asarray(Image.open(path).convert("RGB"))
            # The ornaments stand still: they are measured in the first frame.
            for name, x, y, w, h in placements(names, with_ornaments=index == 0):
                figures = edge_figures(frame, top, rows, x, y, w, h, scale_x, scale_y)
                text = "  ".join("%s %d: %d (%d%%)" % (edge, at, levels, 100 * share)
                                 for edge, (at, levels, share) in figures.items())
                print("  t %5.1f  %-18s %s" % (moment, name, text))
                worst = max([worst] + [levels for _, levels, _ in figures.values()])
            if index == 0:
                uncovered = uncovered_edges(frame, top, rows, scale_x, scale_y)
                for edge, (first, steepest) in uncovered.items():
                    print("  t %5.1f  uncovered %-9s step to the next line %d, steepest step in "
                          "the first ten %d" % (moment, edge, first, steepest))
    print("largest edge figure: %d levels (at most %d allowed)" % (worst, MAX_LEVELS))
    return 1 if worst > MAX_LEVELS else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

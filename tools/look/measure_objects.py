"""Measures how the showcase's objects read in real frames: for every object on
screen, the mean saturation of its pixels, the spread of its luma between lit
and unlit faces and the share of its pixels that clip to white.

/usr/bin/python3 tools/look/measure_objects.py [--kelvane BIN] [--data DIR] [--at T1,T2,...] [--out DIR]

The objects are found by rendering each frame twice more with stand-in maps:
once all black, once with every kind's map a flat code colour (each channel
0, 0.45 or 0.9; the kind's number plus one in base 3). The scene program adds
half the map to the light, so object pixels differ between the two by about
0, 57 or 115 levels per channel, and nothing else in the frame changes (the
bloom a little, hence the threshold and the erosion). The real frame is then
measured inside each object's outline.
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import numpy as np
from PIL import Image
from scipy import ndimage

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "meshes"))
from catalogue import MODELS  # noqa: E402

CODE_LEVELS = (0.0, 0.45, 0.9)
MIN_PIXELS = 400          # smaller bits (an object entering or leaving) are not judged
CLIP_LEVEL = 250          # every channel at or above this counts as clipped to white
SATURATION_GOAL, SPREAD_GOAL, CLIP_LIMIT = 0.25, 60.0, 0.05


def code_of(kind):
    n, digits = kind + 1, []
    for _ in range(3):
        digits.append(n % 3)
        n //= 3
    return tuple(digits)  # r, g, b digits


def write_stand_ins(data_dir, folder, colour_of_kind):
    """A copy of the data folder (links) whose thirteen maps are flat colours."""
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    maps = {m.ao_file: kind for kind, m in enumerate(MODELS)}
    for name in os.listdir(data_dir):
        if name not in maps:
            os.symlink(os.path.abspath(os.path.join(data_dir, name)), os.path.join(folder, name))
    for name, kind in maps.items():
        rgb = np.array(colour_of_kind(kind), np.float64)
        img = np.broadcast_to(np.rint(rgb * 255).astype(np.uint8), (512, 512, 3))
        # Stored, not deflated: the program refuses a picture that compresses too well.
        Image.fromarray(np.ascontiguousarray(img), "RGB").save(os.path.join(folder, name), compress_level=0)


def render(kelvane, data, t, folder, size):
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ)
    if data:
        env["KELVANE_DATA"] = data
    else:
        env.pop("KELVANE_DATA", None)
    subprocess.run([kelvane, "--frames", folder, "--start", "%.3f" % max(t - 1.0, 0.0), "--at", "%.3f" % t,
                    "--size", size], env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    found = sorted(glob.glob(os.path.join(folder, "frame*_t%07.3f.png" % t)))
    if not found:
        found = sorted(glob.glob(os.path.join(folder, "frame*.png")))
    return np.asarray(Image.open(found[-1]).convert("RGB")).astype(np.int32)


def luma(rgb):
    return rgb[..., 0] * 0.299 + rgb[..., 1] * 0.587 + rgb[..., 2] * 0.114


def saturation(rgb):
    hi, lo = rgb.max(axis=-1), rgb.min(axis=-1)
    return np.where(hi > 0, (hi - lo) / np.maximum(hi, 1), 0.0)


def objects(black, coded):
    """(kind, mask) for every object: connected pixels whose code stands out."""
    diff = coded - black
    digits = np.digitize(diff, [28, 86])          # per channel 0, 1, 2
    present = ndimage.binary_erosion((diff > 28).any(axis=-1), iterations=1)
    # Pieces of one object (the invader's rows of cubes) lie a few pixels apart.
    labels, count = ndimage.label(ndimage.binary_dilation(present, iterations=6))
    codes = digits[..., 0] + 3 * digits[..., 1] + 9 * digits[..., 2]
    found = []
    for i in range(1, count + 1):
        mask = (labels == i) & present
        if mask.sum() < MIN_PIXELS:
            continue
        n = np.bincount(codes[mask], minlength=27)[1:14].argmax() + 1
        found.append((n - 1, mask))
    return found


def measure(real, mask):
    px = real[mask].astype(np.float64)
    y = luma(px)
    p10, p90 = np.percentile(y, [10, 90])
    return {
        "pixels": int(mask.sum()),
        "saturation": float(saturation(px).mean()),
        "spread": float(p90 - p10),
        "clipped": float((px >= CLIP_LEVEL).all(axis=-1).mean()),
        "luma": float(y.mean()),
    }


def verdict(m):
    colour = m["saturation"] >= SATURATION_GOAL
    contrast = m["spread"] >= SPREAD_GOAL
    ok = (colour or contrast) and m["clipped"] < CLIP_LIMIT
    return ("ok" if ok else "FAIL") + (" (colour)" if colour else " (grey, spread)" if contrast else "")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kelvane", default=os.path.join(ROOT, "build/dev/app/kelvane"))
    ap.add_argument("--data", default="", help="KELVANE_DATA folder for the real frames (default: embedded)")
    ap.add_argument("--at", default="40,45,60,75,90,100")
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--out", default=os.path.join(ROOT, "build/look/objects"))
    ap.add_argument("--jobs", type=int, default=3)
    args = ap.parse_args()
    times = [float(t) for t in args.at.split(",")]
    data_dir = args.data or os.path.join(ROOT, "data")
    black_dir, code_dir = os.path.join(args.out, "maps_black"), os.path.join(args.out, "maps_code")
    write_stand_ins(data_dir, black_dir, lambda k: (0.0, 0.0, 0.0))
    write_stand_ins(data_dir, code_dir, lambda k: tuple(CODE_LEVELS[d] for d in code_of(k)))

    def frames(t):
        base = os.path.join(args.out, "frames", "%07.3f" % t)
        return (render(args.kelvane, args.data, t, base + "/real", args.size),
                render(args.kelvane, black_dir, t, base + "/black", args.size),
                render(args.kelvane, code_dir, t, base + "/code", args.size))

    with ThreadPoolExecutor(args.jobs) as pool:
        rendered = list(pool.map(frames, times))
    crops = os.path.join(args.out, "crops")
    os.makedirs(crops, exist_ok=True)
    failures = 0
    print("%7s  %-15s %7s %6s %6s %6s %6s  %s" % ("time", "object", "pixels", "sat", "spread", "clip%", "luma",
                                                  "verdict"))
    for t, (real, black, coded) in zip(times, rendered):
        for kind, mask in objects(black, coded):
            m = measure(real, mask)
            v = verdict(m)
            failures += v.startswith("FAIL")
            print("%7.2f  %-15s %7d %6.3f %6.1f %6.2f %6.1f  %s" % (
                t, MODELS[kind].name, m["pixels"], m["saturation"], m["spread"], m["clipped"] * 100, m["luma"], v))
            ys, xs = np.nonzero(mask)
            box = real[max(ys.min() - 8, 0):ys.max() + 9, max(xs.min() - 8, 0):xs.max() + 9]
            Image.fromarray(box.astype(np.uint8), "RGB").save(
                os.path.join(crops, "%07.3f_%s_%d.png" % (t, MODELS[kind].name, xs.min())))
    print("%d object(s) below the goals" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

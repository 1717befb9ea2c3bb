"""Reads every showcase X file back and checks it against what the showcase needs.

/usr/bin/python3 check_x.py DATA_DIR   (exit status 1 when a file fails)
"""

import math
import os
import sys

import numpy as np
from PIL import Image

from catalogue import MODELS
from turns import apply, showcase_turn
from xfile_read import XError, read_file

MAX_FILE_BYTES = 600 * 1024
EXTENT_RANGE = (250.0, 350.0)
OVERLAP_GRID = 256
MAX_OVERLAP_SHARE = 0.01  # of the texels the UV layout covers


def uv_coverage(uvs, faces, res=OVERLAP_GRID):
    """How many texel centres lie inside some triangle, and inside more than one."""
    cover = np.zeros((res, res), np.int32)
    for f in faces:
        (ax, ay), (bx, by), (cx, cy) = [(uvs[i][0] * res, uvs[i][1] * res) for i in f]
        area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay)
        if abs(area) < 1e-12:
            continue
        xs = np.arange(max(int(math.floor(min(ax, bx, cx))), 0), min(int(math.ceil(max(ax, bx, cx))), res))
        ys = np.arange(max(int(math.floor(min(ay, by, cy))), 0), min(int(math.ceil(max(ay, by, cy))), res))
        if not len(xs) or not len(ys):
            continue
        x, y = np.meshgrid(xs + 0.5, ys + 0.5)
        s = 1.0 if area > 0 else -1.0
        inside = ((s * ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) > 1e-9)
                  & (s * ((cx - bx) * (y - by) - (cy - by) * (x - bx)) > 1e-9)
                  & (s * ((ax - cx) * (y - cy) - (ay - cy) * (x - cx)) > 1e-9))
        cover[np.ix_(ys, xs)] += inside
    return int((cover > 0).sum()), int((cover > 1).sum())


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def problems_of(model, data_dir):
    path = os.path.join(data_dir, model.x_file)
    blob = open(path, "rb").read()
    header, frame, matrix, mesh = read_file(blob)
    problems = []
    want = "xof 0303bzip0032" if model.compressed else "xof 0302bin 0032"
    if header != want:
        problems.append("encoding %s, expected %s" % (header, want))
    if len(blob) > MAX_FILE_BYTES:
        problems.append("%d bytes" % len(blob))
    if matrix != [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]:
        problems.append("frame matrix is not the identity")
    n, faces = len(mesh["positions"]), mesh["faces"]
    uv_use = 0.0
    if any(len(f) != 3 for f in faces):
        problems.append("faces that are not triangles")
    if any(i >= n for f in faces for i in f):
        problems.append("face index out of range")
    if len(mesh.get("normals", [])) != n or mesh.get("normal_faces") != faces:
        problems.append("normals do not match the vertices one to one")
    if len(mesh.get("uvs", [])) != n:
        problems.append("texture coordinates do not match the vertices")
    elif any(not (0.0 <= c <= 1.0) for uv in mesh["uvs"] for c in uv):
        problems.append("texture coordinates outside the map")
    else:
        covered, overlapped = uv_coverage(mesh["uvs"], faces)
        uv_use = covered / OVERLAP_GRID ** 2
        if overlapped > MAX_OVERLAP_SHARE * covered:
            problems.append("UV islands overlap on %d of %d texels" % (overlapped, covered))
    if model.material_list != ("materials" in mesh):
        problems.append("material list %s" % ("missing" if model.material_list else "unexpected"))
    subsets = [len(faces)]
    if "materials" in mesh:
        count = len(mesh["materials"])
        if len(mesh["face_materials"]) != len(faces) or any(m >= count for m in mesh["face_materials"]):
            problems.append("face materials do not fit the faces")
        subsets = [mesh["face_materials"].count(i) for i in range(count)]
        if 0 in subsets:
            problems.append("an empty subset")
    # Fronts are clockwise as the camera sees them: the winding's normal points
    # away from the stored normals.
    against = 0
    for f in faces:
        p = [mesh["positions"][i] for i in f]
        g = cross(sub(p[1], p[0]), sub(p[2], p[0]))
        s = [sum(mesh["normals"][i][k] for i in f) for k in range(3)]
        if dot(g, s) > 0:
            against += 1
    if against > len(faces) // 100:
        problems.append("%d faces wound against their normals" % against)
    # sizes and centring as the camera sees the model once its kind is turned
    turn = showcase_turn(model.tilt_degrees, model.turn_degrees)
    shown = [apply(p, turn) for p in mesh["positions"]]
    lo = [min(p[k] for p in shown) for k in range(3)]
    hi = [max(p[k] for p in shown) for k in range(3)]
    extent = max(h - l for h, l in zip(hi, lo))
    if not EXTENT_RANGE[0] <= extent <= EXTENT_RANGE[1]:
        problems.append("extent %.1f" % extent)
    if any(abs(h + l) > 1.0 for h, l in zip(hi, lo)):
        problems.append("not centred on the origin")
    ao = Image.open(os.path.join(data_dir, model.ao_file))
    if ao.size != (512, 512) or ao.mode != "RGB":
        problems.append("AO map is %s %dx%d" % (ao.mode, ao.size[0], ao.size[1]))
    print("%-18s %s %7d bytes %5d vertices %5d triangles  subsets %-18s UV use %3.0f%%  shown (%.0f %.0f %.0f)..(%.0f %.0f %.0f)"
          % (model.x_file, header[4:], len(blob), n, len(faces), ",".join(map(str, subsets)), 100 * uv_use, *lo, *hi))
    return problems


def main():
    data_dir = sys.argv[1]
    failed = False
    for model in MODELS:
        try:
            problems = problems_of(model, data_dir)
        except (OSError, XError, IndexError, ValueError) as e:
            problems = ["unreadable: %s" % e]
        for p in problems:
            print("  FAIL %s: %s" % (model.x_file, p))
        failed |= bool(problems)
    sys.exit(1 if failed else 0)


main()

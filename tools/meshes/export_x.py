"""Turns a built model (build_model.py output) into its X file and its AO map.

/usr/bin/python3 export_x.py BUILD_DIR DATA_DIR NAME...
"""

import json
import os
import sys

import numpy as np
from PIL import Image

from catalogue import BY_NAME
from paint import paint
from palettes import PALETTES
from turns import apply, view_to_stored
from xfile_write import encode

MAP_SIZE = 512
SPECULAR = (0.25, 0.25, 0.25)
POWER = 32.0


def stored_mesh(model, data):
    """View frame -> the frame the showcase expects; Blender UVs (v up) -> texture
    space with v = 0 on the image's top row; Blender's counter-clockwise fronts ->
    clockwise as seen by the camera."""
    m = view_to_stored(model.tilt_degrees, model.turn_degrees)
    mesh = {
        "positions": [apply(p, m) for p in data["positions"]],
        "normals": [apply(n, m) for n in data["normals"]],
        "uvs": [(u, 1.0 - v) for u, v in data["uvs"]],
        "triangles": [(a, c, b) for a, b, c in data["triangles"]],
    }
    if model.material_list:
        mesh["face_materials"] = data["face_materials"]
        colours = PALETTES[model.name]
        mesh["materials"] = [{"colour": colours[mat["name"]], "power": POWER, "specular": SPECULAR,
                              "emissive": (0, 0, 0)} for mat in data["materials"]]
    return mesh


def colour_map(name, data, baked):
    """The object's own colours with its occlusion baked in, as an RGB image."""
    rgb = paint(name, data, baked, MAP_SIZE)
    return Image.fromarray(np.clip(np.rint(rgb * 255.0), 0, 255).astype(np.uint8), "RGB")


def export(build_dir, data_dir, name):
    model = BY_NAME[name]
    with open(os.path.join(build_dir, name + ".json")) as f:
        data = json.load(f)
    blob = encode(name, stored_mesh(model, data), model.compressed)
    with open(os.path.join(data_dir, model.x_file), "wb") as f:
        f.write(blob)
    baked = np.load(os.path.join(build_dir, name + "_ao.npy"))
    colour_map(name, data, baked).save(os.path.join(data_dir, model.ao_file), optimize=False, compress_level=9)


def main():
    build_dir, data_dir, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    for name in names:
        export(build_dir, data_dir, name)


main()

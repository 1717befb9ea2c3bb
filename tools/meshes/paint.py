"""Paints a model's map: each texel of the UV layout takes the colour of the part
that covers it (its material), a model's painter may pattern the parts by the
texel's place on the model, and the baked occlusion then darkens it.

The scene program shows 0.3 + 0.5 x map + the light, so the map is the part's
colour as the object should read, not a clay white: saturated, fairly dark
colours show on faces toward the camera, and light parts stay below white so
that the lit bevels do not all clip.
"""

import numpy as np
from scipy import ndimage

from painters import PAINTERS
from palettes import PALETTES

AO_CONTRAST = 1.5   # raw occlusion is faint; a power curve deepens the creases and keeps open faces


class Texels:
    """What lies under every texel of the layout: the part's name, the point on the
    model (view frame, model units) and its normal."""

    def __init__(self, materials, part, position, normal, boxes):
        self.materials = materials      # part names, by material index
        self.part = part                # material index per texel
        self.position = position        # (size, size, 3)
        self.normal = normal
        self.boxes = boxes              # (lo, hi) of every part's vertices

    def of(self, name):
        return self.part == self.materials.index(name)

    def local(self, name):
        """Every texel's place as fractions (x, y, z) of the part's bounding box, so
        painters need not know how the model was centred and scaled."""
        lo, hi = self.boxes[self.materials.index(name)]
        f = (self.position - lo) / np.maximum(hi - lo, 1e-9)
        return f[..., 0], f[..., 1], f[..., 2]


def rasterise(uvs, triangles, size):
    """Triangle index (or -1) and barycentric weights at every texel centre; rows
    top first, Blender's v pointing up."""
    uv = np.asarray(uvs, np.float64)
    px, py = uv[:, 0] * size - 0.5, (1.0 - uv[:, 1]) * size - 0.5
    owner = np.full((size, size), -1, np.int32)
    weights = np.zeros((size, size, 3), np.float32)
    for t, corners in enumerate(triangles):
        xs, ys = px[list(corners)], py[list(corners)]
        x0, x1 = max(int(np.ceil(xs.min())), 0), min(int(np.floor(xs.max())), size - 1)
        y0, y1 = max(int(np.ceil(ys.min())), 0), min(int(np.floor(ys.max())), size - 1)
        if x0 > x1 or y0 > y1:
            continue
        gx, gy = np.meshgrid(np.arange(x0, x1 + 1, dtype=np.float64), np.arange(y0, y1 + 1, dtype=np.float64))
        area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0])
        if abs(area) < 1e-12:
            continue
        w1 = ((gx - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (gy - ys[0])) / area
        w2 = ((xs[1] - xs[0]) * (gy - ys[0]) - (gx - xs[0]) * (ys[1] - ys[0])) / area
        w0 = 1.0 - w1 - w2
        inside = (w0 >= -1e-6) & (w1 >= -1e-6) & (w2 >= -1e-6)
        if not inside.any():
            continue
        iy, ix = gy[inside].astype(np.int32), gx[inside].astype(np.int32)
        owner[iy, ix] = t
        weights[iy, ix] = np.stack([w0[inside], w1[inside], w2[inside]], axis=-1)
    return owner, weights


def texels(data, size):
    tris = np.asarray(data["triangles"], np.int32)
    owner, weights = rasterise(data["uvs"], tris, size)
    covered = owner >= 0
    # Texels between the islands take the nearest island's texel, as the bake's margin does,
    # so filtering and small mipmaps keep each part's colour.
    nearest = ndimage.distance_transform_edt(~covered, return_distances=False, return_indices=True)
    owner = owner[nearest[0], nearest[1]]
    weights = weights[nearest[0], nearest[1]]
    corners = tris[owner]                                    # (size, size, 3)

    def interpolate(values):
        v = np.asarray(values, np.float64)[corners]          # (size, size, 3 corners, 3)
        return (v * weights[..., None]).sum(axis=2)

    normal = interpolate(data["normals"])
    normal /= np.maximum(np.linalg.norm(normal, axis=-1, keepdims=True), 1e-9)
    faces = np.asarray(data["face_materials"], np.int32)
    positions = np.asarray(data["positions"], np.float64)
    boxes = []
    for index in range(len(data["materials"])):
        used = positions[np.unique(tris[faces == index])] if (faces == index).any() else np.zeros((1, 3))
        boxes.append((used.min(axis=0), used.max(axis=0)))
    return Texels([m["name"] for m in data["materials"]], faces[owner], interpolate(positions), normal, boxes)


def occlusion(baked):
    """The bake's occlusion, with texels no island or margin reached at the mean."""
    ao, reached = baked[..., 0], baked[..., 3] > 0.5
    mean = float(ao[reached].mean()) if reached.any() else 1.0
    return np.where(reached, ao, mean) ** AO_CONTRAST


def paint(name, data, baked, map_size):
    """The map: part colours (patterned by the model's painter) times the occlusion,
    worked at the bake's size and averaged down to map_size."""
    size = baked.shape[0]
    tx = texels(data, size)
    colours = PALETTES[name]
    palette = np.array([colours[m["name"]][:3] for m in data["materials"]], np.float64)
    colour = palette[tx.part]
    painter = PAINTERS.get(name)
    if painter:
        colour = painter(tx, colour)
    shaded = colour * occlusion(baked)[..., None]
    f = size // map_size
    return shaded.reshape(map_size, f, map_size, f, 3).mean(axis=(1, 3))

"""Turning cairo surfaces into the files the presentation embeds.

PNGs are written by Pillow with fixed settings and no ancillary chunks, so
the same drawing gives the same bytes on every run. Colour under fully
transparent texels is filled in from the nearest drawn texels ("bleeding"):
the images are sampled with linear filtering and mipmaps and blended with
straight alpha, so black under transparency would show as dark fringes.
"""

import struct

import cairo
import numpy as np
from PIL import Image


def surface_to_rgba(surface):
    """Premultiplied cairo ARGB32 -> straight-alpha uint8 array (h, w, 4) in RGBA order."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    raw = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4]
    bgra = raw.reshape(h, w, 4).astype(np.float64)
    alpha = bgra[..., 3]
    premult = bgra[..., [2, 1, 0]]
    safe = np.where(alpha > 0, alpha, 1.0)
    straight = np.clip(np.rint(premult * 255.0 / safe[..., None]), 0, 255)
    out = np.zeros((h, w, 4), dtype=np.uint8)
    out[..., :3] = straight.astype(np.uint8)
    out[..., 3] = alpha.astype(np.uint8)
    return bleed(out)


def _halve(values, weights):
    h, w = weights.shape
    if h % 2 or w % 2:
        values = np.pad(values, ((0, h % 2), (0, w % 2), (0, 0)))
        weights = np.pad(weights, ((0, h % 2), (0, w % 2)))
    h2, w2 = weights.shape[0] // 2, weights.shape[1] // 2
    values = values.reshape(h2, 2, w2, 2, 3).sum(axis=(1, 3))
    weights = weights.reshape(h2, 2, w2, 2).sum(axis=(1, 3))
    return values, weights


def bleed(rgba):
    """Give every fully transparent texel the alpha-weighted colour of its neighbourhood."""
    alpha = rgba[..., 3].astype(np.float64) / 255.0
    if alpha.min() > 0 or alpha.max() == 0:
        return rgba
    colour = rgba[..., :3].astype(np.float64)
    levels = [(colour * alpha[..., None], alpha)]
    while levels[-1][1].shape != (1, 1):
        levels.append(_halve(*levels[-1]))
    values, weights = levels[-1]
    filled = values / np.maximum(weights, 1e-12)[..., None]
    for values, weights in reversed(levels[:-1]):
        up = np.repeat(np.repeat(filled, 2, axis=0), 2, axis=1)[: weights.shape[0], : weights.shape[1]]
        own = values / np.maximum(weights, 1e-12)[..., None]
        filled = np.where((weights > 0)[..., None], own, up)
    out = rgba.copy()
    empty = rgba[..., 3] == 0
    out[empty, :3] = np.clip(np.rint(filled[empty]), 0, 255).astype(np.uint8)
    return out


def save_png(rgba, path):
    """RGB when every texel is opaque, RGBA otherwise; fixed compression, no metadata."""
    if rgba[..., 3].min() == 255:
        image = Image.fromarray(np.ascontiguousarray(rgba[..., :3]), "RGB")
    else:
        image = Image.fromarray(np.ascontiguousarray(rgba), "RGBA")
    image.save(path, format="PNG", optimize=False, compress_level=9)


def save_bmp24(rgba, path):
    """Uncompressed 24-bit Windows bitmap: BITMAPINFOHEADER, rows bottom-up, BGR."""
    h, w = rgba.shape[:2]
    row = w * 3
    pad = (4 - row % 4) % 4
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        pixels += np.ascontiguousarray(rgba[y, :, :3][:, ::-1]).tobytes()
        pixels += b"\0" * pad
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(file_header + info_header + bytes(pixels))


def blur_alpha(alpha, radius):
    """Approximate Gaussian blur of a float (h, w) array: three box passes each way."""
    out = alpha.astype(np.float64)
    r = max(1, int(round(radius / 1.7)))
    for axis in (0, 1):
        for _ in range(3):
            pad = [(0, 0), (0, 0)]
            pad[axis] = (r, r)
            padded = np.pad(out, pad)
            c = np.cumsum(padded, axis=axis)
            c = np.insert(c, 0, 0.0, axis=axis)
            n = out.shape[axis]
            upper = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
            lower = np.take(c, np.arange(0, n), axis=axis)
            out = (upper - lower) / (2 * r + 1)
    return out


def alpha_of(surface):
    """Coverage (0..1 floats) of a drawn ARGB32 surface."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    raw = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4]
    return raw.reshape(h, w, 4)[..., 3].astype(np.float64) / 255.0


def mask_surface(alpha):
    """A cairo A8 surface holding a (h, w) coverage array, for ctx.mask_surface."""
    h, w = alpha.shape
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_A8, w)
    data = np.zeros((h, stride), dtype=np.uint8)
    data[:, :w] = np.clip(np.rint(alpha * 255.0), 0, 255).astype(np.uint8)
    return cairo.ImageSurface.create_for_data(bytearray(data.tobytes()), cairo.FORMAT_A8, w, h, stride)


def _premultiplied(rgba):
    values = rgba.astype(np.float64)
    return np.concatenate([values[..., :3] * values[..., 3:] / 255.0, values[..., 3:]], axis=-1)


def wrap_seam(rgba):
    """How far, in 8-bit levels of premultiplied colour, an edge differs from
    the opposite edge it meets when the image is sampled with wrapping
    (0 when seamless)."""
    values = _premultiplied(rgba)
    across = np.abs(values[:, 0] - values[:, -1]).max()
    down = np.abs(values[0] - values[-1]).max()
    return max(across, down)

"""Writes DirectX X files in the binary token encoding, plain or MSZIP-compressed.

Only what the showcase meshes need: one Frame with its FrameTransformMatrix, holding
one Mesh with MeshNormals, MeshTextureCoords and, optionally, a MeshMaterialList.
No template declarations are written; readers know the standard templates.
"""

import struct
import zlib

PLAIN_HEADER = b"xof 0302bin 0032"
COMPRESSED_HEADER = b"xof 0303bzip0032"
BLOCK_SIZE = 32768

TOKEN_NAME = 1
TOKEN_INTEGER_LIST = 6
TOKEN_FLOAT_LIST = 7
TOKEN_OBRACE = 10
TOKEN_CBRACE = 11


class TokenStream:
    def __init__(self):
        self.parts = []

    def _word(self, token):
        self.parts.append(struct.pack("<H", token))

    def name(self, text):
        data = text.encode("ascii")
        self._word(TOKEN_NAME)
        self.parts.append(struct.pack("<I", len(data)) + data)

    def open(self, template, object_name=None):
        self.name(template)
        if object_name:
            self.name(object_name)
        self._word(TOKEN_OBRACE)

    def close(self):
        self._word(TOKEN_CBRACE)

    def integers(self, values):
        values = list(values)
        self._word(TOKEN_INTEGER_LIST)
        self.parts.append(struct.pack("<I%dI" % len(values), len(values), *values))

    def floats(self, values):
        values = list(values)
        self._word(TOKEN_FLOAT_LIST)
        self.parts.append(struct.pack("<I%df" % len(values), len(values), *values))

    def data(self):
        return b"".join(self.parts)


def _faces(triangles):
    flat = [len(triangles)]
    for a, b, c in triangles:
        flat += [3, a, b, c]
    return flat


def mesh_tokens(name, mesh):
    """mesh: dict with positions, normals, uvs (per vertex), triangles, and optionally
    face_materials (one index per triangle) with materials (dicts of colour, power,
    specular, emissive)."""
    s = TokenStream()
    s.open("Frame", name)
    s.open("FrameTransformMatrix")
    s.floats([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])
    s.close()
    s.open("Mesh", name + "_mesh")
    s.integers([len(mesh["positions"])])
    s.floats(c for p in mesh["positions"] for c in p)
    s.integers(_faces(mesh["triangles"]))
    s.open("MeshNormals")
    s.integers([len(mesh["normals"])])
    s.floats(c for n in mesh["normals"] for c in n)
    s.integers(_faces(mesh["triangles"]))
    s.close()
    s.open("MeshTextureCoords")
    s.integers([len(mesh["uvs"])])
    s.floats(c for uv in mesh["uvs"] for c in uv)
    s.close()
    if mesh.get("materials"):
        s.open("MeshMaterialList")
        s.integers([len(mesh["materials"]), len(mesh["face_materials"])] + list(mesh["face_materials"]))
        for i, m in enumerate(mesh["materials"]):
            s.open("Material", "%s_material%d" % (name, i))
            s.floats(list(m["colour"]) + [m["power"]] + list(m["specular"]) + list(m["emissive"]))
            s.close()
        s.close()
    s.close()
    s.close()
    return s.data()


def encode_plain(tokens):
    return PLAIN_HEADER + tokens


def encode_compressed(tokens):
    """MSZIP: the decompressed size (header included), then blocks of at most 32 KB, each
    a raw deflate stream primed with the previous block's bytes."""
    out = [COMPRESSED_HEADER, struct.pack("<I", len(PLAIN_HEADER) + len(tokens))]
    previous = None
    for start in range(0, len(tokens), BLOCK_SIZE):
        block = tokens[start:start + BLOCK_SIZE]
        if previous is None:
            compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
        else:
            compressor = zlib.compressobj(9, zlib.DEFLATED, -15, zdict=previous)
        packed = compressor.compress(block) + compressor.flush(zlib.Z_FINISH)
        out.append(struct.pack("<HH", len(block), len(packed) + 2) + b"CK" + packed)
        previous = block
    return b"".join(out)


def encode(name, mesh, compressed):
    tokens = mesh_tokens(name, mesh)
    return encode_compressed(tokens) if compressed else encode_plain(tokens)

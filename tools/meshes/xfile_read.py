"""Reads back the X files this folder writes (binary tokens, plain or MSZIP), strictly
enough that a writer fault shows: sizes, block layout and counts are all checked."""

import struct
import zlib

TOKEN_NAME, TOKEN_STRING, TOKEN_INTEGER, TOKEN_GUID = 1, 2, 3, 5
TOKEN_INTEGER_LIST, TOKEN_FLOAT_LIST = 6, 7
TOKEN_OBRACE, TOKEN_CBRACE = 10, 11
TOKEN_TEMPLATE = 31
SIMPLE_TOKENS = set(range(10, 21)) | set(range(40, 54))


class XError(Exception):
    pass


def decompress_mszip(data):
    """data: everything after the 16-byte header."""
    if len(data) < 4:
        raise XError("truncated size field")
    (total,) = struct.unpack_from("<I", data, 0)
    pos, previous, blocks = 4, None, []
    while pos < len(data):
        if pos + 6 > len(data):
            raise XError("truncated block header at %d" % pos)
        raw_size, packed_size = struct.unpack_from("<HH", data, pos)
        if data[pos + 4:pos + 6] != b"CK":
            raise XError("block at %d lacks CK" % pos)
        if raw_size > 32768 or raw_size == 0:
            raise XError("block size %d" % raw_size)
        body = data[pos + 6:pos + 4 + packed_size]
        if len(body) != packed_size - 2:
            raise XError("truncated block at %d" % pos)
        d = zlib.decompressobj(-15, zdict=previous) if previous else zlib.decompressobj(-15)
        block = d.decompress(body)
        if not d.eof or d.unused_data or len(block) != raw_size:
            raise XError("block at %d inflates to %d bytes, header says %d" % (pos, len(block), raw_size))
        blocks.append(block)
        previous = block
        pos += 4 + packed_size
    tokens = b"".join(blocks)
    if total != 16 + len(tokens):
        raise XError("size field %d, decompressed %d + 16" % (total, len(tokens)))
    return tokens


def tokenize(data):
    out, pos = [], 0
    while pos < len(data):
        (t,) = struct.unpack_from("<H", data, pos)
        pos += 2
        if t == TOKEN_NAME:
            (n,) = struct.unpack_from("<I", data, pos)
            out.append((t, data[pos + 4:pos + 4 + n].decode("ascii")))
            pos += 4 + n
        elif t == TOKEN_STRING:
            (n,) = struct.unpack_from("<I", data, pos)
            out.append((t, data[pos + 4:pos + 4 + n].decode("latin-1")))
            pos += 4 + n + 2
        elif t == TOKEN_INTEGER:
            out.append((t, struct.unpack_from("<I", data, pos)[0]))
            pos += 4
        elif t == TOKEN_GUID:
            out.append((t, data[pos:pos + 16]))
            pos += 16
        elif t in (TOKEN_INTEGER_LIST, TOKEN_FLOAT_LIST):
            (n,) = struct.unpack_from("<I", data, pos)
            fmt = "<%d%s" % (n, "I" if t == TOKEN_INTEGER_LIST else "f")
            out.append((t, list(struct.unpack_from(fmt, data, pos + 4))))
            pos += 4 + 4 * n
        elif t in SIMPLE_TOKENS or t == TOKEN_TEMPLATE:
            out.append((t, None))
        else:
            raise XError("unknown token %d at %d" % (t, pos - 2))
    if pos != len(data):
        raise XError("token stream overruns its data")
    return out


class XObject:
    def __init__(self, template, name):
        self.template, self.name = template, name
        self.values = []     # ints and floats in file order
        self.children = []


def parse_objects(tokens):
    pos = 0

    def parse_object():
        nonlocal pos
        template = tokens[pos][1]
        pos += 1
        name = None
        if tokens[pos][0] == TOKEN_NAME:
            name = tokens[pos][1]
            pos += 1
        if tokens[pos][0] == TOKEN_GUID:
            pos += 1
        if tokens[pos][0] != TOKEN_OBRACE:
            raise XError("object %s without brace" % template)
        pos += 1
        obj = XObject(template, name)
        while tokens[pos][0] != TOKEN_CBRACE:
            t, v = tokens[pos]
            if t == TOKEN_NAME:
                obj.children.append(parse_object())
                continue
            if t in (TOKEN_INTEGER_LIST, TOKEN_FLOAT_LIST):
                obj.values += v
            elif t == TOKEN_INTEGER:
                obj.values.append(v)
            pos += 1
        pos += 1
        return obj

    def skip_template():
        nonlocal pos
        depth = 0
        while True:
            t = tokens[pos][0]
            pos += 1
            if t == TOKEN_OBRACE:
                depth += 1
            elif t == TOKEN_CBRACE:
                depth -= 1
                if depth == 0:
                    return

    objects = []
    while pos < len(tokens):
        if tokens[pos][0] == TOKEN_TEMPLATE:
            skip_template()
        elif tokens[pos][0] == TOKEN_NAME:
            objects.append(parse_object())
        else:
            raise XError("stray token %d at top level" % tokens[pos][0])
    return objects


class Reader:
    def __init__(self, values):
        self.values, self.pos = values, 0

    def take(self, n=1):
        if self.pos + n > len(self.values):
            raise XError("object ends early")
        out = self.values[self.pos:self.pos + n]
        self.pos += n
        return out

    def faces(self):
        (count,) = self.take()
        faces = []
        for _ in range(count):
            (k,) = self.take()
            faces.append(tuple(self.take(k)))
        return faces

    def done(self, what):
        if self.pos != len(self.values):
            raise XError("%s has %d values left over" % (what, len(self.values) - self.pos))


def read_mesh(obj):
    r = Reader(obj.values)
    (n,) = r.take()
    flat = r.take(3 * n)
    mesh = {"positions": [tuple(flat[i:i + 3]) for i in range(0, 3 * n, 3)], "faces": r.faces()}
    r.done("Mesh")
    for child in obj.children:
        r = Reader(child.values)
        if child.template == "MeshNormals":
            (k,) = r.take()
            flat = r.take(3 * k)
            mesh["normals"] = [tuple(flat[i:i + 3]) for i in range(0, 3 * k, 3)]
            mesh["normal_faces"] = r.faces()
        elif child.template == "MeshTextureCoords":
            (k,) = r.take()
            flat = r.take(2 * k)
            mesh["uvs"] = [tuple(flat[i:i + 2]) for i in range(0, 2 * k, 2)]
        elif child.template == "MeshMaterialList":
            count, nfaces = r.take(2)
            mesh["face_materials"] = r.take(nfaces)
            mesh["materials"] = []
            for m in child.children:
                if m.template != "Material":
                    raise XError("MeshMaterialList holds a %s" % m.template)
                mr = Reader(m.values)
                mesh["materials"].append(mr.take(11))
                mr.done("Material")
            if len(mesh["materials"]) != count:
                raise XError("%d materials declared, %d present" % (count, len(mesh["materials"])))
        else:
            raise XError("unexpected %s in Mesh" % child.template)
        r.done(child.template)
    return mesh


def read_file(data):
    """-> (encoding header, frame name, frame matrix, mesh dict)."""
    header = data[:16]
    if header == b"xof 0302bin 0032":
        tokens = data[16:]
    elif header == b"xof 0303bzip0032":
        tokens = decompress_mszip(data[16:])
    else:
        raise XError("unsupported header %r" % header)
    objects = parse_objects(tokenize(tokens))
    if len(objects) != 1 or objects[0].template != "Frame":
        raise XError("expected exactly one Frame at top level")
    frame = objects[0]
    matrices = [c for c in frame.children if c.template == "FrameTransformMatrix"]
    meshes = [c for c in frame.children if c.template == "Mesh"]
    if len(matrices) != 1 or len(meshes) != 1 or len(frame.children) != 2:
        raise XError("the Frame must hold one matrix and one mesh")
    if len(matrices[0].values) != 16:
        raise XError("frame matrix has %d values" % len(matrices[0].values))
    return header.decode("ascii"), frame.name, matrices[0].values, read_mesh(meshes[0])

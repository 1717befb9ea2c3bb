"""Modelling helpers for the model builders (run inside Blender).

A builder adds parts to a Parts collection; each part is a Blender object (mesh,
curve or text) with modifiers still live, tagged with the name of its material.
"""

import math

import bmesh
import bpy
from mathutils import Matrix, Vector

FONT_DIR = "/usr/share/fonts/truetype/roboto/unhinted/"
BOLD_CONDENSED = FONT_DIR + "RobotoCondensed-Bold.ttf"


class Parts:
    def __init__(self):
        self.objects = []
        self.helpers = []
        self.materials = {}  # name -> (r, g, b, a), in first-use order

    def material(self, name, rgba):
        self.materials.setdefault(name, tuple(rgba))
        return name

    def helper(self, obj):
        """An object used only to shape parts (a boolean cutter); removed after joining."""
        obj.hide_render = True
        self.helpers.append(obj)
        return obj

    def add(self, obj, material):
        if material not in self.materials:
            raise KeyError("material %s was not declared" % material)
        obj["material"] = material
        self.objects.append(obj)
        return obj


def link(name, data):
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def mesh_object(name, bm):
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    return link(name, me)


def box(size, center=(0, 0, 0), bevel=0.0, segments=2, name="box"):
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, vec=Vector(size), verts=bm.verts)
    bmesh.ops.translate(bm, vec=Vector(center), verts=bm.verts)
    obj = mesh_object(name, bm)
    return bevelled(obj, bevel, segments) if bevel > 0 else obj


def cylinder(radius, depth, center=(0, 0, 0), segments=32, axis="Z", bevel=0.0, bevel_segments=2,
             name="cylinder"):
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=segments, radius1=radius,
                          radius2=radius, depth=depth)
    turn = {"Z": Matrix.Identity(3), "X": Matrix.Rotation(math.pi / 2, 3, "Y"),
            "Y": Matrix.Rotation(-math.pi / 2, 3, "X")}[axis]
    bmesh.ops.rotate(bm, matrix=turn, verts=bm.verts)
    bmesh.ops.translate(bm, vec=Vector(center), verts=bm.verts)
    obj = mesh_object(name, bm)
    return bevelled(obj, bevel, bevel_segments) if bevel > 0 else obj


def bevelled(obj, width, segments=2, angle_degrees=30):
    m = obj.modifiers.new("bevel", "BEVEL")
    m.width = width
    m.segments = segments
    m.limit_method = "ANGLE"
    m.angle_limit = math.radians(angle_degrees)
    m.miter_outer = "MITER_ARC"
    return obj


def outline(polygons, depth, bevel, z=0.0, name="outline"):
    """Extrudes closed 2D polygons (holes are further polygons, filled even-odd) to a
    slab of the given depth centred on z, edges rounded by bevel."""
    cu = bpy.data.curves.new(name, "CURVE")
    cu.dimensions = "2D"
    cu.fill_mode = "BOTH"
    cu.extrude = max(depth / 2 - bevel, 0.0)
    cu.bevel_depth = bevel
    cu.bevel_resolution = 2
    cu.offset = -bevel
    for poly in polygons:
        sp = cu.splines.new("POLY")
        sp.points.add(len(poly) - 1)
        for pt, (x, y) in zip(sp.points, poly):
            pt.co = (x, y, 0.0, 1.0)
        sp.use_cyclic_u = True
    obj = link(name, cu)
    obj.location.z = z
    return obj


def text(body, size, depth, bevel, location=(0, 0, 0), font=BOLD_CONDENSED, spacing=1.0, name="text"):
    cu = bpy.data.curves.new(name, "FONT")
    cu.body = body
    cu.font = bpy.data.fonts.load(font, check_existing=True)
    cu.size = size
    cu.extrude = max(depth / 2 - bevel, 0.0)
    cu.bevel_depth = bevel
    cu.bevel_resolution = 2
    cu.offset = -bevel
    cu.align_x = "CENTER"
    cu.align_y = "CENTER"
    cu.space_character = spacing
    cu.resolution_u = 3
    obj = link(name, cu)
    obj.location = location
    return obj


def arc(cx, cy, r, a0, a1, steps):
    """Points on a circle from angle a0 to a1 (degrees), both ends included."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def rounded_rect(w, h, r, steps=6, cx=0.0, cy=0.0):
    x, y = w / 2 - r, h / 2 - r
    return (arc(cx + x, cy + y, r, 0, 90, steps) + arc(cx - x, cy + y, r, 90, 180, steps)
            + arc(cx - x, cy - y, r, 180, 270, steps) + arc(cx + x, cy - y, r, 270, 360, steps))


def grid_patch(point, nu, nv, closed=True, name="patch"):
    """A solid from a parametric surface point(u, v, side) with u, v in [0, 1] and
    side 0 (outer) or 1 (inner): outer and inner skins joined along the border.  The
    outer skin faces the way d/du x d/dv points.  Open (closed=False) patches leave
    the inner skin out, for tiles sunk into another body."""
    bm = bmesh.new()
    skins = []
    for side in (0, 1):
        rows = [[bm.verts.new(point(i / nu, j / nv, side)) for i in range(nu + 1)] for j in range(nv + 1)]
        skins.append(rows)
    outer, inner = skins
    for j in range(nv):
        for i in range(nu):
            bm.faces.new((outer[j][i], outer[j][i + 1], outer[j + 1][i + 1], outer[j + 1][i]))
            if closed:
                bm.faces.new((inner[j][i], inner[j + 1][i], inner[j + 1][i + 1], inner[j][i + 1]))
    border = ([(0, i) for i in range(nu)] + [(j, nu) for j in range(nv)]
              + [(nv, i) for i in range(nu, 0, -1)] + [(j, 0) for j in range(nv, 0, -1)])
    for k, (j, i) in enumerate(border):
        j2, i2 = border[(k + 1) % len(border)]
        bm.faces.new((outer[j2][i2], outer[j][i], inner[j][i], inner[j2][i2]))
    return mesh_object(name, bm)


def loft(sections, name="loft"):
    """A closed solid through rings of 3D points (each ring the same length, in order
    along the solid), capped at both ends."""
    bm = bmesh.new()
    rings = [[bm.verts.new(p) for p in ring] for ring in sections]
    n = len(rings[0])
    for a, b in zip(rings, rings[1:]):
        for i in range(n):
            bm.faces.new((a[i], a[(i + 1) % n], b[(i + 1) % n], b[i]))
    bm.faces.new(rings[0])
    bm.faces.new(list(reversed(rings[-1])))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return mesh_object(name, bm)


def cut(obj, cutter, parts):
    """Boolean difference; the cutter is kept only until the model is joined."""
    parts.helper(cutter)
    m = obj.modifiers.new("cut", "BOOLEAN")
    m.operation = "DIFFERENCE"
    m.solver = "EXACT"
    m.object = cutter
    return obj


def sphere(radius, segments=32, rings=16, center=(0, 0, 0), name="sphere"):
    """A UV sphere about the y axis, built here in a fixed order (bmesh's own
    sphere numbers its faces differently from run to run)."""
    cx, cy, cz = center
    bm = bmesh.new()
    bottom = bm.verts.new((cx, cy - radius, cz))
    top = bm.verts.new((cx, cy + radius, cz))
    rows = []
    for j in range(1, rings):
        lat = -math.pi / 2 + math.pi * j / rings
        rows.append([bm.verts.new((cx + radius * math.cos(lat) * math.sin(2 * math.pi * i / segments),
                                   cy + radius * math.sin(lat),
                                   cz + radius * math.cos(lat) * math.cos(2 * math.pi * i / segments)))
                     for i in range(segments)])
    for i in range(segments):
        k = (i + 1) % segments
        bm.faces.new((bottom, rows[0][k], rows[0][i]))
        for a, b in zip(rows, rows[1:]):
            bm.faces.new((a[i], a[k], b[k], b[i]))
        bm.faces.new((rows[-1][i], rows[-1][k], top))
    return mesh_object(name, bm)

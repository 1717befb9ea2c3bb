"""Builds one showcase model in Blender, lays out its UVs and bakes its ambient
occlusion; writes <out>/<name>.json (mesh in the view frame, Blender UVs) and
<out>/<name>_ao.npy (float AO, rows top first).

blender --background --factory-startup --python build_model.py -- NAME OUT_DIR
"""

import importlib
import json
import math
import os
import sys

import bmesh
import bpy
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shapes import Parts  # noqa: E402

BAKE_SIZE = 1024          # baked at twice the map size, then averaged down
BAKE_MARGIN = 16          # pixels at bake size: 8 at map size, filling the gaps between islands
BAKE_SAMPLES = 256
ISLAND_MARGIN = 0.004     # UV gap between islands for the packer; the bake margin fills it
SMOOTH_ANGLE = 50         # degrees; bevel rings are smooth, real corners stay sharp


def clear_scene():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj)


def join(parts):
    bpy.context.view_layer.update()
    depsgraph = bpy.context.evaluated_depsgraph_get()
    names = list(parts.materials)
    bm = bmesh.new()
    for obj in parts.objects:
        me = bpy.data.meshes.new_from_object(obj.evaluated_get(depsgraph))
        me.transform(obj.matrix_world)
        index = names.index(obj["material"])
        for poly in me.polygons:
            poly.material_index = index
        bm.from_mesh(me)
        bpy.data.meshes.remove(me)
    for obj in parts.objects + parts.helpers:
        bpy.data.objects.remove(obj)
    bmesh.ops.remove_doubles(bm, verts=bm.verts, dist=1e-4)
    bmesh.ops.dissolve_degenerate(bm, dist=1e-4, edges=bm.edges)
    me = bpy.data.meshes.new("model")
    bm.to_mesh(me)
    bm.free()
    for name in names:
        mat = bpy.data.materials.new(name)
        mat.diffuse_color = parts.materials[name]
        me.materials.append(mat)
    obj = bpy.data.objects.new("model", me)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def normalise(obj, size):
    """Centre the bounding box on the origin and scale the largest extent to size."""
    co = np.empty(len(obj.data.vertices) * 3)
    obj.data.vertices.foreach_get("co", co)
    co = co.reshape(-1, 3)
    lo, hi = co.min(axis=0), co.max(axis=0)
    scale = size / (hi - lo).max()
    co = (co - (lo + hi) / 2) * scale
    obj.data.vertices.foreach_set("co", co.ravel())
    obj.data.update()


def finish_surface(obj):
    me = obj.data
    for poly in me.polygons:
        poly.use_smooth = True
    me.use_auto_smooth = True
    me.auto_smooth_angle = math.radians(SMOOTH_ANGLE)
    tri = obj.modifiers.new("triangulate", "TRIANGULATE")
    tri.quad_method = "BEAUTY"
    tri.ngon_method = "BEAUTY"
    wn = obj.modifiers.new("weighted", "WEIGHTED_NORMAL")
    wn.mode = "FACE_AREA"
    wn.keep_sharp = True
    depsgraph = bpy.context.evaluated_depsgraph_get()
    baked = bpy.data.meshes.new_from_object(obj.evaluated_get(depsgraph), preserve_all_data_layers=True,
                                            depsgraph=depsgraph)
    obj.modifiers.clear()
    obj.data = baked
    baked.use_auto_smooth = True


def unwrap(obj):
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.smart_project(angle_limit=math.radians(60), island_margin=0.0, area_weight=0.0,
                             correct_aspect=True, scale_to_bounds=False)
    bpy.ops.uv.pack_islands(rotate=True, margin=ISLAND_MARGIN)
    bpy.ops.object.mode_set(mode="OBJECT")


def bake_ao(obj, distance):
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = BAKE_SAMPLES
    scene.cycles.use_denoising = False
    scene.cycles.use_preview_denoising = False
    scene.cycles.seed = 1
    if scene.world is None:
        scene.world = bpy.data.worlds.new("world")
    scene.world.light_settings.distance = distance
    img = bpy.data.images.new("ao", BAKE_SIZE, BAKE_SIZE, alpha=True, float_buffer=True)
    img.colorspace_settings.name = "Non-Color"
    img.generated_color = (0, 0, 0, 0)
    for mat in obj.data.materials:
        mat.use_nodes = True
        node = mat.node_tree.nodes.new("ShaderNodeTexImage")
        node.image = img
        mat.node_tree.nodes.active = node
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.bake(type="AO", margin=BAKE_MARGIN, margin_type="EXTEND", use_clear=False)
    px = np.empty(BAKE_SIZE * BAKE_SIZE * 4, np.float32)
    img.pixels.foreach_get(px)
    return px.reshape(BAKE_SIZE, BAKE_SIZE, 4)[::-1].copy()


def export(obj, parts):
    me = obj.data
    me.calc_normals_split()
    uv = me.uv_layers.active.data
    index, positions, normals, uvs, triangles = {}, [], [], [], []
    for poly in me.polygons:
        tri = []
        for li in poly.loop_indices:
            loop = me.loops[li]
            p = me.vertices[loop.vertex_index].co
            n = loop.normal
            t = uv[li].uv
            key = (loop.vertex_index, round(n.x, 5), round(n.y, 5), round(n.z, 5), round(t.x, 6), round(t.y, 6))
            if key not in index:
                index[key] = len(positions)
                positions.append([p.x, p.y, p.z])
                normals.append([n.x, n.y, n.z])
                uvs.append([t.x, t.y])
            tri.append(index[key])
        triangles.append(tri)
    return {
        "positions": positions, "normals": normals, "uvs": uvs, "triangles": triangles,
        "face_materials": [poly.material_index for poly in me.polygons],
        "materials": [{"name": n, "colour": list(c)} for n, c in parts.materials.items()],
    }


def main():
    name, out_dir = sys.argv[sys.argv.index("--") + 1:][:2]
    clear_scene()
    module = importlib.import_module("models." + name)
    parts = Parts()
    module.build(parts)
    obj = join(parts)
    normalise(obj, getattr(module, "SIZE", 300.0))
    finish_surface(obj)
    unwrap(obj)
    ao = bake_ao(obj, getattr(module, "AO_DISTANCE", 40.0))
    data = export(obj, parts)
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, name + ".json"), "w") as f:
        json.dump(data, f)
    np.save(os.path.join(out_dir, name + "_ao.npy"), ao)
    print("built %s: %d vertices, %d triangles" % (name, len(data["positions"]), len(data["triangles"])))


main()

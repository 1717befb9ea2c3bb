"""Renders every showcase X file as the showcase would show it: read back from
data/, turned by its kind's tilt and turn at a few moments of its life, lit like the
scene program does (ambient + half the AO map + one soft light), seen from 8 units.

blender --background --factory-startup --python contact_sheet.py -- DATA_DIR OUT_PNG
"""

import math
import os
import sys

import bpy
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catalogue import MODELS  # noqa: E402
from turns import apply, multiply, rotation_x, rotation_y  # noqa: E402
from xfile_read import read_file  # noqa: E402

CELL_W, CELL_H = 360, 270
COLUMNS = 3                      # views per model
MODELS_PER_ROW = 2
CAMERA_HEIGHT = 800.0            # 8 world units, in model units (models are drawn at 1/100)
LIGHT_DIR = (-0.5, 0.25, -0.25)  # the scene program's light, in view space
AMBIENT, AO_WEIGHT, DIFFUSE = 0.3, 0.5, 0.55


def showcase_angles(model, life):
    ax = math.radians(model.tilt_degrees) + math.sin(life * 0.1) * 0.31415927
    if model.spins:
        ay = math.radians(model.turn_degrees) + life * 2.0
    else:
        ay = math.sin(life) * 0.62831855 + math.radians(model.turn_degrees)
    return ax, ay


VIEW_LIVES = {False: (0.0, 1.2, 4.4), True: (0.0, 0.4, 1.9)}


def shader(img):
    mat = bpy.data.materials.new("showcase")
    mat.use_nodes = True
    nt = mat.node_tree
    nt.nodes.clear()
    tex = nt.nodes.new("ShaderNodeTexImage")
    tex.image = img
    tex.interpolation = "Linear"
    geo = nt.nodes.new("ShaderNodeNewGeometry")
    n = math.sqrt(sum(c * c for c in LIGHT_DIR))
    light = nt.nodes.new("ShaderNodeCombineXYZ")
    light.inputs[0].default_value, light.inputs[1].default_value, light.inputs[2].default_value = (
        c / n for c in LIGHT_DIR)
    dot = nt.nodes.new("ShaderNodeVectorMath")
    dot.operation = "DOT_PRODUCT"
    nt.links.new(geo.outputs["Normal"], dot.inputs[0])
    nt.links.new(light.outputs[0], dot.inputs[1])
    lit = nt.nodes.new("ShaderNodeMath")
    lit.operation = "MULTIPLY"
    lit.use_clamp = False
    clamp = nt.nodes.new("ShaderNodeClamp")
    nt.links.new(dot.outputs["Value"], clamp.inputs[0])
    nt.links.new(clamp.outputs[0], lit.inputs[0])
    lit.inputs[1].default_value = DIFFUSE
    ao = nt.nodes.new("ShaderNodeMath")
    ao.operation = "MULTIPLY_ADD"
    nt.links.new(tex.outputs["Color"], ao.inputs[0])
    ao.inputs[1].default_value = AO_WEIGHT
    ao.inputs[2].default_value = AMBIENT
    total = nt.nodes.new("ShaderNodeMath")
    total.operation = "ADD"
    nt.links.new(ao.outputs[0], total.inputs[0])
    nt.links.new(lit.outputs[0], total.inputs[1])
    emit = nt.nodes.new("ShaderNodeEmission")
    nt.links.new(total.outputs[0], emit.inputs["Color"])
    out = nt.nodes.new("ShaderNodeOutputMaterial")
    nt.links.new(emit.outputs[0], out.inputs["Surface"])
    return mat


def mesh_object(mesh, m, mat):
    me = bpy.data.meshes.new("shown")
    verts = [apply(p, m) for p in mesh["positions"]]
    faces = [(a, c, b) for a, b, c in mesh["faces"]]  # back to Blender's outward winding
    me.from_pydata(verts, [], faces)
    me.use_auto_smooth = True
    for poly in me.polygons:
        poly.use_smooth = True
    me.normals_split_custom_set_from_vertices([apply(n, m) for n in mesh["normals"]])
    uv = me.uv_layers.new()
    for loop in me.loops:
        u, v = mesh["uvs"][loop.vertex_index]
        uv.data[loop.index].uv = (u, 1.0 - v)
    me.materials.append(mat)
    obj = bpy.data.objects.new("shown", me)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def setup_scene():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj)
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 16
    scene.cycles.use_denoising = False
    scene.cycles.use_preview_denoising = False
    scene.view_settings.view_transform = "Raw"  # shader values straight to the screen, as the engine does
    scene.render.resolution_x, scene.render.resolution_y = CELL_W, CELL_H
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    world = scene.world or bpy.data.worlds.new("world")
    scene.world = world
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.55, 0.55, 0.58, 1)
    cam_data = bpy.data.cameras.new("camera")
    cam_data.sensor_fit = "VERTICAL"
    cam_data.angle = math.radians(26)
    cam_data.clip_start, cam_data.clip_end = 10, 5000
    cam = bpy.data.objects.new("camera", cam_data)
    cam.location = (0, 0, CAMERA_HEIGHT)
    scene.collection.objects.link(cam)
    scene.camera = cam
    return scene


def main():
    data_dir, out_png = sys.argv[sys.argv.index("--") + 1:][:2]
    scene = setup_scene()
    tmp = os.path.join(os.path.dirname(out_png), "contact_cells")
    os.makedirs(tmp, exist_ok=True)
    rows = math.ceil(len(MODELS) / MODELS_PER_ROW)
    sheet = np.ones((rows * CELL_H, MODELS_PER_ROW * COLUMNS * CELL_W, 4), np.float32)
    for k, model in enumerate(MODELS):
        path = os.path.join(data_dir, model.x_file)
        if not os.path.exists(path):
            continue
        _, _, _, mesh = read_file(open(path, "rb").read())
        img = bpy.data.images.load(os.path.join(data_dir, model.ao_file))
        img.colorspace_settings.name = "Non-Color"
        mat = shader(img)
        for c, life in enumerate(VIEW_LIVES[model.spins]):
            ax, ay = showcase_angles(model, life)
            obj = mesh_object(mesh, multiply(rotation_x(ax), rotation_y(ay)), mat)
            cell = os.path.join(tmp, "%s_%d.png" % (model.name, c))
            scene.render.filepath = cell
            bpy.ops.render.render(write_still=True)
            bpy.data.objects.remove(obj)
            shot = bpy.data.images.load(cell)
            px = np.empty(CELL_W * CELL_H * 4, np.float32)
            shot.pixels.foreach_get(px)
            px = px.reshape(CELL_H, CELL_W, 4)
            r, col = k // MODELS_PER_ROW, (k % MODELS_PER_ROW) * COLUMNS + c
            y0 = (rows - 1 - r) * CELL_H
            sheet[y0:y0 + CELL_H, col * CELL_W:(col + 1) * CELL_W] = px
            sheet[y0:y0 + CELL_H, col * CELL_W] = (0.2, 0.2, 0.2, 1)
            sheet[y0, col * CELL_W:(col + 1) * CELL_W] = (0.2, 0.2, 0.2, 1)
    out = bpy.data.images.new("sheet", sheet.shape[1], sheet.shape[0])
    out.pixels.foreach_set(sheet.ravel())
    out.filepath_raw = out_png
    out.file_format = "PNG"
    out.save()


main()

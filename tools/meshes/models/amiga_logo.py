"""A chequered ball: raised tiles on every other cell of a sphere, tipped sideways."""

import math

from palettes import PALETTES
from shapes import grid_patch, sphere

RADIUS = 140.0
RAISE = 9.0
GAP_DEGREES = 1.4
LONGITUDES, LATITUDES = 16, 8
TIP = (math.radians(-18), 0.0, math.radians(-22))  # toward the camera, then rolled
AO_DISTANCE = 30.0

COLOURS = PALETTES["amiga_logo"]


def sphere_point(r, lon, lat):
    return (r * math.cos(lat) * math.sin(lon), r * math.sin(lat), r * math.cos(lat) * math.cos(lon))


def build(p):
    p.material("white", COLOURS["white"])
    p.material("red", COLOURS["red"])

    core = sphere(RADIUS, 48, 24, name="core")
    core.rotation_euler = TIP
    p.add(core, "white")
    step_lon, step_lat = 2 * math.pi / LONGITUDES, math.pi / LATITUDES
    gap = math.radians(GAP_DEGREES)
    for j in range(LATITUDES):
        for i in range(LONGITUDES):
            if (i + j) % 2 or j in (0, LATITUDES - 1):
                continue  # the polar bands stay plain: their tiles would pinch to slivers
            lat0 = -math.pi / 2 + j * step_lat + gap
            lat1 = -math.pi / 2 + (j + 1) * step_lat - gap
            lon0 = i * step_lon

            def tile(u, v, side, lat0=lat0, lat1=lat1, lon0=lon0):
                lat = lat0 + v * (lat1 - lat0)
                g = gap / math.cos(lat)
                lon = lon0 + g + u * (step_lon - 2 * g)
                return sphere_point(RADIUS + RAISE if side == 0 else RADIUS - 2.0, lon, lat)

            t = grid_patch(tile, 4, 3, closed=False, name="tile")
            t.rotation_euler = TIP
            p.add(t, "red")

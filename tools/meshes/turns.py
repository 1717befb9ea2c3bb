"""The showcase's rotations, in its own row-vector convention (v' = v . M)."""

import math


def rotation_x(a):
    c, s = math.cos(a), math.sin(a)
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def rotation_y(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def multiply(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(v, m):
    return tuple(sum(v[k] * m[k][j] for k in range(3)) for j in range(3))


def showcase_turn(tilt_degrees, turn_degrees):
    """What the showcase does to a stored vertex at the end of an object's life."""
    return multiply(rotation_x(math.radians(tilt_degrees)), rotation_y(math.radians(turn_degrees)))


def view_to_stored(tilt_degrees, turn_degrees):
    """Undoes showcase_turn, so a model built in the view frame ends up in it again."""
    return multiply(rotation_y(-math.radians(turn_degrees)), rotation_x(-math.radians(tilt_degrees)))

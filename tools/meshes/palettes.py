"""Every model's part colours: the colours its map carries (paint.py) and, for
the files with a material list, the colours that mark its subsets.

The scene program shows 0.3 + 0.5 x map + 0.55 x the diffuse light + the
specular highlight, and the diffuse light is near 0 on faces toward the
camera. So faces toward the camera show 0.3 + half the colour: saturated,
fairly dark colours read as colour there, and light parts stay well below
white so that the lit bevels do not all clip.
"""

PALETTES = {
    "amiga_logo": {
        "white": (0.84, 0.84, 0.86, 1.0),
        "red": (0.92, 0.03, 0.05, 1.0),
    },
    "atari_logo": {
        "red": (0.88, 0.04, 0.08, 1.0),
    },
    "chip1": {
        "body": (0.05, 0.05, 0.06, 1.0),
        "pins": (0.74, 0.75, 0.8, 1.0),
        "print": (0.86, 0.86, 0.84, 1.0),
    },
    "commodore_logo": {
        "blue": (0.04, 0.22, 0.82, 1.0),
        "red": (0.9, 0.05, 0.06, 1.0),
    },
    "disc35": {
        "shell": (0.03, 0.18, 0.62, 1.0),
        "metal": (0.72, 0.73, 0.78, 1.0),
        "label": (0.86, 0.86, 0.84, 1.0),
    },
    "item_kelvane": {
        "plate": (1, 0.36, 0, 1.0),
        "letters": (0.86, 0.86, 0.84, 1.0),
    },
    "keys": {
        "caps": (0.86, 0.85, 0.8, 1.0),
        "legend": (0.1, 0.1, 0.12, 1.0),
        "base": (0.08, 0.08, 0.1, 1.0),
    },
    "monitor": {
        "case": (0.8, 0.74, 0.58, 1.0),
        "screen": (0.1, 0.1, 0.62, 1.0),
    },
    "ram": {
        "board": (0, 0.52, 0.1, 1.0),
        "chips": (0.06, 0.06, 0.07, 1.0),
        "gold": (0.95, 0.66, 0.08, 1.0),
    },
    "sinclair_logo": {
        "body": (0.02, 0.05, 0.3, 1.0),
        "red": (0.95, 0.06, 0.04, 1.0),
        "yellow": (1, 0.78, 0, 1.0),
        "green": (0.2, 0.8, 0.06, 1.0),
        "cyan": (0, 0.62, 0.95, 1.0),
    },
    "spaceinvader": {
        "body": (0.2, 0.82, 0.1, 1.0),
    },
    "win_logo": {
        "red": (0.95, 0.2, 0.04, 1.0),
        "green": (0.35, 0.78, 0.04, 1.0),
        "blue": (0.04, 0.5, 0.95, 1.0),
        "yellow": (1, 0.72, 0, 1.0),
    },
    "xwing": {
        "hull": (0.78, 0.77, 0.74, 1.0),
        "trim": (0.92, 0.1, 0.04, 1.0),
        "dark": (0.14, 0.14, 0.17, 1.0),
    },
}

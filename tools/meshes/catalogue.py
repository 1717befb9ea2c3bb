"""The thirteen showcase models: their files, encodings and how the showcase turns them.

Every model is built in the *view frame*: x to the right, y up the screen, z toward
the camera.  The showcase turns a mesh by Rx(tilt) and then Ry(turn) before placing
it, so the exporter stores each model pre-turned by the inverse of that; once the
showcase has applied tilt and turn the model is back in the view frame, its best
face toward the camera.
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class Model:
    name: str            # builder module in models/
    x_file: str          # file under data/
    ao_file: str         # ambient-occlusion map under data/
    compressed: bool     # "xof 0303bzip0032" rather than "xof 0302bin 0032"
    material_list: bool  # whether the mesh carries a MeshMaterialList
    tilt_degrees: float  # the showcase's turn about x
    turn_degrees: float  # the showcase's turn about y, applied after the tilt
    spins: bool          # spinning kinds turn about y all the time


MODELS = [
    Model("win_logo", "win_logo.x", "win_logo_AO.png", True, True, 0, 0, False),
    Model("amiga_logo", "amiga_logo.x", "amiga_logo_AO.png", True, True, 0, 0, False),
    Model("atari_logo", "atari_logo.x", "atari_logo_AO.png", True, True, 0, 0, False),
    Model("commodore_logo", "commodore_logo.x", "commodore_logo_AO.png", True, True, 0, 0, False),
    Model("sinclair_logo", "sinclair_logo.x", "Sinclair_logo_AO.png", False, False, 0, 0, False),
    Model("item_kelvane", "item_kelvane.x", "item_kelvane_AO.png", False, True, 0, 0, False),
    Model("chip1", "chip1.x", "chip1_AOMap.png", True, True, 0, 0, True),
    Model("xwing", "xwing.x", "Xwing_AO.png", True, True, 270, 0, True),
    Model("disc35", "disc35.x", "disc35_AO.png", False, False, 0, 0, True),
    Model("ram", "ram.x", "Ram_AO.png", True, True, 0, 0, True),
    Model("keys", "keys.x", "keys_AO.png", False, False, 20, 90, True),
    Model("monitor", "monitor.x", "monitor_AO.png", True, True, 20, 90, True),
    Model("spaceinvader", "spaceinvader.x", "SpaceInvader_AO.png", False, False, 0, 0, False),
]

BY_NAME = {m.name: m for m in MODELS}

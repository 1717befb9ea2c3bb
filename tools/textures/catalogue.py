"""Every image the tools make: file name (as in data/resources.txt), size, drawing,
and whether the presentation samples it as a texture (with wrapping).

Textures come in the order of the asset table; the baked occlusion maps are
made by tools/meshes, not here.
"""

from collections import namedtuple

import backdrop
import dialog_and_icon
import emblem
import info_panels
import loader_bar
import main_title
import square_08
import strip_labels
import title_cards
import zoom_screens

Image = namedtuple("Image", "name width height draw wraps", defaults=(True,))

IMAGES = [
    Image("loaderbar.png", 512, 128, loader_bar.loaderbar),
    Image("last_screen_01.png", 2048, 2048, zoom_screens.last_screen_01),
    Image("last_screen_02.png", 2048, 2048, zoom_screens.last_screen_02),
    Image("last_screen_03.png", 2048, 2048, zoom_screens.last_screen_03),
    Image("intro_screen1.png", 1280, 720, title_cards.intro_screen1),
    Image("intro_screen2.png", 1280, 720, title_cards.intro_screen2),
    Image("intro_screen3.png", 1280, 720, title_cards.intro_screen3),
    Image("08.png", 512, 512, square_08.square_08),
    Image("BackCurve.png", 1024, 256, backdrop.back_curve),
    Image("BackStripes.png", 256, 256, backdrop.back_stripes),
    Image("BackTop.png", 512, 256, backdrop.back_top),
    Image("uk_2048x2048.png", 2048, 2048, emblem.uk_emblem),
    Image("SmallLogo.png", 1280, 720, main_title.small_logo),
]
IMAGES += [Image("left_o_%d.png" % n, 256, 128, strip_labels.left_o(n)) for n in range(9)]
IMAGES += [Image("Orange8full.png", 256, 128, strip_labels.orange_full)]
IMAGES += [Image("Orange%d.png" % n, 256, 128, strip_labels.orange(n)) for n in range(1, 9)]
IMAGES += [
    Image("info_text_00.png", 512, 128, info_panels.info_text_00),
    Image("info_text_01.png", 512, 256, info_panels.info_text_01),
    Image("info_text_02.png", 512, 256, info_panels.info_text_02),
    Image("info_text_03.png", 512, 512, info_panels.info_text_03),
    Image("info_text_04.png", 512, 256, info_panels.info_text_04),
    Image("corner_arrow.png", 256, 512, backdrop.corner_arrow),
    Image("dialog.bmp", 320, 186, dialog_and_icon.dialog_picture, wraps=False),
    Image("icon.png", 16, 16, dialog_and_icon.icon, wraps=False),
]

"""The pictures of the help pages, of the tool screen's guide and of its new-tools pop-up. The
help pictures are small scenes built from the board's own cells, props and items (paint.py), so
that each shows the very thing its text explains (a slide digging a path, a flag on a mine, a
digit and its neighbours)."""
import math

from PIL import ImageDraw

import paint as p

CELL = 36  # a board cell in the help pictures
SIZE = 120  # every help picture is SIZE x SIZE


def _cell(painter, size=CELL):
    return painter().resize((size, size))


def _board(layout, origin=(6, 6), size=CELL):
    """A small board: rows of one letter a cell. g grass, o open ground, 1-8 a digit, f a flag
    on grass, m a mine (a flower) on ground, x a flag that was wrong."""
    img = p.blank(SIZE, SIZE)
    for row, line in enumerate(layout):
        for column, mark in enumerate(line):
            at = (origin[0] + column * size, origin[1] + row * size)
            if mark in "gfx":
                img.alpha_composite(_cell(p.grass, size), at)
            else:
                img.alpha_composite(_cell(p.ground, size), at)
            if mark.isdigit():
                img.alpha_composite(_cell(lambda n=int(mark): p.digit(n), size), at)
            elif mark == "f":
                img.alpha_composite(p.flag().resize((size - 6, size - 4)), (at[0] + 3, at[1] + 2))
            elif mark == "m":
                img.alpha_composite(p.flower(4, 5).resize((size - 4, size - 2)), (at[0] + 2, at[1]))
            elif mark == "x":
                img.alpha_composite(p.flag().resize((size - 6, size - 4)), (at[0] + 3, at[1] + 2))
                d = ImageDraw.Draw(img)
                d.line([at, (at[0] + size, at[1] + size)], fill=(220, 20, 20, 255), width=4)
                d.line([(at[0] + size, at[1]), (at[0], at[1] + size)], fill=(220, 20, 20, 255), width=4)
    return img


def _frame(img, colour=(150, 100, 50)):
    ImageDraw.Draw(img).rounded_rectangle([0, 0, SIZE - 1, SIZE - 1], radius=12,
                                          outline=colour + (255,), width=3)
    return img


def _finger(img, at, frame=8):
    hand = p.hand(frame, 17).resize((45, 55))
    img.alpha_composite(hand, (int(at[0] - 20), int(at[1] - 4)))
    return img


def _path(img, points, colour=(255, 240, 90)):
    d = ImageDraw.Draw(img)
    d.line(points, fill=colour + (255,), width=6, joint="curve")
    x0, y0 = points[-2]
    x1, y1 = points[-1]
    a = math.atan2(y1 - y0, x1 - x0)
    head = [(x1 + math.cos(a) * 10, y1 + math.sin(a) * 10),
            (x1 + math.cos(a + 2.4) * 12, y1 + math.sin(a + 2.4) * 12),
            (x1 + math.cos(a - 2.4) * 12, y1 + math.sin(a - 2.4) * 12)]
    d.polygon(head, fill=colour + (255,))
    return img


def _icon(picture, w=84):
    img = p.blank(SIZE, SIZE)
    icon = picture.resize((w, int(w * picture.height / picture.width)))
    img.alpha_composite(icon, ((SIZE - icon.width) // 2, (SIZE - icon.height) // 2))
    return _frame(img)


def _slide():
    # The middle row is dug open behind the finger's path and still grass ahead of it.
    img = _board(["ggg", "oog", "ggg"])
    return _frame(_path(img, [(12, 60), (60, 60), (104, 60)]))


def _digit_and_neighbours():
    return _frame(_board(["mo1", "2oo", "mo1"]))


def _flag_tap():
    return _frame(_finger(_board(["o1g", "o1f", "o11"]), (96, 52)))


def _chord():
    img = _board(["1fg", "12g", "ooo"])
    return _frame(_finger(img, (60, 60), frame=9))


def _mine():
    img = _board(["ggg", "gmg", "ggg"])
    img.alpha_composite(p.burst(3, 8, colour=(230, 40, 40), w=90, h=90), (15, 15))
    return _frame(img)


def _wrong_flag():
    img = _board(["o1o", "oxo", "ooo"])
    broken = p.heart(40, 40)
    ImageDraw.Draw(broken).line([(20, 6), (14, 20), (24, 26), (18, 38)], fill=(40, 0, 0, 255), width=3)
    img.alpha_composite(broken, (76, 76))
    return _frame(img)


def _lives():
    img = p.blank(SIZE, SIZE)
    for k in range(3):
        img.alpha_composite(p.heart(38, 38), (4 + k * 38, 40))
    return _frame(img)


def _scroll():
    img = _board(["ooo", "121", "ggg"])
    d = ImageDraw.Draw(img)
    d.rectangle([6, 42, 114, 78], outline=(255, 240, 90, 255), width=4)
    img.alpha_composite(p.arrow("up").resize((28, 28)), (46, 86))
    return _frame(img)


def _clock():
    return _icon(p.clock())


def _stars(count):
    img = p.blank(SIZE, SIZE)
    for k in range(3):
        colour = (255, 210, 40) if k < count else (150, 150, 150)
        img.alpha_composite(p.star(38, 38, colour=colour), (3 + k * 38, 40 - (8 if k == 1 else 0)))
    return _frame(img)


def _on_grass(picture):
    return _frame(p.on_tile(picture.resize((90, 90)), p.grass(SIZE, SIZE)))


def _map():
    img = p.blank(SIZE, SIZE)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([2, 2, SIZE - 3, SIZE - 3], radius=12, fill=(120, 200, 90, 255))
    stops = [(20, 96), (50, 70), (30, 40), (70, 26), (100, 50)]
    d.line(stops, fill=(214, 180, 128, 255), width=8, joint="curve")
    for k, (x, y) in enumerate(stops):
        colour = (255, 210, 40) if k < 3 else (170, 170, 170)
        d.ellipse([x - 9, y - 9, x + 9, y + 9], fill=colour + (255,), outline=(120, 80, 20, 255), width=2)
    return _frame(img)


def _grades():
    img = p.blank(SIZE, SIZE)
    for k, (letter, colour) in enumerate((("C", (150, 150, 160)), ("B", (90, 170, 230)),
                                           ("A", (120, 200, 90)), ("S", (250, 190, 40)))):
        img.alpha_composite(p.badge(colour, letter, 52, 52), (4 + (k % 2) * 58, 4 + (k // 2) * 58))
    return _frame(img)


def _versus():
    img = p.blank(SIZE, SIZE)
    img.alpha_composite(p.head(1).resize((50, 50)), (4, 8))
    img.alpha_composite(p.head(4).resize((50, 50)), (66, 62))
    d = ImageDraw.Draw(img)
    p.centred_text(d, (30, 30, 90, 90), "VS", 30, (230, 40, 40, 255), stroke=2,
                   stroke_fill=(255, 255, 255))
    return _frame(img)


def _vitality():
    img = p.blank(SIZE, SIZE)
    d = ImageDraw.Draw(img)
    for k in range(5):
        colour = (120, 200, 90) if k < 3 else (180, 180, 180)
        d.rounded_rectangle([10 + k * 20, 30, 26 + k * 20, 90], radius=5, fill=colour + (255,),
                            outline=(40, 90, 30, 255), width=2)
    return _frame(img)


def help_pictures(obstacles):
    """Name -> painter of every help picture; `obstacles` is art.OBSTACLES (colour, glyph,
    shape of each prop icon), so that a prop looks here as it does on the board."""
    def prop(number):
        colour, glyph, shape = obstacles[number]
        return lambda: _on_grass(p.badge(colour, glyph, shape=shape))

    basics = [_slide, _digit_and_neighbours, _flag_tap, _chord, _mine, _wrong_flag, _lives,
              _scroll, _clock]
    missions = [_map, lambda: _stars(3), lambda: _on_grass(p.crack()),
                lambda: _on_grass(p.heart()), lambda: _on_grass(p.clock()),
                lambda: _on_grass(p.star()),
                lambda: _on_grass(p.badge((250, 240, 210), "字", 70, 70, glyph_colour=(160, 60, 20))),
                prop(1), prop(2)]
    masters = [lambda: _stars(1), lambda: _stars(2), lambda: _stars(3), _grades, _vitality, _versus]
    pictures = {}
    for pattern, painters in (("HELP_JC_%d.png", basics), ("HELP_GK_%d.png", missions),
                              ("HELP_GS_%d.png", masters)):
        for i, painter in enumerate(painters):
            pictures[pattern % i] = painter
    pictures["help_bg.png"] = lambda: p.panel(620, 820, colour=(250, 236, 200), edge=(150, 100, 50))
    pictures["help_cellBg.png"] = lambda: p.panel(584, 130, colour=(255, 248, 228), edge=(200, 150, 90),
                                                  radius=18)
    pictures["help_textBg.png"] = lambda: p.panel(540, 640, colour=(255, 248, 228), edge=(200, 150, 90))
    # The tool screen's cells, one tool each (125 x 160 in a row): the frame, and the backs of a
    # locked, an open and the free tool.
    pictures["tools_bg1.png"] = lambda: p.panel(120, 156, colour=(255, 245, 225), edge=(170, 110, 50),
                                                radius=16)
    for name, colour in (("tools_bg2.png", (170, 170, 170)), ("tools_bg3.png", (250, 220, 160)),
                         ("tools_bg4.png", (255, 200, 60))):
        pictures[name] = lambda colour=colour: p.panel(112, 148, colour=colour, edge=(150, 100, 50),
                                                       radius=14)
    # The new-tools pop-up: its panel and the frame its tool icon stands in.
    pictures["xdj_bg.png"] = lambda: p.panel(360, 400, colour=(255, 240, 205), edge=(170, 90, 40))
    pictures["xdj_bg1.png"] = lambda: p.panel(120, 120, colour=(250, 225, 170), edge=(200, 150, 90),
                                              radius=16)
    # The guide's pointer: an arrow pointing down-left from a bubble where the title sits.
    pictures["guide_shade.png"] = _pointer
    return pictures


def _pointer(w=220, h=150):
    img = p.blank(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([20, 4, w - 4, 90], radius=24, fill=(255, 250, 230, 255),
                        outline=(200, 120, 30, 255), width=4)
    d.polygon([(40, 86), (70, 86), (14, h - 4)], fill=(255, 250, 230, 255), outline=(200, 120, 30, 255))
    return img


# Tab captions (normal, selected) and guide titles, in both scripts.
TABS = {"help_jc": ("基础玩法", "基礎玩法"), "help_gk": ("关卡道具", "關卡道具"),
        "help_gs": ("高手进阶", "高手進階")}
GUIDE_TITLES = {
    "guide_title1.png": ("点这里选道具", "點這裡選道具"),
    "guide_title2.png": ("点这里强化", "點這裡強化"),
    "guide_title3.png": ("三格同级得高评价", "三格同級得高評價"),
    "guide_title4.png": ("再强化一次", "再強化一次"),
    "guide_title5.png": ("开始游戏", "開始遊戲"),
}


def language_pictures():
    """Name -> painter(language) of the help tabs and guide titles."""
    pictures = {}
    for stem, (simple, traditional) in TABS.items():
        for suffix, pressed in (("1", False), ("2", True)):
            pictures[stem + suffix + ".png"] = (
                lambda lang, s=simple, t=traditional, pressed=pressed:
                p.button(180, 64, s if lang == "Simple" else t, colour=(240, 170, 60) if pressed
                         else (200, 170, 130), pressed=False))
    for name, (simple, traditional) in GUIDE_TITLES.items():
        pictures[name] = (lambda lang, s=simple, t=traditional:
                          p.title_text(s if lang == "Simple" else t, w=240, h=44,
                                       colour=(255, 150, 40)))
    return pictures

"""The table of generated pictures and sprite sheets. Adding a picture is one line: its name
and the painter call that draws it (painters are in paint.py)."""
import paint as p

LANGUAGES = ("Simple", "Traditional")


def frames(pattern, first, last, painter):
    """Frame names of `pattern` for first..last, each drawn by painter(index, count)."""
    count = last - first + 1
    return [(pattern % i, (lambda i=i: painter(i - first, count))) for i in range(first, last + 1)]


# Pictures in Pictures/ (shared by both languages): name -> painter.
PICTURES = {
    "logo.png": lambda: p.logo(),
    "logo_bg.png": lambda: p.backdrop(),
    "dialog_bg.png": lambda: p.panel(540, 420),
    "tutorial_tips_bg.png": lambda: p.panel(120, 120, colour=(30, 30, 30), edge=(30, 30, 30), radius=20),
    "btn_ok_n.png": lambda: p.button(200, 80, "OK"),
    "btn_ok_s.png": lambda: p.button(200, 80, "OK", pressed=True),
    "btn_close_n.png": lambda: p.button(70, 70, "X", colour=(220, 70, 60)),
    "btn_close_s.png": lambda: p.button(70, 70, "X", colour=(220, 70, 60), pressed=True),
    "digit_01.png": lambda: p.char_atlas("0123456789:", 16, 20),
    "digit_02.png": lambda: p.char_atlas("0123456789:", 47, 58, colour=(255, 220, 80)),
    "digit_03.png": lambda: p.char_atlas("0123456789:", 47, 58),
    "digit_05.png": lambda: p.char_atlas("0123456789:", 47, 58, colour=(255, 250, 200)),
    "digit_06.png": lambda: p.char_atlas("0123456789:", 47, 58, colour=(120, 230, 90)),
    "style01_obstacle_04_crack.png": lambda: p.crack(),
}

# Pictures in PicturesLang/<language>/: name -> painter(language).
LANGUAGE_PICTURES = {
    "logo_text.png": lambda lang: p.title_text("点击开始" if lang == "Simple" else "點擊開始"),
    "logo_text_01.png": lambda lang: p.title_text("加载中" if lang == "Simple" else "載入中"),
}

# Prop icons by obstacle number (style01_obstacle_%02d.png): colour, symbol, shape.
OBSTACLES = {
    1: ((60, 150, 70), "T", "shell"),     # turtle
    2: ((70, 150, 230), "", "drop"),      # small water
    3: ((150, 150, 160), "", "stone"),    # floor obstacle (one knock)
    4: ((120, 120, 135), "", "stone"),    # floor obstacle (two knocks)
    5: ((240, 120, 40), "B", "round"),    # bomb
    6: ((160, 80, 200), "?", "round"),    # reveal
    7: ((240, 200, 40), "#", "diamond"),  # one digit
    8: ((220, 60, 60), "+", "round"),
    9: ((40, 100, 210), "", "drop"),      # large water
    10: ((60, 190, 180), "L", "round"),   # lines
    11: ((250, 150, 190), "S", "round"),  # shield
    12: ((130, 90, 60), "R", "diamond"),
}


def _board_frames():
    f = []
    f.append(("style01_bg_01.png", lambda: p.grass()))
    f.append(("style01_base_map.png", lambda: p.ground()))
    f += frames("style01_bg_01_00%02d.png", 1, 4, p.dust)
    for n in range(1, 9):
        f.append(("style01_digit_%02d.png" % n, lambda n=n: p.digit(n)))
        f.append(("style01_digit_%02d_flash.png" % n, lambda n=n: p.digit(n, flash=True)))
    f.append(("style01_flag.png", lambda: p.flag()))
    f.append(("style01_result_02.png", lambda: p.flower(0, 1)))
    f += frames("style01_result_02_01_00%02d.png", 1, 13, lambda i, c: p.flower(i, c))
    f += frames("style01_result_02_02_00%02d.png", 1, 19, lambda i, c: p.flower(c - 1, c, wilt=i % 2 == 1))
    f.append(("style01_result_01.png", lambda: p.mushroom()))
    f += frames("style01_result_01_01_00%02d.png", 1, 16, lambda i, c: p.mushroom(i, c))
    f += frames("style01_result_01_02_00%02d.png", 1, 18, lambda i, c: p.mushroom(i, c, mood="sad"))
    f += frames("style01_result_01_03_00%02d.png", 1, 14, lambda i, c: p.mushroom(i, c))
    for number, (colour, glyph, shape) in OBSTACLES.items():
        f.append(("style01_obstacle_%02d.png" % number,
                  lambda colour=colour, glyph=glyph, shape=shape: p.badge(colour, glyph, shape=shape)))
    f += frames("style01_obstacle_02_01_00%02d.png", 1, 8, lambda i, c: p.drops(i, c))
    f += frames("style01_obstacle_09_01_00%02d.png", 1, 8, lambda i, c: p.drops(i, c, colour=(40, 100, 210)))
    f += frames("style01_obstacle_02_02_00%02d.png", 1, 7, lambda i, c: p.drops(i, c))
    f += frames("style01_obstacle_09_02_00%02d.png", 1, 7, lambda i, c: p.drops(i, c, colour=(40, 100, 210)))
    f += frames("style01_obstacle_03_00%02d.png", 1, 6, lambda i, c: p.rubble(i, c))
    f += frames("style01_obstacle_04_00%02d.png", 1, 6, lambda i, c: p.rubble(i, c, colour=(120, 120, 135)))
    f.append(("style01_obstacle_04_crack.png", lambda: p.crack()))
    f.append(("style01_obstacle_01_01.png", lambda: p.turtle()))
    f += frames("style01_obstacle_01_01_01_00%02d.png", 1, 14, lambda i, c: p.turtle(i, c))
    f += frames("style01_obstacle_01_02_00%02d.png", 1, 6, lambda i, c: p.turtle(i, c))
    # Items: 1 heart, 2 time, 3 star, 4 word.
    f.append(("style01_item_01.png", lambda: p.heart()))
    f.append(("style01_item_02.png", lambda: p.clock()))
    f.append(("style01_item_03.png", lambda: p.star()))
    f.append(("style01_item_04.png", lambda: p.badge((250, 240, 210), "字", 70, 70, glyph_colour=(160, 60, 20))))
    f += frames("style01_item_03_01_00%02d.png", 1, 5, lambda i, c: p.star(scale=0.4 + 0.6 * (i + 1) / c))
    f += frames("style01_item_03_02_00%02d.png", 1, 24, lambda i, c: p.star(angle=i * 0.26 / 5))
    f += frames("style01_item_04_00%02d.png", 1, 16,
                lambda i, c: p.badge((250, 240, 210 - 4 * i), "字", 70, 70, glyph_colour=(160, 60, 20)))
    for k, direction in enumerate(("up", "down", "left", "right"), start=1):
        f.append(("ui02_09_btn_%02d.png" % k, lambda direction=direction: p.arrow(direction)))
    f += frames("explode_00%02d.png", 1, 11, lambda i, c: p.burst(i, c))
    return f


# Sprite sheets in Pictures/: sheet name (without extension) -> frames (name, painter).
SHEETS = {
    "style01": _board_frames,
    "effect_01": lambda: frames("style01_obstacle_02_03_00%02d.png", 1, 12,
                                lambda i, c: p.burst(i, c, colour=(60, 140, 230), w=90, h=90)),
    "flower": lambda: frames("flower_%d.png", 1, 29, lambda i, c: p.flower(i % 10, 10)),
}

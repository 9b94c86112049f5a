"""Generic art for the game's screens: a picture for every name in ui_names.txt and for the
frames of the animation patterns below, drawn by a painter chosen from the words of its name
(a button, a panel, an icon, a bar, a title, an effect). Each picture is written as a file and
also as a frame of one shared sheet picture, which every screen sheet that art.py does not draw
itself points to, so a name works both as a file and as a sheet frame. A name drawn by art.py
is never drawn here."""
import pathlib
import re
import zlib

import paint as p

# Animation frames of the screens: printf pattern, first and last number.
PATTERNS = [
    ("cartoon_%02d.png", 1, 8), ("story_cartoon01_%02d.png", 1, 18), ("story_cartoon02_%02d.png", 1, 3),
    ("story_cartoon03_%02d.png", 1, 9), ("story_cartoon04_%02d.png", 1, 7), ("effect01_00%02d.png", 1, 5), ("effect02_00%02d.png", 1, 6),
    ("hand_action01_00%02d.png", 1, 17), ("headeffect%d.png", 1, 14), ("lheadeffect%d.png", 1, 14),
    ("light_0000%d.png", 1, 5), ("loading01_00%02d.png", 1, 13), ("menuSlider_%d.png", 0, 10),
    ("netModelBtnFlash_%d.png", 0, 13), ("netmodelBtnStar_%d.png", 0, 17),
    ("pondlet_pay%d.png", 1, 9), ("starEffect_%03d.png", 1, 8), ("strengthen_%02d.png", 1, 14),
    ("touch_effect01_00%02d.png", 1, 19), ("tutorial01_text%02d.png", 1, 20),
    ("ui02_03_effect1_%02d.png", 1, 16), ("ui02_03_word_%02d.png", 1, 3), ("ui02_03_star_left_00%02d.png", 1, 12),
    ("ui02_03_star_middle_00%02d.png", 1, 8), ("ui02_03_star_right_00%02d.png", 1, 8),
    ("ui02_04_object01_000%02d.png", 1, 10), ("ui02_04_object02_000%02d.png", 1, 10),
    ("ui02_04_object03_00%02d.png", 1, 9), ("ui02_06_second_%02d.png", 0, 3),
    ("unmatchTitle_%05d.png", 1, 15), ("week_reward_title_%02d.png", 1, 7),
]

# Screen sheets the game loads whose frames are the generic pictures.
SHEETS = ["gaming_ui_01", "gaming_ui_02", "effect_02", "menuSlider", "register_login",
          "story_cartoon", "strengthen", "tutorial", "tutorial01", "week_reward"]
SHARED_PICTURE = "ui_generic.png"


def names(folder):
    listed = []
    for line in (pathlib.Path(folder) / "ui_names.txt").read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            listed.append(line)
    for pattern, first, last in PATTERNS:
        listed += [pattern % i for i in range(first, last + 1)]
    return listed


def _hue(name):
    h = zlib.crc32(name.encode())
    return (80 + h % 150, 80 + (h >> 8) % 150, 80 + (h >> 16) % 150)


def _frame_index(stem):
    match = re.search(r"(\d+)$", stem)
    return int(match.group(1)) if match else 0


# Buttons the screens show as a bare picture carry their word in it, as a phone's art would; the
# word is the one after "btn" in the name.
BUTTON_LABELS = {"existing": "已有账号", "change": "切换账号", "register": "注册", "login": "登录",
                 "confirm": "确定", "begin": "开始游戏", "restart": "重新开始", "retry": "再来一次",
                 "continue": "继续", "relive": "复活", "pause": "II"}


def _button_label(lower):
    words = re.split(r"[_\d]+", lower)
    if "btn" not in words:
        return ""
    after = words[len(words) - 1 - words[::-1].index("btn") + 1:]
    return next((BUTTON_LABELS[w] for w in after if w in BUTTON_LABELS), "")


def _initial(stem):
    """The first letter of the name's own word, past its screen prefix ("ui02_04_", "ui01_")."""
    words = [w for w in re.split(r"[_\d]+", stem) if w and w.lower() not in ("ui", "icon", "btn")]
    return (words[-1] if words else stem)[:1].upper()


def painter(name):
    """The painter call that draws `name`, chosen from the words of the name."""
    stem = name.rsplit(".", 1)[0]
    lower = stem.lower()
    colour = _hue(name)
    index = _frame_index(stem)
    pressed = bool(re.search(r"(_s|2|_sel|_active|_down|_p)$", lower))
    symbol = ""
    for word, mark in (("back", "<"), ("close", "X"), ("sure", "OK"), ("ok", "OK"), ("buy", "$"),
                       ("add", "+"), ("share", "f"), ("help", "?"), ("next", ">"), ("left", "<"),
                       ("right", ">"), ("start", ">")):
        if word in lower:
            symbol = mark
            break
    if re.search(r"digit|number|num_", lower):
        return lambda: p.char_atlas("0123456789:", 47, 58, colour=colour)
    # "star" but not "start": a start or restart button is a button, not a burst.
    if re.search(r"effect|light|flash|star(?!t)|glow|shine|burst|touch", lower):
        return lambda: p.burst(index % 8, 8, colour=colour, w=100, h=100)
    if re.search(r"btn|button|_bz\d|charge\d|radio|check|_ck", lower):
        label = _button_label(lower) or symbol
        return lambda: p.button(150, 64, label, colour=colour, pressed=pressed)
    if re.search(r"cartoon|help_", lower):
        return lambda: p.panel(560, 700, colour=(255, 250, 235), title=str(index))
    if re.search(r"title|text|word|tips_\d", lower):
        return lambda: p.title_text("", w=300, h=60, colour=colour)
    if re.search(r"(^|_)(bg|background)$|_bg\d?$|bg$", lower):
        if re.fullmatch(r"[a-z0-9]+_bg", lower):
            return lambda: p.panel(620, 900, colour=(255, 245, 225), edge=colour)
        return lambda: p.panel(520, 120, colour=(255, 245, 225), edge=colour, radius=18)
    if re.search(r"bar|progress|exp|slider|line", lower):
        return lambda: p.bar(300, 24, colour)
    if re.search(r"tips|msg|dialog|frame|panel|board|box|cell", lower):
        return lambda: p.panel(480, 300, colour=(255, 245, 225), edge=colour)
    if re.search(r"arrow", lower):
        return lambda: p.arrow("right")
    if re.search(r"life|heart", lower):
        # The first life picture is a life held, the others one lost; the hearts stand 70 apart.
        held = index <= 1
        return lambda: p.heart(70, 70, colour=(230, 40, 70) if held else (150, 140, 145))
    if re.search(r"clock|time_icon", lower):
        return lambda: p.clock(90, 90)
    if re.search(r"score_icon", lower):
        return lambda: p.star(90, 90)
    if re.search(r"head|icon|tool|item|coin|gift|medal|lv", lower):
        return lambda: p.badge(colour, _initial(stem), 90, 90)
    return lambda: p.badge(colour, "", 120, 80, shape="stone")

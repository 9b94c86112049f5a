"""The introductory comic's pictures: four wordless pages that tell the game's story. Page 1:
biting flowers are sown at night under the meadow and one bursts open under the little
gardener's feet; page 2: the Flower Princess sends her card and asks for the meadow to be
cleared; page 3: the gardener learns to dig by sliding, to read the digits, to flag the mines,
and the turtle helps; page 4: row after row of grass comes up the endless meadow.
Every panel is drawn at the size its place on the 640 x 960 page asks for (a panel anchored at
its top-left corner, 18 points from the page edges), from the board's own cells, flags and
flowers (paint.py), so that the comic shows the very things the game is played with."""
import math

from PIL import Image, ImageDraw

import paint as p

SKY = (150, 210, 250)
SKY_LOW = (215, 240, 250)
NIGHT = (30, 40, 90)
NIGHT_LOW = (70, 70, 130)
INK = (50, 35, 25)
SKIN = (252, 214, 178)
HAT = (236, 200, 90)
OVERALLS = (70, 110, 200)
SHIRT = (240, 120, 60)
PINK = (240, 140, 180)
GOLD = (250, 200, 40)
SOIL = (150, 105, 60)
SOIL_DARK = (110, 75, 40)

_cells = {}


def _cell(kind, size):
    """A board cell ("grass", "ground", a digit, "flag", "flower") at `size`, drawn once."""
    key = (kind, size)
    if key not in _cells:
        if kind == "grass":
            img = p.grass().resize((size, size))
        elif kind == "ground":
            img = p.ground().resize((size, size))
        elif kind == "flag":
            img = p.grass().resize((size, size))
            img.alpha_composite(p.flag().resize((size - 4, size - 2)), (2, 1))
        elif kind == "flower":
            img = p.ground().resize((size, size))
            img.alpha_composite(p.flower(4, 5).resize((size - 2, size - 2)), (1, 1))
        else:
            img = p.ground().resize((size, size))
            img.alpha_composite(p.digit(int(kind)).resize((size, size)), (0, 0))
        _cells[key] = img
    return _cells[key]


def cells(img, x, y, size, rows):
    """A piece of board: one letter a cell, g grass, o ground, 1-8 a digit, f a flag on grass,
    m a biting flower on open ground, b a mine still asleep under the grass (seen as a bulb)."""
    for r, line in enumerate(rows):
        for c, mark in enumerate(line):
            at = (int(x + c * size), int(y + r * size))
            kind = {"g": "grass", "o": "ground", "f": "flag", "m": "flower", "b": "grass"}.get(mark, mark)
            if mark == " ":
                continue
            img.alpha_composite(_cell(kind, size), at)
            if mark == "b":
                bulb(ImageDraw.Draw(img), at[0] + size / 2, at[1] + size * 0.6, size * 0.22, alpha=150)


def gradient(img, box, top, bottom):
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    for y in range(int(y0), int(y1)):
        t = (y - y0) / max(1, y1 - y0 - 1)
        d.line([(x0, y), (x1, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))


def meadow(img, horizon, sky=SKY, sky_low=SKY_LOW, hills=True):
    """Sky above `horizon`, rolling grass below it."""
    w, h = img.size
    gradient(img, (0, 0, w, horizon), sky, sky_low)
    d = ImageDraw.Draw(img)
    if hills:
        d.ellipse([-w * 0.3, horizon - h * 0.12, w * 0.6, horizon + h * 0.3], fill=p.GRASS_DARK + (255,))
        d.ellipse([w * 0.35, horizon - h * 0.08, w * 1.3, horizon + h * 0.3], fill=(70, 145, 50, 255))
    d.rectangle([0, horizon, w, h], fill=p.GRASS + (255,))
    rnd = p.seeded("meadow%d%d" % (w, h))
    for _ in range(w * h // 900):
        gx, gy = rnd.uniform(0, w), rnd.uniform(horizon + 4, h)
        d.line([(gx, gy), (gx + rnd.uniform(-3, 3), gy - rnd.uniform(4, 9))], fill=p.GRASS_DARK + (255,), width=2)


def sun(d, x, y, r, colour=(255, 215, 60)):
    for k in range(12):
        a = k * math.tau / 12
        d.line([(x + math.cos(a) * r * 1.25, y + math.sin(a) * r * 1.25),
                (x + math.cos(a) * r * 1.7, y + math.sin(a) * r * 1.7)], fill=colour + (255,), width=4)
    d.ellipse([x - r, y - r, x + r, y + r], fill=colour + (255,), outline=(230, 150, 30, 255), width=3)


def cloud(d, x, y, s, colour=(255, 255, 255, 255)):
    for dx, dy, r in ((0, 0, 1.0), (-0.9, 0.3, 0.7), (0.9, 0.3, 0.75), (0.3, 0.45, 0.7)):
        d.ellipse([x + dx * s - r * s, y + dy * s - r * s, x + dx * s + r * s, y + dy * s + r * s], fill=colour)


def bulb(d, x, y, r, alpha=255):
    """A sleeping mine: a dark bulb with a red eye, waiting under the grass."""
    d.ellipse([x - r, y - r, x + r, y + r], fill=(60, 30, 40, alpha), outline=(20, 10, 10, alpha), width=2)
    d.polygon([(x - r * 0.5, y - r * 0.8), (x, y - r * 1.7), (x + r * 0.5, y - r * 0.8)], fill=(40, 110, 30, alpha))
    d.ellipse([x - r * 0.3, y - r * 0.25, x + r * 0.3, y + r * 0.25], fill=(230, 40, 40, alpha))


def gardener(height, pose="stand", facing=1):
    """The little gardener: straw hat, orange shirt, blue overalls, a shovel in hand. `pose` is
    "stand", "cheer" (arms up), "shock" (arms out, mouth open) or "dig" (shovel down)."""
    s = height / 150
    w = int(120 * s)
    img = p.blank(w, int(height))
    d = ImageDraw.Draw(img)

    def box(x0, y0, x1, y1):
        return [x0 * s, y0 * s, x1 * s, y1 * s]

    ink = INK + (255,)
    lw = max(2, int(3 * s))
    # shovel behind the body
    if pose in ("stand", "dig"):
        top, bottom = ((88, 40), (100, 132)) if pose == "stand" else ((96, 60), (78, 140))
        d.line([(top[0] * s, top[1] * s), (bottom[0] * s, bottom[1] * s)], fill=(140, 90, 40, 255), width=max(3, int(5 * s)))
        bx, by = bottom
        d.polygon([((bx - 9) * s, (by - 6) * s), ((bx + 9) * s, (by - 6) * s), ((bx + 6) * s, (by + 10) * s),
                   ((bx - 6) * s, (by + 10) * s)], fill=(180, 185, 195, 255), outline=ink)
    # legs and boots
    d.rectangle(box(44, 112, 56, 140), fill=OVERALLS + (255,), outline=ink, width=lw)
    d.rectangle(box(64, 112, 76, 140), fill=OVERALLS + (255,), outline=ink, width=lw)
    d.ellipse(box(38, 134, 60, 148), fill=(110, 70, 40, 255), outline=ink, width=lw)
    d.ellipse(box(60, 134, 82, 148), fill=(110, 70, 40, 255), outline=ink, width=lw)
    # arms
    arms = {"stand": [((40, 72), (26, 100)), ((80, 72), (92, 96))],
            "dig": [((40, 72), (30, 100)), ((80, 72), (94, 84))],
            "cheer": [((40, 70), (18, 36)), ((80, 70), (102, 36))],
            "shock": [((40, 72), (12, 62)), ((80, 72), (108, 62))]}[pose]
    for (ax, ay), (hx, hy) in arms:
        d.line([(ax * s, ay * s), (hx * s, hy * s)], fill=SHIRT + (255,), width=max(4, int(10 * s)))
        d.ellipse(box(hx - 6, hy - 6, hx + 6, hy + 6), fill=SKIN + (255,), outline=ink, width=max(1, lw - 1))
    # body: shirt, overalls with straps
    d.rounded_rectangle(box(38, 66, 82, 118), radius=10 * s, fill=SHIRT + (255,), outline=ink, width=lw)
    d.rounded_rectangle(box(42, 86, 78, 120), radius=6 * s, fill=OVERALLS + (255,), outline=ink, width=lw)
    d.line([(46 * s, 88 * s), (44 * s, 68 * s)], fill=OVERALLS + (255,), width=max(2, int(4 * s)))
    d.line([(74 * s, 88 * s), (76 * s, 68 * s)], fill=OVERALLS + (255,), width=max(2, int(4 * s)))
    d.ellipse(box(56, 96, 64, 104), fill=GOLD + (255,))
    # head
    d.ellipse(box(32, 22, 88, 72), fill=SKIN + (255,), outline=ink, width=lw)
    ex = 6 * facing
    d.ellipse(box(48 + ex, 40, 54 + ex, 48), fill=ink)
    d.ellipse(box(66 + ex, 40, 72 + ex, 48), fill=ink)
    d.ellipse(box(40, 50, 48, 56), fill=(250, 160, 150, 255))
    d.ellipse(box(72, 50, 80, 56), fill=(250, 160, 150, 255))
    if pose == "shock":
        d.ellipse(box(55 + ex, 54, 65 + ex, 66), fill=(120, 30, 30, 255), outline=ink)
    else:
        d.arc(box(50 + ex, 48, 70 + ex, 62), 20, 160, fill=ink, width=lw)
    # straw hat
    d.ellipse(box(20, 20, 100, 36), fill=HAT + (255,), outline=ink, width=lw)
    d.pieslice(box(36, 2, 84, 46), 180, 360, fill=HAT + (255,), outline=ink, width=lw)
    d.rectangle(box(37, 18, 83, 23), fill=(210, 50, 40, 255))
    if facing < 0:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    return img


def princess(height, pose="stand"):
    """The Flower Princess: golden crown, pink gown, a red flower in her hair."""
    s = height / 150
    img = p.blank(int(110 * s), int(height))
    d = ImageDraw.Draw(img)
    ink = INK + (255,)
    lw = max(2, int(3 * s))

    def box(x0, y0, x1, y1):
        return [x0 * s, y0 * s, x1 * s, y1 * s]

    d.polygon([(55 * s, 62 * s), (98 * s, 146 * s), (12 * s, 146 * s)], fill=PINK + (255,), outline=ink)
    d.line([(30 * s, 120 * s), (80 * s, 120 * s)], fill=(255, 230, 240, 255), width=max(2, int(4 * s)))
    arms = [((42, 76), (24, 104)), ((68, 76), (86, 104))] if pose == "stand" else [((42, 76), (20, 48)), ((68, 76), (90, 48))]
    for (ax, ay), (hx, hy) in arms:
        d.line([(ax * s, ay * s), (hx * s, hy * s)], fill=PINK + (255,), width=max(3, int(8 * s)))
        d.ellipse(box(hx - 5, hy - 5, hx + 5, hy + 5), fill=SKIN + (255,), outline=ink, width=1)
    # hair behind the face
    d.ellipse(box(24, 16, 86, 86), fill=(250, 210, 90, 255), outline=ink, width=lw)
    d.ellipse(box(32, 24, 78, 72), fill=SKIN + (255,), outline=ink, width=lw)
    d.ellipse(box(44, 42, 50, 50), fill=ink)
    d.ellipse(box(60, 42, 66, 50), fill=ink)
    d.arc(box(46, 50, 64, 62), 20, 160, fill=ink, width=lw)
    d.ellipse(box(36, 52, 44, 58), fill=(250, 150, 160, 255))
    d.ellipse(box(66, 52, 74, 58), fill=(250, 150, 160, 255))
    d.polygon([(36 * s, 26 * s), (40 * s, 6 * s), (48 * s, 18 * s), (55 * s, 2 * s), (62 * s, 18 * s),
               (70 * s, 6 * s), (74 * s, 26 * s)], fill=GOLD + (255,), outline=ink)
    for k in range(5):
        a = k * math.tau / 5
        d.ellipse(box(80 + math.cos(a) * 6 - 5, 30 + math.sin(a) * 6 - 5, 80 + math.cos(a) * 6 + 5,
                      30 + math.sin(a) * 6 + 5), fill=(230, 40, 60, 255))
    d.ellipse(box(76, 26, 84, 34), fill=GOLD + (255,))
    return img


def turtle_helper(size):
    return p.turtle().resize((size, int(size * 0.9)))


def put(img, picture, x, y):
    img.alpha_composite(picture, (int(x), int(y)))


def framed(w, h, draw, colour=(255, 255, 255)):
    """A comic panel: `draw(img)` paints the scene, clipped to a rounded box with an inked edge."""
    scene = Image.new("RGBA", (w, h), colour + (255,))
    draw(scene)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=12, fill=255)
    img = p.blank(w, h)
    img.paste(scene, (0, 0), mask)
    ImageDraw.Draw(img).rounded_rectangle([1, 1, w - 2, h - 2], radius=12, outline=INK + (255,), width=5)
    return img


def bubble(w, h, tail=None, thought=False):
    """A white speech bubble (a thought bubble with `thought`); `tail` is where it points."""
    img = p.blank(w, h)
    d = ImageDraw.Draw(img)
    ink = INK + (255,)
    body = [4, 4, w - 5, h - 5 - (18 if tail else 0)]
    if tail and not thought:
        tx, ty = tail
        cx = (body[0] + body[2]) / 2
        d.polygon([(cx - 18, body[3] - 10), (cx + 18, body[3] - 10), (tx, ty)], fill=(255, 255, 255, 255), outline=ink)
    d.ellipse(body, fill=(255, 255, 255, 255), outline=ink, width=4)
    if tail and not thought:
        cx = (body[0] + body[2]) / 2
        d.line([(cx - 15, body[3] - 4), (cx + 15, body[3] - 4)], fill=(255, 255, 255, 255), width=8)
    if tail and thought:
        tx, ty = tail
        for k, r in ((0.35, 8), (0.7, 5)):
            x = (body[0] + body[2]) / 2 + (tx - (body[0] + body[2]) / 2) * k
            y = body[3] + (ty - body[3]) * k
            d.ellipse([x - r, y - r, x + r, y + r], fill=(255, 255, 255, 255), outline=ink, width=3)
    return img


def mark(text, size, colour=(255, 220, 60)):
    """A bold sign ("!", "?") in a jagged burst, the comic's way to shout without words."""
    img = p.blank(size, size)
    d = ImageDraw.Draw(img)
    c = size / 2
    points = []
    for k in range(16):
        r = c - 2 if k % 2 == 0 else c * 0.68
        a = k * math.tau / 16
        points.append((c + math.cos(a) * r, c + math.sin(a) * r))
    d.polygon(points, fill=colour + (255,), outline=INK + (255,))
    p.centred_text(d, (0, 0, size, size), text, int(size * 0.55), (200, 30, 30, 255), stroke=2,
                   stroke_fill=(255, 255, 255))
    return img


def arrow_to(d, a, b, colour=(255, 240, 90), width=6):
    d.line([a, b], fill=colour + (255,), width=width)
    ang = math.atan2(b[1] - a[1], b[0] - a[0])
    head = width * 2.6
    d.polygon([b, (b[0] - math.cos(ang - 0.5) * head, b[1] - math.sin(ang - 0.5) * head),
               (b[0] - math.cos(ang + 0.5) * head, b[1] - math.sin(ang + 0.5) * head)],
              fill=colour + (255,), outline=INK + (255,))


# --- page 1: the mines come to the meadow --------------------------------------------------

def _p1_meadow(img):
    meadow(img, 190)
    d = ImageDraw.Draw(img)
    sun(d, 235, 55, 26)
    cloud(d, 70, 60, 22)
    # the gardener's cottage
    d.rectangle([40, 150, 120, 215], fill=(250, 235, 200, 255), outline=INK + (255,), width=3)
    d.polygon([(30, 152), (80, 110), (130, 152)], fill=(200, 70, 50, 255), outline=INK + (255,))
    d.rectangle([70, 180, 90, 215], fill=(140, 90, 40, 255), outline=INK + (255,), width=2)
    for fx in range(150, 290, 28):
        put(img, _daisy(22), fx, 220 + (fx % 3) * 12)
    put(img, gardener(110), 170, 150)


def _daisy(size, colour=(255, 255, 255)):
    img = p.blank(size, size)
    d = ImageDraw.Draw(img)
    c = size / 2
    for k in range(6):
        a = k * math.tau / 6
        d.ellipse([c + math.cos(a) * c * 0.45 - c * 0.3, c + math.sin(a) * c * 0.45 - c * 0.3,
                   c + math.cos(a) * c * 0.45 + c * 0.3, c + math.sin(a) * c * 0.45 + c * 0.3], fill=colour + (255,))
    d.ellipse([c - c * 0.3, c - c * 0.3, c + c * 0.3, c + c * 0.3], fill=GOLD + (255,))
    return img


def _p1_night(img):
    w, h = img.size
    meadow(img, 70, NIGHT, NIGHT_LOW, hills=False)
    d = ImageDraw.Draw(img)
    d.ellipse([20, 12, 50, 42], fill=(250, 245, 200, 255))
    d.ellipse([30, 8, 58, 38], fill=NIGHT + (255,))
    rnd = p.seeded("stars")
    for _ in range(14):
        x, y = rnd.uniform(70, w - 10), rnd.uniform(6, 60)
        d.ellipse([x - 1.5, y - 1.5, x + 1.5, y + 1.5], fill=(255, 255, 220, 255))
    # a dark cloud sows the mines
    cloud(d, 180, 26, 20, (60, 50, 70, 255))
    d.ellipse([168, 22, 176, 30], fill=(230, 40, 40, 255))
    d.ellipse([186, 22, 194, 30], fill=(230, 40, 40, 255))
    for k, (x, y) in enumerate(((150, 58), (175, 72), (205, 62), (230, 80))):
        bulb(d, x, y, 6)
    d.rectangle([0, 86, w, h], fill=(40, 90, 30, 255))


def _p1_underground(img):
    w, h = img.size
    img.paste((160, 205, 240, 255), (0, 0, w, 40))
    cells(img, -10, 40, 34, ["gggggggggg"])
    d = ImageDraw.Draw(img)
    d.rectangle([0, 74, w, h], fill=SOIL + (255,))
    rnd = p.seeded("soil")
    for _ in range(40):
        x, y = rnd.uniform(0, w), rnd.uniform(80, h)
        d.ellipse([x - 2, y - 2, x + 2, y + 2], fill=SOIL_DARK + (255,))
    for x, y in ((45, 112), (130, 140), (215, 105), (250, 150)):
        d.line([(x, y - 12), (x + 4, 74)], fill=(60, 120, 40, 255), width=2)
        bulb(d, x, y, 13)


def _p1_burst(frame):
    """Frames 07-12: grass, the grass bulges, a crack, the burst, smoke, the biting flower."""

    def draw(img):
        w, h = img.size
        meadow(img, 70, hills=True)
        cells(img, 20, 110, 52, ["ggggg", "ggggg"])
        d = ImageDraw.Draw(img)
        cx, cy = 20 + 52 * 2.5, 110 + 52 * 0.5
        if frame == 1:
            d.ellipse([cx - 24, cy - 10, cx + 24, cy + 14], fill=(120, 200, 80, 255), outline=p.GRASS_DARK + (255,), width=3)
        if frame == 2:
            img.alpha_composite(_cell("ground", 52), (int(cx - 26), int(cy - 26)))
            bulb(d, cx, cy + 6, 14)
            put(img, mark("!", 50), cx + 30, cy - 70)
        if frame == 3:
            put(img, p.burst(2, 4, w=200, h=200), cx - 100, cy - 100)
            put(img, p.burst(1, 4, colour=(255, 230, 90), w=150, h=150), cx - 75, cy - 75)
        if frame == 4:
            img.alpha_composite(_cell("ground", 52), (int(cx - 26), int(cy - 26)))
            for k, (dx, dy, r) in enumerate(((-30, -30, 26), (20, -50, 30), (0, -80, 22), (40, -10, 20))):
                d.ellipse([cx + dx - r, cy + dy - r, cx + dx + r, cy + dy + r], fill=(200, 200, 200, 200))
        if frame == 5:
            img.alpha_composite(_cell("ground", 52), (int(cx - 26), int(cy - 26)))
            put(img, p.flower(4, 5, w=110, h=120), cx - 55, cy - 100)
        if frame >= 1:
            put(img, gardener(120, "shock" if frame >= 2 else "stand", facing=-1), 180 if frame < 3 else 205, 100)
        else:
            put(img, gardener(120, "stand", facing=1), 30, 90)

    return draw


def _p1_shock(img):
    w, h = img.size
    gradient(img, (0, 0, w, h), (255, 235, 150), (255, 190, 120))
    d = ImageDraw.Draw(img)
    for k in range(18):
        a = k * math.tau / 18
        d.line([(w / 2, h / 2), (w / 2 + math.cos(a) * w, h / 2 + math.sin(a) * w)], fill=(255, 250, 220, 255), width=6)
    big = gardener(300, "shock").crop((0, 0, 240, 170))
    put(img, big, (w - 240) / 2, h - 170)
    put(img, mark("!", 64), 10, 12)
    put(img, mark("!", 50, (255, 150, 60)), w - 62, 30)


def _p1_field(img):
    meadow(img, 60)
    cells(img, 8, 80, 45, ["gbggbg", "ggbggg", "bgggbg", "ggbgggg", "gggbgg"])


def _p1_home(img):
    w, h = img.size
    gradient(img, (0, 0, w, h), (250, 225, 180), (235, 195, 150))
    d = ImageDraw.Draw(img)
    # a window onto the meadow
    d.rectangle([150, 20, 280, 120], fill=SKY + (255,), outline=(140, 90, 40, 255), width=6)
    d.rectangle([156, 85, 274, 114], fill=p.GRASS + (255,))
    d.line([(215, 20), (215, 120)], fill=(140, 90, 40, 255), width=4)
    d.rectangle([0, h - 50, w, h], fill=(170, 120, 70, 255))


def _p1_gardener_in_room():
    # He stands at the window, looking out at the meadow; his thought bubble comes below.
    img = p.blank(300, 290)
    put(img, gardener(210, "stand", facing=1), 118, 10)
    return img


def _p1_thought():
    img = bubble(230, 100)
    put(img, p.flag(46, 54), 40, 16)
    put(img, _shovel(50), 100, 14)
    put(img, _daisy(40, (240, 60, 80)), 162, 26)
    return img


def _shovel(size):
    img = p.blank(size, size)
    d = ImageDraw.Draw(img)
    d.line([(size * 0.75, size * 0.05), (size * 0.4, size * 0.6)], fill=(140, 90, 40, 255), width=max(3, size // 10))
    d.polygon([(size * 0.22, size * 0.5), (size * 0.55, size * 0.68), (size * 0.3, size * 0.98), (size * 0.08, size * 0.78)],
              fill=(180, 185, 195, 255), outline=INK + (255,))
    return img


def _dots(w, h):
    img = p.blank(w, h)
    d = ImageDraw.Draw(img)
    for k, r in enumerate((6, 9, 12)):
        x = 10 + k * 20
        d.ellipse([x - r / 2, h - 8 - r - k * 8, x + r, h - 8 - k * 8], fill=(255, 255, 255, 255), outline=INK + (255,), width=2)
    return img


def page1():
    burst = [framed(300, 250, _p1_burst(k)) for k in range(6)]
    frames = {1: framed(300, 300, _p1_meadow), 2: framed(286, 100, _p1_night),
              3: framed(286, 180, _p1_underground), 4: framed(300, 290, _p1_home),
              5: _p1_gardener_in_room(), 6: framed(286, 290, _p1_field),
              13: framed(262, 240, _p1_shock), 14: _p1_thought(), 15: mark("?", 52),
              16: mark("!", 52), 17: mark("!", 56, (255, 150, 60)), 18: _dots(70, 50)}
    for k, image in enumerate(burst):
        frames[7 + k] = image
    return frames


# --- page 2: the Flower Princess asks for help ---------------------------------------------

def _p2_background():
    img = Image.new("RGBA", (640, 960))
    meadow(img, 700, (255, 225, 170), (255, 245, 220))
    d = ImageDraw.Draw(img)
    for k in range(24):
        a = k * math.tau / 24
        d.polygon([(320, 480), (320 + math.cos(a) * 900, 480 + math.sin(a) * 900),
                   (320 + math.cos(a + 0.12) * 900, 480 + math.sin(a + 0.12) * 900)], fill=(255, 240, 200, 120))
    d.rectangle([0, 700, 640, 960], fill=p.GRASS + (255,))
    cells(img, 20, 790, 60, ["gggggggggg", "gggggggggg"])
    for x in (60, 180, 460, 580):
        put(img, _daisy(36), x, 730)
    return img


def _card(front):
    w, h = 300, 420
    img = p.blank(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([2, 2, w - 3, h - 3], radius=24, fill=(255, 250, 240, 255) if front else (80, 160, 80, 255),
                        outline=GOLD + (255,), width=8)
    if front:
        d.rounded_rectangle([22, 22, w - 23, h - 23], radius=16, fill=(255, 225, 235, 255), outline=(220, 160, 60, 255), width=3)
        put(img, princess(300, "wave"), (w - 220) / 2, 60)
        for x, y in ((40, 40), (w - 80, 40), (40, h - 80), (w - 80, h - 80)):
            put(img, _daisy(40, (240, 80, 120)), x, y)
    else:
        for r in range(6):
            for c in range(4):
                x, y = 40 + c * 60, 50 + r * 56
                d.polygon([(x + 30, y), (x + 55, y + 28), (x + 30, y + 56), (x + 5, y + 28)],
                          outline=(120, 200, 110, 255), width=3)
        put(img, _daisy(120, (250, 90, 120)), (w - 120) / 2, (h - 120) / 2)
    return img


def _p2_plea():
    img = bubble(580, 130)
    d = ImageDraw.Draw(img)
    put(img, _cell("grass", 56), 90, 34)
    bulb(d, 118, 70, 12)
    arrow_to(d, (160, 62), (215, 62))
    put(img, _cell("flag", 56), 240, 34)
    arrow_to(d, (310, 62), (365, 62))
    put(img, p.flower(4, 5, w=60, h=66), 390, 28)
    put(img, p.heart(44, 44), 470, 40)
    return img


def page2():
    # Panel 01 is the page's spare: the princess herself, as on the card.
    return {1: princess(190, "wave"), 2: gardener(190, "cheer"), 3: _p2_plea()}


# --- page 3: learning to dig ---------------------------------------------------------------

def _p3_slide(img):
    img.paste(p.GRASS_DARK + (255,), (0, 0) + img.size)
    cells(img, 10, 20, 56, ["ooooog", "gggggg", "gggggg", "gggggg", "gggggg"])
    d = ImageDraw.Draw(img)
    arrow_to(d, (30, 48), (270, 48), width=8)
    put(img, p.hand(8, 17), 220, 50)
    put(img, gardener(120, "dig"), 40, 140)


def _p3_digits(img):
    img.paste(p.GRASS_DARK + (255,), (0, 0) + img.size)
    cells(img, 8, 20, 54, ["ooooo", "11211", "gbggb", "ggggg", "ggggg"])
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([8 + 54 * 2 - 2, 20 + 54 - 2, 8 + 54 * 3 + 2, 20 + 108 + 2], radius=6, outline=(255, 240, 90, 255), width=4)


def _p3_tap(frame):
    """Frames 03-05 of the magnifier: the finger comes down on the cell and a flag stands up."""
    size = 150
    img = p.blank(size, size)
    inner = Image.new("RGBA", (size, size), p.GRASS_DARK + (255,))
    cells(inner, 3, 3, 72, ["1g", "og"])
    if frame >= 1:
        inner.alpha_composite(_cell("flag", 72), (75, 3))
    put(inner, p.hand(8 if frame == 1 else 0, 17, w=60, h=74), 90, 40 if frame == 0 else 30)
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).ellipse([2, 2, size - 3, size - 3], fill=255)
    img.paste(inner, (0, 0), mask)
    ImageDraw.Draw(img).ellipse([2, 2, size - 3, size - 3], outline=INK + (255,), width=6)
    if frame == 2:
        put(img, p.star(40, 40), size - 44, 0)
    return img


def _p3_flags(img):
    img.paste(p.GRASS_DARK + (255,), (0, 0) + img.size)
    # three flags round a 3: every mine next to the digit is marked
    cells(img, 16, 16, 76, ["fof", "o3o", "oof"])
    put(img, p.star(40, 40), 186, 100)


def _p3_turtle(img):
    img.paste(p.GRASS_DARK + (255,), (0, 0) + img.size)
    cells(img, 6, 10, 64, ["gggggg", "oooggg", "ggfggg", "gggggg"])
    d = ImageDraw.Draw(img)
    put(img, turtle_helper(70), 190, 72)
    arrow_to(d, (150, 110), (320, 110), width=5)
    put(img, gardener(110, "cheer"), 20, 140)


def _p3_row_done(img):
    w, h = img.size
    img.paste(p.GRASS_DARK + (255,), (0, 0) + img.size)
    cells(img, 14, 40, 64, ["ggggggggg", "1m212m1oo", "ggggggggg", "ggggggggg"])
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([10, 100, w - 10, 172], radius=10, outline=(255, 240, 90, 255), width=6)
    for x in (80, 300, 520):
        arrow_to(d, (x, 30), (x, 4), colour=(255, 255, 255), width=6)
    put(img, gardener(110, "cheer"), w - 130, h - 116)


def _p3_stars():
    img = p.blank(250, 80)
    for k in range(4):
        put(img, p.star(56, 56, angle=k * 0.3), 6 + k * 60, 10 + (k % 2) * 14)
    return img


def page3():
    return {1: framed(300, 280, _p3_slide), 2: framed(286, 280, _p3_digits),
            3: _p3_tap(0), 4: _p3_tap(1), 5: _p3_tap(2),
            6: framed(260, 260, _p3_flags), 7: framed(332, 260, _p3_turtle),
            8: framed(604, 300, _p3_row_done), 9: _p3_stars()}


# --- page 4: the endless meadow ------------------------------------------------------------

def _p4_background():
    """The meadow seen from the gardener's side: a grid of grass cells running to the horizon,
    a flag and a flower here and there on the rows already cleared near the front."""
    w, h = 640, 560
    img = Image.new("RGBA", (w, h))
    horizon = 120
    meadow(img, horizon)
    d = ImageDraw.Draw(img)
    sun(d, 540, 60, 34)
    vx, vy = w / 2, horizon - 260  # the vanishing point, high above the horizon
    columns = 9

    def at(u, v):
        """A point of the field: u across (0..1 at the front edge), v the row line's height."""
        x_front = -160 + u * (w + 320)
        return (vx + (x_front - vx) * (v - vy) / (h - vy), v)

    rows, v = [], float(horizon + 8)
    step = 14.0
    while v < h:
        rows.append(v)
        v += step
        step *= 1.22
    rows.append(float(h))
    for r in range(len(rows) - 1):
        for c in range(columns):
            light = (r + c) % 2 == 0
            fill = (96, 182, 66) if light else (78, 160, 54)
            if r >= len(rows) - 3 and (c * 7 + r) % 3 == 0:
                fill = p.GROUND if light else (200, 166, 116)
            quad = [at(c / columns, rows[r]), at((c + 1) / columns, rows[r]),
                    at((c + 1) / columns, rows[r + 1]), at(c / columns, rows[r + 1])]
            d.polygon(quad, fill=fill + (255,), outline=p.GRASS_DARK + (255,))
    put(img, p.flag(50, 58), 200, 440)
    put(img, p.flower(4, 5, w=70, h=76), 470, 420)
    put(img, p.flag(36, 42), 380, 330)
    return img


def _p4_princess(img):
    w, h = img.size
    gradient(img, (0, 0, w, h), (255, 225, 235), (255, 245, 250))
    put(img, princess(96, "wave").crop((0, 0, 71, 96)), 20, 6)
    put(img, p.heart(40, 40), 120, 30)
    put(img, p.heart(30, 30), 170, 50)
    put(img, p.heart(36, 36), 210, 20)


def _p4_team(img):
    """The gardener and the turtle set off together, flags in hand."""
    meadow(img, 40, hills=False)
    cells(img, 0, 44, 36, ["gggggggggggggggggg"] * 2)
    put(img, gardener(84, "stand"), 40, 14)
    put(img, turtle_helper(54), 120, 44)
    put(img, p.flag(40, 46), 190, 40)
    put(img, p.flag(40, 46), 230, 46)


def _p4_sunrise(img):
    w, h = img.size
    gradient(img, (0, 0, w, h), (255, 190, 120), (255, 235, 180))
    d = ImageDraw.Draw(img)
    sun(d, w / 2, 150, 50)
    d.rectangle([0, 150, w, h], fill=p.GRASS + (255,))
    put(img, princess(140, "wave"), 20, 70)
    for x in range(150, w, 45):
        put(img, _daisy(30, (240, 70, 110)), x, 180)


def _p4_row(img):
    img.paste(p.GRASS_DARK + (255,), (0, 0) + img.size)
    cells(img, 6, 6, 56, ["gggggggggggg", "gggggggggggg"])
    d = ImageDraw.Draw(img)
    for x in (80, 300, 520):
        arrow_to(d, (x, 112), (x, 20), colour=(255, 255, 255), width=7)


def _p4_finale(img):
    w, h = img.size
    img.paste(p.GRASS_DARK + (255,), (0, 0) + img.size)
    cells(img, 8, 6, 62, ["o1f1oom1o", "o111oo1o1", "ggggggggg", "ggggggggg"])
    d = ImageDraw.Draw(img)
    for x in (40, 560):
        arrow_to(d, (x, h - 10), (x, 20), colour=(255, 255, 255), width=8)
    put(img, gardener(150, "dig"), 240, 100)
    put(img, turtle_helper(70), 400, 170)


def page4():
    return {1: framed(290, 105, _p4_princess), 2: framed(290, 105, _p4_team),
            3: framed(604, 125, _p4_row), 4: framed(300, 230, _p4_sunrise),
            5: p.heart(60, 60), 6: gardener(240, "cheer"), 7: framed(604, 270, _p4_finale)}


def sheet_frames():
    """The frames of "story_cartoon.plist": (name, painter) for every panel of every page."""
    out = []
    for page, draw in ((1, page1), (2, page2), (3, page3), (4, page4)):
        cache = {}

        def get(number, draw=draw, cache=cache):
            if not cache:
                cache.update(draw())
            return cache[number]

        numbers = {1: range(1, 19), 2: range(1, 4), 3: range(1, 10), 4: range(1, 8)}[page]
        for number in numbers:
            out.append(("story_cartoon%02d_%02d.png" % (page, number), lambda n=number, get=get: get(n)))
    return out


def pictures():
    """The comic's own files: the backgrounds of pages 2 and 4 and the princess's card."""
    return {"story_cartoon_bg_01.png": _p4_background, "story_cartoon_bg_02.png": _p2_background,
            "story_cartoon_princessbk.png": lambda: _card(False),
            "story_cartoon_princessfr.png": lambda: _card(True)}

"""Painters of the generated art: each returns a Pillow RGBA picture. Simple, flat and clear:
a player must tell grass from ground, digits apart, a flag from a mine, a prop from a cell."""
import math
import random

from PIL import Image, ImageDraw, ImageFont

LATIN_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

GRASS = (86, 170, 60)
GRASS_DARK = (52, 120, 38)
GROUND = (214, 180, 128)
GROUND_DARK = (170, 132, 84)
# The classic digit colours, each far from its neighbours.
DIGIT_COLOURS = {1: (30, 80, 220), 2: (30, 140, 40), 3: (210, 40, 40), 4: (40, 30, 140),
                 5: (140, 30, 30), 6: (20, 140, 150), 7: (20, 20, 20), 8: (110, 110, 110)}

_fonts = {}


def font(size, cjk=False):
    key = (size, cjk)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(CJK if cjk else LATIN_BOLD, size, index=0)
    return _fonts[key]


def needs_cjk(text):
    return any(ord(c) > 0x7f for c in text)


def blank(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def centred_text(draw, box, text, size, fill, stroke=0, stroke_fill=(0, 0, 0)):
    x0, y0, x1, y1 = box
    face = font(size, needs_cjk(text))
    draw.text(((x0 + x1) / 2, (y0 + y1) / 2), text, font=face, fill=fill, anchor="mm",
              stroke_width=stroke, stroke_fill=stroke_fill)


def seeded(name):
    return random.Random(sum(ord(c) * (i + 1) for i, c in enumerate(name)))


# --- cells ---------------------------------------------------------------------------------

def grass(w=90, h=90, name="grass"):
    img = Image.new("RGBA", (w, h), GRASS + (255,))
    d = ImageDraw.Draw(img)
    rnd = seeded(name)
    for _ in range(26):
        x = rnd.randint(4, w - 5)
        y = rnd.randint(10, h - 3)
        d.line([(x, y), (x + rnd.randint(-4, 4), y - rnd.randint(6, 12))], fill=GRASS_DARK + (255,), width=2)
    d.rectangle([0, 0, w - 1, h - 1], outline=GRASS_DARK + (255,), width=2)
    return img


def ground(w=90, h=90, name="ground"):
    img = Image.new("RGBA", (w, h), GROUND + (255,))
    d = ImageDraw.Draw(img)
    rnd = seeded(name)
    for _ in range(7):
        x = rnd.randint(6, w - 10)
        y = rnd.randint(6, h - 10)
        r = rnd.randint(2, 4)
        d.ellipse([x, y, x + r * 2, y + r], fill=GROUND_DARK + (255,))
    d.rectangle([0, 0, w - 1, h - 1], outline=GROUND_DARK + (255,), width=2)
    return img


def digit(n, flash=False):
    img = ground(name="digit")
    d = ImageDraw.Draw(img)
    if flash:
        d.rectangle([3, 3, 86, 86], fill=(255, 240, 150, 255))
    centred_text(d, (0, 0, 90, 90), str(n), 58, DIGIT_COLOURS[n] + (255,), stroke=2,
                 stroke_fill=(255, 255, 255))
    return img


def dust(frame, frames=4):
    """Grass torn up: tufts flying outward and fading."""
    img = blank(90, 90)
    d = ImageDraw.Draw(img)
    t = frame / frames
    alpha = int(255 * (1 - t * 0.8))
    rnd = seeded("dust")
    for i in range(10):
        angle = i * math.tau / 10 + rnd.random() * 0.3
        r = 10 + 34 * t
        x = 45 + math.cos(angle) * r
        y = 45 + math.sin(angle) * r
        d.ellipse([x - 6, y - 4, x + 6, y + 4], fill=GRASS_DARK + (alpha,))
    return img


def flag(w=60, h=70):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle([w // 2 - 14, 6, w // 2 - 10, h - 4], fill=(90, 60, 30, 255))
    d.polygon([(w // 2 - 10, 6), (w - 4, 20), (w // 2 - 10, 36)], fill=(230, 30, 30, 255),
              outline=(120, 0, 0, 255))
    d.ellipse([w // 2 - 24, h - 12, w // 2 + 4, h - 2], fill=(60, 40, 20, 160))
    return img


def flower(frame=0, frames=1, w=100, h=110, wilt=False):
    """The mine: a red biting flower on a stalk, its petals opening with the frame."""
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    t = frame / max(1, frames - 1) if frames > 1 else 1
    sway = math.sin(frame * 0.6) * 4
    cx, cy = w / 2 + sway, h * 0.42
    d.line([(w / 2, h - 6), (cx, cy)], fill=(40, 110, 30, 255), width=6)
    d.ellipse([w / 2 - 22, h - 30, w / 2 - 2, h - 18], fill=(60, 150, 40, 255))
    d.ellipse([w / 2 + 2, h - 34, w / 2 + 24, h - 22], fill=(60, 150, 40, 255))
    petal = 18 + 14 * t
    colour = (120, 60, 90, 255) if wilt else (220, 30, 50, 255)
    for k in range(6):
        a = k * math.tau / 6 + frame * 0.1
        px, py = cx + math.cos(a) * petal, cy + math.sin(a) * petal
        d.ellipse([px - 13, py - 13, px + 13, py + 13], fill=colour, outline=(110, 0, 20, 255))
    d.ellipse([cx - 14, cy - 14, cx + 14, cy + 14], fill=(40, 20, 20, 255))
    # teeth
    for k in range(5):
        x = cx - 10 + k * 5
        d.polygon([(x, cy - 3), (x + 2.5, cy + 4), (x + 5, cy - 3)], fill=(255, 255, 255, 255))
    return img


def mushroom(frame=0, frames=1, mood="happy", w=100, h=110):
    """The creature that judges a sign: a mushroom that hops (right) or slumps (wrong)."""
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    t = frame / max(1, frames - 1) if frames > 1 else 0
    hop = abs(math.sin(t * math.pi * 2)) * 14 if mood == "happy" else t * 10
    base = h - 8 - (hop if mood == "happy" else 0)
    cap = (230, 60, 40, 255) if mood == "happy" else (150, 80, 160, 255)
    d.rectangle([w / 2 - 14, base - 34, w / 2 + 14, base], fill=(250, 235, 200, 255),
                outline=(150, 120, 80, 255))
    top = base - 34 + (hop if mood != "happy" else 0) * 0.3
    d.pieslice([w / 2 - 40, top - 40, w / 2 + 40, top + 30], 180, 360, fill=cap,
               outline=(100, 20, 20, 255))
    for dx in (-22, 0, 20):
        d.ellipse([w / 2 + dx - 6, top - 22, w / 2 + dx + 6, top - 10], fill=(255, 255, 255, 255))
    eye_y = base - 22
    d.ellipse([w / 2 - 9, eye_y - 4, w / 2 - 3, eye_y + 4], fill=(0, 0, 0, 255))
    d.ellipse([w / 2 + 3, eye_y - 4, w / 2 + 9, eye_y + 4], fill=(0, 0, 0, 255))
    if mood == "happy":
        d.arc([w / 2 - 7, eye_y, w / 2 + 7, eye_y + 10], 0, 180, fill=(0, 0, 0, 255), width=2)
    else:
        d.arc([w / 2 - 7, eye_y + 6, w / 2 + 7, eye_y + 14], 180, 360, fill=(0, 0, 0, 255), width=2)
    return img


# --- props, items, effects -----------------------------------------------------------------

def badge(colour, glyph, w=90, h=90, shape="round", glyph_colour=(255, 255, 255)):
    """A prop or item icon: a coloured shape with a symbol, on transparent ground."""
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    box = [6, 6, w - 7, h - 7]
    edge = tuple(max(0, c - 70) for c in colour) + (255,)
    if shape == "round":
        d.ellipse(box, fill=colour + (255,), outline=edge, width=4)
    elif shape == "stone":
        d.rounded_rectangle(box, radius=14, fill=colour + (255,), outline=edge, width=4)
    elif shape == "drop":
        d.ellipse([14, 30, w - 15, h - 7], fill=colour + (255,), outline=edge, width=3)
        d.polygon([(w / 2, 6), (18, 48), (w - 19, 48)], fill=colour + (255,))
    elif shape == "shell":
        d.ellipse([8, 20, w - 9, h - 12], fill=colour + (255,), outline=edge, width=4)
        d.ellipse([w / 2 - 10, 8, w / 2 + 10, 28], fill=(120, 190, 90, 255))
    elif shape == "diamond":
        d.polygon([(w / 2, 6), (w - 7, h / 2), (w / 2, h - 7), (6, h / 2)], fill=colour + (255,),
                  outline=edge)
    centred_text(d, (0, 0, w, h), glyph, int(min(w, h) * 0.42), glyph_colour + (255,), stroke=2,
                 stroke_fill=edge[:3])
    return img


def heart(w=70, h=70, colour=(230, 40, 70)):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    fill = colour + (255,)
    d.ellipse([6, 8, w / 2 + 2, h / 2 + 6], fill=fill)
    d.ellipse([w / 2 - 2, 8, w - 6, h / 2 + 6], fill=fill)
    d.polygon([(8, h / 2), (w - 8, h / 2), (w / 2, h - 6)], fill=fill)
    return img


def star(w=70, h=70, colour=(255, 210, 40), angle=0.0, scale=1.0, alpha=255):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    points = []
    for k in range(10):
        r = (w / 2 - 4) * scale * (1 if k % 2 == 0 else 0.45)
        a = -math.pi / 2 + k * math.pi / 5 + angle
        points.append((w / 2 + math.cos(a) * r, h / 2 + math.sin(a) * r))
    d.polygon(points, fill=colour + (alpha,), outline=(170, 110, 0, alpha))
    return img


def clock(w=70, h=70):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse([5, 5, w - 6, h - 6], fill=(250, 250, 240, 255), outline=(40, 110, 200, 255), width=5)
    d.line([(w / 2, h / 2), (w / 2, 16)], fill=(20, 20, 20, 255), width=4)
    d.line([(w / 2, h / 2), (w - 20, h / 2)], fill=(20, 20, 20, 255), width=4)
    return img


def arrow(direction, w=60, h=60):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    shapes = {"up": [(w / 2, 6), (w - 8, h - 10), (8, h - 10)],
              "down": [(w / 2, h - 6), (w - 8, 10), (8, 10)],
              "left": [(6, h / 2), (w - 10, 8), (w - 10, h - 8)],
              "right": [(w - 6, h / 2), (10, 8), (10, h - 8)]}
    d.polygon(shapes[direction], fill=(255, 220, 60, 255), outline=(150, 90, 0, 255))
    return img


def burst(frame, frames, colour=(255, 150, 30), w=120, h=120):
    """An expanding ring that fades: explosions and splashes."""
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    t = (frame + 1) / frames
    r = 10 + (w / 2 - 12) * t
    alpha = int(255 * (1 - t * 0.85))
    d.ellipse([w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r], outline=colour + (alpha,), width=8)
    inner = r * 0.55
    d.ellipse([w / 2 - inner, h / 2 - inner, w / 2 + inner, h / 2 + inner],
              fill=colour + (alpha // 2,))
    return img


def drops(frame, frames, colour=(60, 140, 230), w=90, h=90):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    t = frame / max(1, frames - 1)
    for k in range(3):
        y = 10 + ((t + k / 3) % 1) * (h - 24)
        x = 25 + k * 20
        d.ellipse([x - 5, y - 7, x + 5, y + 7], fill=colour + (220,))
    return img


def turtle(frame=0, frames=1, w=100, h=90):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    step = math.sin(frame * math.tau / max(1, frames)) * 5
    for fx, fy in ((18, 22), (w - 28, 22), (18, h - 30), (w - 28, h - 30)):
        d.ellipse([fx + step, fy, fx + 12 + step, fy + 12], fill=(120, 190, 90, 255))
    d.ellipse([w / 2 - 10, 2, w / 2 + 10, 22], fill=(120, 190, 90, 255))
    d.ellipse([16, 14, w - 16, h - 10], fill=(40, 130, 60, 255), outline=(20, 70, 30, 255), width=4)
    d.polygon([(w / 2, 26), (w / 2 + 16, 44), (w / 2, 62), (w / 2 - 16, 44)], fill=(70, 170, 80, 255))
    return img


def crack(w=90, h=90):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    d.line([(10, 20), (38, 40), (30, 62), (52, 80)], fill=(50, 40, 40, 255), width=4)
    d.line([(38, 40), (70, 34), (82, 12)], fill=(50, 40, 40, 255), width=3)
    d.line([(30, 62), (64, 60)], fill=(50, 40, 40, 255), width=3)
    return img


def rubble(frame, frames, colour=(150, 150, 160), w=90, h=90):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    t = frame / max(1, frames - 1)
    alpha = int(255 * (1 - 0.7 * t))
    for k in range(6):
        a = k * math.tau / 6
        r = 8 + 30 * t
        x, y = w / 2 + math.cos(a) * r, h / 2 + math.sin(a) * r
        d.rectangle([x - 9, y - 7, x + 9, y + 7], fill=colour + (alpha,))
    return img


# --- screens -------------------------------------------------------------------------------

def panel(w, h, colour=(250, 236, 200), edge=(150, 100, 50), radius=24, title=None):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([2, 2, w - 3, h - 3], radius=radius, fill=colour + (255,), outline=edge + (255,),
                        width=6)
    if title:
        centred_text(d, (0, 10, w, 70), title, 36, edge + (255,))
    return img


def outline(w, h, colour, width=5, radius=10):
    """A rounded frame with nothing inside: what lies under it shows through."""
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([1, 1, w - 2, h - 2], radius=radius, outline=colour + (255,), width=width)
    return img


def button(w, h, text, colour=(250, 170, 40), pressed=False, disabled=False):
    if disabled:
        colour = (170, 170, 170)
    if pressed:
        colour = tuple(int(c * 0.8) for c in colour)
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    edge = tuple(max(0, c - 90) for c in colour)
    d.rounded_rectangle([2, 2, w - 3, h - 3], radius=min(w, h) // 3, fill=colour + (255,),
                        outline=edge + (255,), width=4)
    if text:
        centred_text(d, (0, 0, w, h), text, int(h * 0.45), (255, 255, 255, 255), stroke=2,
                     stroke_fill=edge)
    return img


def backdrop(w=640, h=960, top=(150, 210, 250), bottom=(120, 200, 90)):
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / (h - 1)
        d.line([(0, y), (w, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    return img


def logo(w=520, h=250):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([4, 4, w - 5, h - 5], radius=40, fill=(86, 170, 60, 255),
                        outline=(40, 100, 30, 255), width=8)
    for k in range(5):
        x = 60 + k * 100
        d.polygon([(x, h - 30), (x + 20, 60), (x + 40, h - 30)], fill=(52, 120, 38, 255))
    f = flower(4, 5)
    img.alpha_composite(f.resize((160, 176)), (w - 190, 40))
    centred_text(d, (0, h - 110, w - 150, h - 20), "Tufty", 64, (255, 255, 255, 255), stroke=4,
                 stroke_fill=(40, 100, 30))
    return img


def title_text(text, w=420, h=70, colour=(255, 230, 90)):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    centred_text(d, (0, 0, w, h), text, int(h * 0.6), colour + (255,), stroke=4,
                 stroke_fill=(120, 60, 10))
    return img


def char_atlas(chars, cell_w, cell_h, colour=(255, 255, 255), edge=(60, 30, 10)):
    """A character-atlas picture: one cell per character, left to right."""
    img = blank(cell_w * len(chars), cell_h)
    d = ImageDraw.Draw(img)
    size = int(cell_h * 0.9)
    for i, ch in enumerate(chars):
        centred_text(d, (i * cell_w, 0, (i + 1) * cell_w, cell_h), ch, size, colour + (255,),
                     stroke=max(1, cell_h // 14), stroke_fill=edge)
    return img


def crown(colour, w=80, h=60):
    # Drawn at 80 x 60 and scaled, so a small crown keeps the shape of the large one.
    img = blank(80, 60)
    d = ImageDraw.Draw(img)
    edge = tuple(max(0, c - 80) for c in colour) + (255,)
    d.polygon([(6, 52), (6, 14), (24, 32), (40, 6), (56, 32), (74, 14), (74, 52)],
              fill=colour + (255,), outline=edge)
    for x in (6, 40, 74):
        d.ellipse([x - 5, 6 if x == 40 else 10, x + 5, (16 if x == 40 else 20)], fill=(230, 40, 60, 255))
    return img if (w, h) == (80, 60) else img.resize((w, h), Image.LANCZOS)


def medal(colour, text="", w=70, h=70):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(w / 2 - 16, 0), (w / 2 - 4, h / 2), (w / 2 + 4, h / 2), (w / 2 + 16, 0)],
              fill=(200, 40, 50, 255))
    edge = tuple(max(0, c - 80) for c in colour) + (255,)
    d.ellipse([8, h / 2 - 22, w - 8, h - 2], fill=colour + (255,), outline=edge, width=3)
    if text:
        centred_text(d, (8, h / 2 - 22, w - 8, h - 2), text, 20, (255, 255, 255, 255), stroke=1,
                     stroke_fill=edge[:3])
    return img


def spinner(w=100, h=100):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    for k in range(12):
        a = k * math.tau / 12
        alpha = 60 + k * 16
        x, y = w / 2 + math.cos(a) * 36, h / 2 + math.sin(a) * 36
        d.ellipse([x - 7, y - 7, x + 7, y + 7], fill=(255, 255, 255, min(255, alpha)))
    return img


def bar(w, h, colour, edge=None, radius=None):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    edge = edge or tuple(max(0, c - 80) for c in colour)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=radius if radius is not None else h // 2,
                        fill=colour + (255,), outline=edge + (255,), width=2)
    return img


def knob(w=44, h=44, colour=(250, 250, 250)):
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse([2, 2, w - 3, h - 3], fill=colour + (255,), outline=(120, 120, 120, 255), width=3)
    return img


def head(index, w=120, h=120):
    """An avatar: a round face of its own colour and expression."""
    palette = [(250, 200, 150), (230, 170, 120), (200, 140, 100), (250, 220, 180),
               (180, 120, 90), (240, 190, 160)]
    hair = [(60, 40, 20), (20, 20, 20), (150, 80, 30), (230, 200, 90), (90, 50, 120), (200, 60, 40)]
    img = Image.new("RGBA", (w, h), (120 + (index * 37) % 120, 170, 220 - (index * 23) % 100, 255))
    d = ImageDraw.Draw(img)
    d.ellipse([18, 22, w - 18, h - 8], fill=palette[index % 6] + (255,))
    d.pieslice([14, 12, w - 14, h - 30], 180, 360, fill=hair[index % 6] + (255,))
    d.ellipse([w / 2 - 22, h / 2 + 2, w / 2 - 12, h / 2 + 12], fill=(30, 30, 30, 255))
    d.ellipse([w / 2 + 12, h / 2 + 2, w / 2 + 22, h / 2 + 12], fill=(30, 30, 30, 255))
    d.arc([w / 2 - 16, h / 2 + 10, w / 2 + 16, h / 2 + 34], 20, 160, fill=(160, 40, 40, 255), width=3)
    d.rectangle([0, 0, w - 1, h - 1], outline=(255, 255, 255, 255), width=3)
    return img


# --- board effects -------------------------------------------------------------------------

def vignette(colour, w=640, h=960, depth=160, alpha=200):
    """A frame of colour that fades toward the middle: the screen flash of a lost life or of
    invincibility."""
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    for k in range(depth):
        a = int(alpha * (1 - k / depth) ** 2)
        d.rectangle([k, k, w - 1 - k, h - 1 - k], outline=colour + (a,))
    return img


def sweep(frame, frames, w=630, h=90, colour=(255, 250, 200)):
    """A band of light spreading along a completed row from its middle, then fading."""
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    t = (frame + 1) / frames
    half = w / 2 * min(1.0, t * 1.6)
    alpha = int(230 * (1 - max(0.0, t - 0.6) / 0.4 * 0.9))
    d.rounded_rectangle([w / 2 - half, 18, w / 2 + half, h - 18], radius=26, fill=colour + (alpha // 2,))
    d.rounded_rectangle([w / 2 - half * 0.9, 34, w / 2 + half * 0.9, h - 34], radius=12,
                        fill=(255, 255, 255, alpha))
    return img


def leaves(frame, frames, w=110, h=110):
    """Leaves flying up and out of a cleared mine."""
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    t = (frame + 1) / frames
    alpha = int(255 * (1 - 0.75 * t))
    for k in range(6):
        a = -math.pi / 2 + (k - 2.5) * 0.5
        r = 12 + 36 * t
        x, y = w / 2 + math.cos(a) * r, h * 0.7 + math.sin(a) * r
        d.ellipse([x - 9, y - 4, x + 9, y + 4], fill=(70 + 20 * k, 170, 50, alpha),
                  outline=(30, 90, 20, alpha))
    return img


def sparkle(frame, frames, colour=(255, 220, 60), w=120, h=120, points=6):
    """Stars thrown outward from the middle, growing and fading."""
    img = blank(w, h)
    t = (frame + 1) / frames
    alpha = int(255 * (1 - 0.7 * t))
    size = max(12, int(w * 0.3))
    for k in range(points):
        a = k * math.tau / points + t
        r = (w / 2 - size / 2) * t
        s = star(size, size, colour=colour, angle=a, alpha=alpha)
        img.alpha_composite(s, (int(w / 2 + math.cos(a) * r - size / 2),
                                int(h / 2 + math.sin(a) * r - size / 2)))
    core = star(int(w * 0.5), int(h * 0.5), colour=(255, 255, 220), scale=1 - 0.6 * t, alpha=alpha)
    img.alpha_composite(core, (w // 4, h // 4))
    return img


def hand(frame, frames, w=90, h=110):
    """A pointing hand that taps: down on the middle frames, up at the ends."""
    img = blank(w, h)
    d = ImageDraw.Draw(img)
    press = math.sin(math.pi * frame / max(1, frames - 1)) * 14
    skin, edge = (255, 224, 190, 255), (150, 90, 50, 255)
    top = 6 + press
    d.rounded_rectangle([34, top, 52, top + 50], radius=9, fill=skin, outline=edge, width=3)
    d.rounded_rectangle([22, top + 36, 76, top + 96], radius=16, fill=skin, outline=edge, width=3)
    for k in range(3):
        x = 54 + k * 7
        d.line([(x, top + 40), (x, top + 56)], fill=edge, width=2)
    return img


def word_picture(text, colour, w=420, h=96):
    return title_text(text, w, h, colour)


def on_tile(picture, tile):
    """`picture` laid on a cell tile (grass for what lies on a closed cell, ground for what is
    left on an opened one), so that no cell face lets the screen behind show through."""
    img = tile.copy()
    img.alpha_composite(picture, ((img.width - picture.width) // 2, (img.height - picture.height) // 2))
    return img


def water_cell(frame, frames, colour):
    """A water prop at rest: its drop on grass, with drops falling around it."""
    img = on_tile(badge(colour, "", shape="drop"), grass())
    img.alpha_composite(drops(frame, frames, colour=(200, 230, 255)))
    return img

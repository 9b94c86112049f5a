"""The generated bitmap fonts: AngelCode BMFont text files with one page picture each, drawn
with the CJK system font so the Chinese phrases have their glyphs."""
import re
import pathlib

from PIL import Image, ImageDraw, ImageFont

import paint

ASCII = "".join(chr(c) for c in range(32, 127))
DIGITS = "0123456789"


def _texts_of(path):
    """Every character inside <string> elements of an XML file (empty when it is missing)."""
    try:
        text = pathlib.Path(path).read_text(encoding="utf-8")
    except OSError:
        return ""
    return "".join(re.findall(r"<string>(.*?)</string>", text, flags=re.S))


def glyph_set(*sources):
    chars = set()
    for source in sources:
        chars.update(c for c in source if c.isprintable())
    return sorted(chars)


def make_font(name, chars, size, colour, stroke, stroke_colour, folder_list):
    face = ImageFont.truetype(paint.CJK, size, index=0)
    ascent, descent = face.getmetrics()
    line = ascent + descent + 2 * stroke
    cells = []
    for ch in chars:
        x0, y0, x1, y1 = face.getbbox(ch, stroke_width=stroke)
        w, h = max(1, x1 - x0), max(1, y1 - y0)
        cells.append((ch, x0, y0, w, h, int(round(face.getlength(ch))) + stroke))
    # Shelf packing into a page of a fixed width.
    page_w = 1024 if len(chars) > 200 else 512
    x = y = shelf = 0
    placed = []
    for ch, x0, y0, w, h, advance in cells:
        if x + w + 2 > page_w:
            x, y, shelf = 0, y + shelf + 2, 0
        placed.append((ch, x, y, x0, y0, w, h, advance))
        x += w + 2
        shelf = max(shelf, h)
    page_h = y + shelf + 2
    page = Image.new("RGBA", (page_w, max(8, page_h)), (0, 0, 0, 0))
    draw = ImageDraw.Draw(page)
    lines = ['info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 '
             'aa=1 padding=0,0,0,0 spacing=2,2' % (name, size),
             "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0"
             % (line, ascent + stroke, page_w, page.height),
             'page id=0 file="%s.png"' % name,
             "chars count=%d" % len(placed)]
    for ch, px, py, x0, y0, w, h, advance in placed:
        if ch != " ":
            draw.text((px - x0, py - y0), ch, font=face, fill=colour + (255,), stroke_width=stroke,
                      stroke_fill=stroke_colour + (255,))
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d "
                     "page=0 chnl=15" % (ord(ch), px, py, w, h, x0, y0, advance))
    text = "\n".join(lines) + "\n"
    return [(folder / (name + ".fnt"), text) for folder in folder_list], \
           [(folder / (name + ".png"), page) for folder in folder_list]


def fonts(resources):
    """(name, characters, size, colour, stroke, stroke colour) of every bitmap font."""
    config = resources / "Config"
    phrases = _texts_of(config / "strings_collections.xml")
    strings = "".join(_texts_of(path) for path in sorted(config.glob("*/strings_chinese.xml")))
    story = "".join(_texts_of(path) for path in sorted(config.glob("**/story_chinese.xml")))
    return [
        ("collect_font", glyph_set(phrases, DIGITS), 40, (255, 236, 120), 2, (120, 50, 10)),
        ("singleGameResult", glyph_set(ASCII), 48, (255, 220, 60), 3, (120, 50, 10)),
        ("strengthen_font", glyph_set(ASCII, strings), 28, (255, 255, 255), 0, (0, 0, 0)),
        ("tishi", glyph_set(ASCII, strings), 28, (255, 255, 255), 1, (60, 30, 10)),
        # Stories are told on the tutorial's dark mask.
        ("story_fnt", glyph_set(ASCII, story), 30, (255, 240, 200), 1, (60, 40, 20)),
    ]

"""Mission maps as text: reading and writing the readable sources and the binary map files.

A source holds comment lines ('#'), an optional 'mines N' line (more mines than the drawn '*'
cells leaves the rest to the game's generator) and one line per board row, top row first, one
character per cell (spaces ignored):
  o  open cell        .  closed cell        *  mine
  p  floor obstacle   q  floor obstacle (second look)   T  turtle   w  small water
  M  mine hint        a b c  opens every digit 1, 2, 3  W  large water
  S  star burst       R  fast line removal              I  invincibility
The binary file is three little-endian 32-bit ints (width, height, mines), then one byte per
cell row after row: 0 open, 1 closed, 2 mine, 3 + prop type for a prop.
"""
import struct

PROPS = "pqTwMabcWSRI"  # prop types 0 … 11, in order
BYTE_OF = {"o": 0, ".": 1, "*": 2}
BYTE_OF.update({c: 3 + i for i, c in enumerate(PROPS)})
CHAR_OF = {b: c for c, b in BYTE_OF.items()}


class MissionMap:
    def __init__(self, rows, mines=None, comments=()):
        self.rows = [list(r) for r in rows]
        self.comments = list(comments)
        drawn = sum(r.count("*") for r in self.rows)
        self.mines = drawn if mines is None else mines

    @property
    def width(self):
        return len(self.rows[0]) if self.rows else 0

    @property
    def height(self):
        return len(self.rows)

    def to_bytes(self):
        out = bytearray(struct.pack("<iii", self.width, self.height, self.mines))
        for row in self.rows:
            out.extend(BYTE_OF[c] for c in row)
        return bytes(out)

    def to_text(self):
        lines = ["# " + c if c else "#" for c in self.comments]
        drawn = sum(r.count("*") for r in self.rows)
        if self.mines != drawn:
            lines.append("mines %d" % self.mines)
        lines += [" ".join(r) for r in self.rows]
        return "\n".join(lines) + "\n"


def parse(text, name="map"):
    rows, mines, comments = [], None, []
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line:
            continue
        if line.startswith("#"):
            comments.append(line[1:].strip())
            continue
        if line.startswith("mines"):
            mines = int(line.split()[1])
            continue
        row = line.replace(" ", "")
        bad = [c for c in row if c not in BYTE_OF]
        if bad:
            raise ValueError("%s:%d: unknown cell %r" % (name, number, bad[0]))
        if rows and len(row) != len(rows[0]):
            raise ValueError("%s:%d: %d cells, not %d" % (name, number, len(row), len(rows[0])))
        rows.append(row)
    if not rows or not 1 <= len(rows[0]) <= 7 or not 1 <= len(rows) <= 100:
        raise ValueError("%s: a map is 1 … 7 cells wide and 1 … 100 rows tall" % name)
    m = MissionMap(rows, mines, comments)
    if not 0 <= m.mines < m.width * m.height:
        raise ValueError("%s: %d mines do not fit" % (name, m.mines))
    return m

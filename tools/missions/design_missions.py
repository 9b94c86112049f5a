#!/usr/bin/env python3
"""Designs the mission maps (run by hand; its output, the missionNN.txt sources, is committed).

Each map is drawn from a fixed seed: mines, props and an open start row, with every mine placed
by the map so the board is the same in every game. A player model then plays it as the
autoplayer does, seeing only an 8-row window that scrolls as the top rows are finished, and
using only sure moves (a digit's own count, and one digit's cells inside another's). Wherever
it gets stuck, one safe cell next to what it knows is opened in the map, so every map can be
finished without a guess.
It also writes the star thresholds (Resources/Config/mission_star.xml) from each map's mines:
a finished board earns points for the signed mines its rows carry away and 500 for each life
left, so three stars ask for all three lives and most mines carried off in batches of rows.
  design_missions.py [--check]    (--check: report, write nothing)
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import maplib  # noqa: E402

WINDOW = 8
NEIGHBOURS = [(-1, 0), (0, 1), (1, 0), (0, -1), (-1, 1), (-1, -1), (1, -1), (1, 1)]


class Play:
    """The player model on one map: what it knows and where its window stands."""

    def __init__(self, m):
        self.m, self.w, self.h = m, m.width, m.height
        self.mine = {(x, y) for y in range(self.h) for x in range(self.w) if m.rows[y][x] == "*"}
        self.prop = {(x, y) for y in range(self.h) for x in range(self.w)
                     if m.rows[y][x] in maplib.PROPS}
        self.open, self.flag, self.top = set(), set(), 0
        for y in range(self.h):
            for x in range(self.w):
                if m.rows[y][x] == "o":
                    self.open.add((x, y))

    def cells(self, c):
        x, y = c
        for dx, dy in NEIGHBOURS:
            n = (x + dx, y + dy)
            if 0 <= n[0] < self.w and 0 <= n[1] < self.h:
                yield n

    def digit(self, c):
        return sum(n in self.mine for n in self.cells(c))

    def dig(self, c):
        todo = [c]
        while todo:
            c = todo.pop()
            if c in self.open:
                continue
            self.open.add(c)
            if self.digit(c) == 0:
                todo += [n for n in self.cells(c) if n not in self.open and n not in self.prop]

    def known(self, c):
        return c in self.open or c in self.flag or c in self.prop

    def visible(self, c):
        return self.top <= c[1] < self.top + WINDOW

    def scroll(self):
        def done(y):
            return all(self.known((x, y)) for x in range(self.w))
        n = 0
        while self.top + n < self.h and done(self.top + n):
            n += 1
        if n >= 3 and self.top + WINDOW < self.h:
            self.top += min(n - 2, self.h - self.top - WINDOW)
            return True
        return False

    def constraints(self):
        out = []
        for y in range(self.top, min(self.h, self.top + WINDOW)):
            for x in range(self.w):
                c = (x, y)
                if c not in self.open or c in self.prop:
                    continue
                unknown = frozenset(n for n in self.cells(c) if not self.known(n))
                if unknown:
                    out.append((unknown, self.digit(c) - sum(n in self.flag for n in self.cells(c))))
        return out

    def sure_moves(self):
        safe, mines = set(), set()
        cons = self.constraints()
        for u, need in cons:
            if need == 0:
                safe |= u
            elif need == len(u):
                mines |= u
        if not safe and not mines:
            for a, na in cons:
                for b, nb in cons:
                    if a < b:
                        rest, k = b - a, nb - na
                        if k == 0:
                            safe |= rest
                        elif k == len(rest):
                            mines |= rest
        return ({c for c in safe if self.visible(c)}, {c for c in mines if self.visible(c)})

    def won(self):
        return all(self.known((x, y)) for y in range(self.h) for x in range(self.w))

    def run(self):
        """Plays until won or stuck; returns the cell to open in the map when stuck, else None."""
        while True:
            safe, mines = self.sure_moves()
            for c in mines:
                self.flag.add(c)
            for c in safe:
                self.dig(c)
            if safe or mines or self.scroll():
                continue
            if self.won():
                return None
            frontier = [c for u, _ in self.constraints() for c in u
                        if c not in self.mine and self.visible(c)]
            if not frontier:
                frontier = [(x, y) for y in range(self.top, min(self.h, self.top + WINDOW))
                            for x in range(self.w)
                            if not self.known((x, y)) and (x, y) not in self.mine]
            return min(frontier, key=lambda c: (c[1], c[0]))


def solve_and_repair(m):
    """Opens cells until the model finishes the map; returns how many it opened."""
    opened = 0
    while True:
        stuck = Play(m).run()
        if stuck is None:
            return opened
        m.rows[stuck[1]][stuck[0]] = "o"
        opened += 1


# Mission number → (rows, mine share, props, open start rows, the props it may use).
def plan(n):
    if n == 99:
        return 9, 0.10, 0, 1, ""
    # 9 rows to 48: a mission has 90 seconds, and the window scrolls at most about a row a
    # second, so a longer board could not be finished without time items.
    rows = 9 + round((n - 1) * 39 / 30)
    share = 0.10 + 0.12 * (n - 1) / 30
    props = 0 if n < 4 else 1 + (n - 4) // 2
    kinds = "pq" if n < 8 else "pqTwMabcWSRI"
    return rows, share, props, 1, kinds


# Cells opened by hand where the autoplayer, which reads the real screen, still had to guess
# (the model above opened nothing there): mission → cells (column, row).
OPENED_BY_HAND = {}


def design(n):
    rows, share, props, start, kinds = plan(n)
    rng = random.Random(1000 + n)
    w = 7
    grid = [["." for _ in range(w)] for _ in range(rows)]
    for y in range(start):
        grid[y] = ["o"] * w
    free = [(x, y) for y in range(start + 1, rows) for x in range(w)]
    rng.shuffle(free)
    count = int(round(share * w * rows))
    for x, y in free[:count]:
        grid[y][x] = "*"
    for x, y in free[count:count + props]:
        grid[y][x] = rng.choice(kinds)
    words = {1: "a first board: dig from the open top row",
             99: "the first-run lesson: a short board with few mines"}
    comments = ["mission%02d: %s" % (n, words.get(n, "%d rows, about %d%% mines" %
                                                 (rows, round(share * 100))))]
    for x, y in OPENED_BY_HAND.get(n, []):
        grid[y][x] = "o"
    m = maplib.MissionMap(grid, None, comments)
    opened = solve_and_repair(m) + len(OPENED_BY_HAND.get(n, []))
    m.comments.append("%d x %d, %d mines, %d props; %d cells opened so that no guess is needed"
                      % (w, rows, m.mines, props, opened))
    return m


def thresholds(m):
    """Scores for one, two and three stars."""
    return [500 + 10 * m.mines, 1000 + 15 * m.mines, 1500 + 20 * m.mines]


def star_table(maps):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for n, m in maps:
        if n > 31:
            continue
        for star, score in enumerate(thresholds(m), 1):
            lines.append("\t<key>mission%02d_%02d</key>" % (n, star))
            lines.append("\t<string>%d</string>" % score)
    lines += ["</dict>", "</plist>"]
    return "\n".join(lines) + "\n"


def main():
    check = "--check" in sys.argv
    here = os.path.dirname(os.path.abspath(__file__))
    maps = []
    for n in list(range(1, 32)) + [99]:
        m = design(n)
        maps.append((n, m))
        print(m.comments[-1].replace("; ", " | "), "mission%02d" % n)
        if not check:
            with open(os.path.join(here, "mission%02d.txt" % n), "w", encoding="utf-8") as f:
                f.write(m.to_text())
    if not check:
        stars = os.path.join(here, "..", "..", "Resources", "Config", "mission_star.xml")
        with open(stars, "w", encoding="utf-8") as f:
            f.write(star_table(maps))


if __name__ == "__main__":
    main()

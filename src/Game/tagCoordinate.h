// tagCoordinate: a cell position on the board (column x from the left, row y from the first
// generated row downward) and the one neighbour table every neighbour scan of the game walks.
#pragma once

struct tagCoordinate {
  int x = 0;
  int y = 0;

  constexpr tagCoordinate() = default;
  constexpr tagCoordinate(int column, int row) : x(column), y(row) {}
  constexpr tagCoordinate operator+(const tagCoordinate& offset) const {
    return {x + offset.x, y + offset.y};
  }
  constexpr bool operator==(const tagCoordinate&) const = default;

  // The eight neighbour offsets followed by (0, 0). Scans walk entries 0 … 7 in this order; the
  // order decides which neighbour's animation and sound come first.
  static const tagCoordinate direction[9];
};

// CNodeData: the board model. It owns every cell in memory, generates the board block by block
// from the game parameters (or from a mission map) and answers cell lookups for the board view,
// which scans it several times per frame. No drawing here: a cell only points at its sprite.
#pragma once

#include <cstddef>
#include <vector>

#include "Game/tagCoordinate.h"
#include "Game/tagNodeData.h"

class DataGameParamer;
struct CNodeMissionData;

class CNodeData {
 public:
  static CNodeData* getInst();

  // Zeroes mineCount and every field after it; cells, width, block sizes and extendCount stay.
  void reset();

  // Inline: the board view scans whole windows of cells through these several times per frame.
  bool validateCoordinate(const tagCoordinate& coordinate) const {
    return coordinate.x >= 0 && coordinate.x < width && coordinate.y >= 0 &&
           coordinate.y < totalRows;
  }
  // The cell, or null for a coordinate off the board or in a dropped row.
  const tagNodeData* getNodeData(const tagCoordinate& coordinate) const {
    if (coordinate.x < 0 || coordinate.x >= width || coordinate.y < removedRows ||
        coordinate.y >= totalRows) {
      return nullptr;
    }
    // The size check keeps a lookup safe between reset() and the next board, when removedRows
    // is back to 0 but the previous board's shortened cells are still held.
    const size_t index =
        static_cast<size_t>(coordinate.y - removedRows) * static_cast<size_t>(width) +
        static_cast<size_t>(coordinate.x);
    return index < cells.size() ? &cells[index] : nullptr;
  }
  tagNodeData* getNodeData(const tagCoordinate& coordinate) {
    return const_cast<tagNodeData*>(static_cast<const CNodeData&>(*this).getNodeData(coordinate));
  }
  void clearScanAround();

  void createEmptyMap(int columns, int rows);
  void fillWithParamer(DataGameParamer paramer);
  void extendMap(DataGameParamer paramer);
  void clearInvalidData();
  // The mission board of `map`; false (an empty board, with a log line) for a record whose
  // size is out of range or whose bytes cannot fill it.
  bool createMapWithData(const CNodeMissionData& map);

  // Generation steps; `start` and `index` are positions in `cells`, not rows.
  int getCanLayoutMineIndex(int start) const;
  void layoutMine(int start, int count);
  // Draws the prop and item types from the game data manager's current parameters.
  std::vector<tagNodeData> getProps(int floorCount, int toolCount) const;
  std::vector<tagNodeData> getProps(int floorCount, int toolCount,
                                    const DataGameParamer& paramer) const;
  void layoutProp(int start, std::vector<tagNodeData> props);
  void limitProp(int index);
  void calcDigit(int startRow, int columns, int rows);

  // Whether the mission board is won. A question only: the mission's win check that asks it
  // ends invincibility (kFlagInvincible) on a win.
  bool checkPassOver() const;

  // A cell may receive a mine or a prop: neither a prop cell nor a mine nor opened.
  static bool isEligible(const tagNodeData& cell) {
    return cell.type != eNT_Prop && cell.type != eNT_Mine && !cell.isOpened;
  }

  // Invariant: cells holds exactly the rows removedRows … totalRows − 1, so its size is
  // (totalRows − removedRows) × width and (x, y) is element (y − removedRows) × width + x.
  std::vector<tagNodeData> cells;
  int width = 0;
  int blockRows = 0;
  int totalRows = 0;
  int extendCount = 0;
  int mineCount = 0;
  int removedRows = 0;
  int blockBaseRow = 0;
  int topRow = 0;
  int extendRow = 0;
  int dropRow = 0;
  int timeItemsLeft = 0;
  int wordItemsLeft = 0;

 private:
  bool isEligibleAt(long index) const {
    return index >= 0 && index < static_cast<long>(cells.size()) && isEligible(cells[index]);
  }
  long countEligible(long first, long last) const;
  // The props of the newest block (first or appended), drawn and laid from `start`.
  void layBlockProps(int start, const DataGameParamer& paramer);
  void checkInvariant() const;
};

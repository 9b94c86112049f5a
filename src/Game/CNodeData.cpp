// CNodeData: cell lookups and the generation algorithms of the board model (first block, appended
// blocks, dropped blocks, mission boards). Every random number comes from lrand48, in a fixed
// order, so a board is a pure function of the seed and the parameters.
#include "Game/CNodeData.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "Game/CGameDataManager.h"
#include "Game/CNodeMissionData.h"
#include "Game/DataGameParamer.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace {

constexpr int kFirstBlockOpenLimit = 4;

void reseed() { srand48(static_cast<long>(engine::Clock::now())); }

}  // namespace

CNodeData* CNodeData::getInst() {
  static CNodeData instance;
  return &instance;
}

void CNodeData::reset() {
  mineCount = 0;
  removedRows = 0;
  blockBaseRow = 0;
  topRow = 0;
  extendRow = 0;
  dropRow = 0;
  timeItemsLeft = 0;
  wordItemsLeft = 0;
}

void CNodeData::clearScanAround() {
  for (tagNodeData& cell : cells) cell.isScanned = false;
}

void CNodeData::checkInvariant() const {
  ENGINE_ASSERT(removedRows <= totalRows &&
                cells.size() == static_cast<size_t>(totalRows - removedRows) * width);
}

void CNodeData::createEmptyMap(int columns, int rows) {
  reseed();
  if (columns < 1 || rows < 1) {
    engine::log("CNodeData: a board of %d x %d cannot be built, the board is empty\n", columns,
                rows);
    columns = rows = 0;
  }
  blockRows = totalRows = rows;
  width = columns;
  extendCount = 0;
  cells.assign(static_cast<size_t>(rows) * columns, tagNodeData{});
  extendRow = rows / 4;
  dropRow = 2 * rows;
}

void CNodeData::fillWithParamer(DataGameParamer paramer) {
  for (int x = 0; x < width; ++x) {
    if (tagNodeData* cell = getNodeData({x, 0})) cell->isOpened = true;
  }
  int opened = 0;
  for (int x = 0; x < width && opened < kFirstBlockOpenLimit; ++x) {
    tagNodeData* cell = getNodeData({x, 1});
    if (cell == nullptr) break;
    if (lrand48() & 1) {
      cell->isOpened = true;
      ++opened;
    }
  }
  mineCount = paramer.getMineCount(extendCount);
  layoutMine(0, mineCount);
  layBlockProps(0, paramer);
  calcDigit(0, width, blockRows);
  checkInvariant();
}

int CNodeData::getCanLayoutMineIndex(int start) const {
  if (width <= 0 || start < 0) return -1;
  const long size = static_cast<long>(cells.size());
  for (long row = start; row < size; row += width) {
    if (countEligible(row, std::min(row + width, size)) > 0) return static_cast<int>(row);
  }
  return -1;
}

long CNodeData::countEligible(long first, long last) const {
  first = std::max(first, 0L);
  last = std::min(last, static_cast<long>(cells.size()));
  long count = 0;
  for (long i = first; i < last; ++i) count += isEligible(cells[i]) ? 1 : 0;
  return count;
}

void CNodeData::layoutMine(int start, int count) {
  const long size = static_cast<long>(cells.size());
  const long blockSize = static_cast<long>(width) * blockRows;
  if (width <= 0 || blockSize <= 0 || start < 0) return;
  long cursor = start;
  bool rowPass = true;
  // Cells of the block still able to take a mine once the random pass starts; when it reaches 0
  // the remaining mines are skipped instead of drawing forever.
  long eligibleLeft = 0;
  while (count > 0) {
    long candidate;
    if (rowPass) {
      cursor = getCanLayoutMineIndex(static_cast<int>(cursor));
      if (cursor < 0) return;
      candidate = cursor + lrand48() % width;
    } else {
      if (eligibleLeft <= 0) {
        engine::log("CNodeData: no free cell left for %d more mines\n", count);
        return;
      }
      candidate = start + lrand48() % blockSize;
    }
    if (!isEligibleAt(candidate)) continue;
    cells[candidate].type = eNT_Mine;
    --count;
    if (rowPass) {
      cursor += width;
      if (cursor >= size) {
        cursor = start;
        rowPass = false;
        eligibleLeft = countEligible(start, start + blockSize);
      }
    } else {
      --eligibleLeft;
    }
  }
}

void CNodeData::layBlockProps(int start, const DataGameParamer& paramer) {
  // A block holds no more props than it has cells; a configuration asking for millions would
  // otherwise build a list that exhausts memory before a single prop is laid.
  const int blockSize = width * blockRows;
  const int floorCount = std::min(paramer.getPropCount(extendCount, 0), blockSize);
  const int toolCount = std::min(paramer.getPropCount(extendCount, 1), blockSize - floorCount);
  layoutProp(start, getProps(floorCount, toolCount, paramer));
}

std::vector<tagNodeData> CNodeData::getProps(int floorCount, int toolCount) const {
  return getProps(floorCount, toolCount, *CGameDataManager::getInst()->getDataGameParamer());
}

std::vector<tagNodeData> CNodeData::getProps(int floorCount, int toolCount,
                                             const DataGameParamer& paramer) const {
  floorCount = std::max(floorCount, 0);
  toolCount = std::max(toolCount, 0);
  std::vector<tagNodeData> props;
  props.reserve(static_cast<size_t>(floorCount) + toolCount);
  for (int i = 0; i < floorCount; ++i) {
    tagNodeData prop;
    prop.propType = paramer.getProp(0);
    prop.itemType = paramer.getItem();
    props.push_back(prop);
  }
  for (int i = 0; i < toolCount; ++i) {
    tagNodeData prop;
    prop.propType = paramer.getProp(1);
    prop.itemType = paramer.getItem();
    props.push_back(prop);
  }
  const long length = static_cast<long>(props.size());
  for (long i = 0; i < length; ++i) {
    const long j = lrand48() % length;
    if (j != i) std::swap(props[i], props[j]);
  }
  return props;
}

void CNodeData::layoutProp(int start, std::vector<tagNodeData> props) {
  long n = static_cast<long>(props.size());
  const long blockSize = static_cast<long>(width) * blockRows;
  if (n == 0 || blockSize <= 0) return;
  long stripe = blockSize / n;
  if (stripe == 0) stripe = 2;
  const long size = static_cast<long>(cells.size());
  // More props than half the block's cells (the stripe forced to 2) walks the cursor off the end
  // of cells. The rest are drawn over the whole block, counted from the block's own first cell:
  // counted from the front of cells they would land in older blocks, in rows already on screen.
  const long blockStart = std::clamp(static_cast<long>(start), 0L, std::max(size - blockSize, 0L));
  long cursor = start;
  while (n > 0) {
    long first = cursor;
    long span = stripe;
    if (cursor < 0 || cursor >= size) {
      first = blockStart;
      span = blockSize;
    }
    --n;
    // A stripe with no free cell (row 0 of a first block is all open; a crowded or tiny board)
    // skips its prop rather than drawing forever.
    if (countEligible(first, first + span) == 0) {
      cursor += stripe;
      continue;
    }
    long candidate;
    do {
      candidate = first + lrand48() % span;
    } while (!isEligibleAt(candidate));
    tagNodeData& cell = cells[candidate];
    cell.type = eNT_Prop;
    cell.propType = props[n].propType;
    cell.itemType = props[n].itemType;
    limitProp(static_cast<int>(candidate));
    cursor += stripe;
  }
}

void CNodeData::limitProp(int index) {
  if (index < 0 || index >= static_cast<int>(cells.size())) return;
  tagNodeData& cell = cells[index];
  if (cell.propType != eNPT_Prop01 && cell.propType != eNPT_Prop02) return;
  if (cell.itemType == eNIT_Time) {
    if (timeItemsLeft < 1) {
      cell.itemType = eNIT_Star;
    } else {
      --timeItemsLeft;
    }
  } else if (cell.itemType == eNIT_Word) {
    if (wordItemsLeft < 1) {
      cell.itemType = eNIT_Star;
    } else {
      --wordItemsLeft;
    }
  }
}

void CNodeData::calcDigit(int startRow, int columns, int rows) {
  for (int y = startRow; y < startRow + rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      tagNodeData* cell = getNodeData({x, y});
      if (cell == nullptr || cell->type == eNT_Mine) continue;
      int mines = 0;
      for (int d = 0; d < 8; ++d) {
        const tagCoordinate& offset = tagCoordinate::direction[d];
        const tagNodeData* neighbour = getNodeData({x + offset.x, y + offset.y});
        if (neighbour != nullptr && neighbour->type == eNT_Mine) ++mines;
      }
      cell->digit = mines;
      if (cell->type != eNT_Prop) cell->type = mines > 0 ? eNT_Digit : eNT_Empty;
    }
  }
}

void CNodeData::extendMap(DataGameParamer paramer) {
  if (width <= 0 || blockRows <= 0) return;
  const int start = static_cast<int>(cells.size());
  ++extendCount;
  cells.resize(cells.size() + static_cast<size_t>(width) * blockRows);
  totalRows += blockRows;
  blockBaseRow += blockRows;
  extendRow += blockRows;
  mineCount = paramer.getMineCount(extendCount);
  layoutMine(start, mineCount);
  layBlockProps(start, paramer);
  // The last row of the previous block is recomputed too: its lower neighbours are new.
  calcDigit(blockBaseRow - 1, width, blockRows + 1);
  checkInvariant();
}

void CNodeData::clearInvalidData() {
  if (topRow < dropRow) return;
  const size_t count = std::min(cells.size(), static_cast<size_t>(width) * blockRows);
  cells.erase(cells.begin(), cells.begin() + static_cast<long>(count));
  removedRows += blockRows;
  dropRow += blockRows;
  checkInvariant();
}

bool CNodeData::createMapWithData(const CNodeMissionData& map) {
  reseed();
  extendCount = 0;
  int columns = map.width;
  int rows = map.height;
  // A record whose bytes cannot fill its size comes from a damaged file: building it would
  // allocate from an unchecked header (a 65536 x 65536 map) or invent rows it never held.
  const bool valid = CNodeMissionData::isValidSize(columns, rows, map.mineCount, map.data.size());
  if (!valid) {
    engine::log("read mission buffer failed!!! (%d x %d, %d mines, %zu bytes)\n", columns, rows,
                map.mineCount, map.data.size());
    columns = rows = 0;
  }
  width = columns;
  blockRows = totalRows = rows;
  cells.assign(static_cast<size_t>(columns) * rows, tagNodeData{});
  if (!valid) {
    mineCount = 0;
    checkInvariant();
    return false;
  }
  int placed = 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const unsigned value = map.data[static_cast<size_t>(y) * columns + x];
      tagNodeData* cell = getNodeData({x, y});
      if (cell == nullptr || value > 14) continue;
      if (value == eNMT_Open) {
        cell->isOpened = true;
      } else if (value == eNMT_Mine) {
        cell->type = eNT_Mine;
        ++placed;
      } else if (value >= eNMT_Prop01) {
        cell->type = eNT_Prop;
        cell->propType = static_cast<int>(value) - eNMT_Prop01;
        cell->itemType = static_cast<int>(lrand48() % 3);
        cell->isOpened = true;
      }
    }
  }
  mineCount = map.mineCount;
  if (mineCount > placed) layoutMine(0, mineCount - placed);
  // The win test compares against mineCount; a map holding more mine bytes than its count, or
  // one whose generator ran out of free cells, would otherwise never be won.
  const int onBoard = static_cast<int>(std::count_if(
      cells.begin(), cells.end(), [](const tagNodeData& cell) { return cell.type == eNT_Mine; }));
  if (onBoard != mineCount) {
    engine::log("CNodeData: mission map asks for %d mines, the board holds %d\n", map.mineCount,
                onBoard);
    mineCount = onBoard;
  }
  calcDigit(blockBaseRow, width, blockRows);
  checkInvariant();
  return true;
}

bool CNodeData::checkPassOver() const {
  int minesDone = 0;
  int cellsDone = 0;
  for (const tagNodeData& cell : cells) {
    if (cell.type == eNT_Mine) {
      if (cell.isSigned || cell.isOpened) ++minesDone;
    } else if (cell.type == eNT_Prop || cell.isOpened) {
      ++cellsDone;
    }
  }
  return cellsDone == width * blockRows - mineCount && minesDone == mineCount;
}

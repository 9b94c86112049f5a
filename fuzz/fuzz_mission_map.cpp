// Fuzz target: a mission map file with any bytes. Loading refuses what cannot be a map and
// keeps what it accepts within the sizes a map may have; an accepted map writes back the bytes
// it was read from, and the board model builds it whole, with its digits right, in bounded time.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "Game/CNodeData.h"
#include "Game/CNodeMissionData.h"

namespace {

int minesAround(const CNodeData& board, int x, int y) {
  int mines = 0;
  for (int d = 0; d < 8; ++d) {
    const tagNodeData* cell =
        board.getNodeData({x + tagCoordinate::direction[d].x, y + tagCoordinate::direction[d].y});
    mines += cell != nullptr && cell->type == eNT_Mine;
  }
  return mines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::writeScratch("mission01.dat", bytes);
  CNodeMissionData map;
  if (!map.load("mission01.dat")) {
    if (map.width != 0 || !map.data.empty()) std::abort();
    return 0;
  }
  if (map.width < 1 || map.width > CNodeMissionData::kMaxWidth || map.height < 1 ||
      map.height > CNodeMissionData::kMaxHeight || map.mineCount < 0 ||
      map.mineCount >= map.width * map.height ||
      map.data.size() != static_cast<size_t>(map.width) * map.height)
    std::abort();
  if (map.serialize() != bytes.substr(0, CNodeMissionData::kHeaderBytes + map.data.size()))
    std::abort();

  CNodeData& board = *CNodeData::getInst();
  board.reset();
  if (!board.createMapWithData(map)) std::abort();
  if (board.cells.size() != map.data.size() || board.width != map.width) std::abort();
  for (int y = 0; y < board.totalRows; ++y) {
    for (int x = 0; x < board.width; ++x) {
      const tagNodeData& cell = *board.getNodeData({x, y});
      if (cell.type != eNT_Mine && cell.digit != minesAround(board, x, y)) std::abort();
    }
  }
  board.checkPassOver();
  return 0;
}

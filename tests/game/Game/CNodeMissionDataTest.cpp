// Mission map files: reading damaged and good files, the writable copy, saving under its names,
// growing and widening a map, and the board model refusing a record that cannot fill its size.
#include "Game/CNodeMissionData.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Game/CNodeData.h"
#include "engine/io/FileUtils.h"
#include "tests/support/GameFiles.h"
#include "tests/support/LogCapture.h"

namespace {

using testing_support::GameFiles;
using testing_support::LogCapture;

// Writes each value as four bytes, lowest byte first, so 7 becomes 07 00 00 00. The header is 12
// bytes long and the cell at index i sits at byte 12 + i, which later tests rely on when they
// patch cells by offset.
std::string header(int32_t width, int32_t height, int32_t mines) {
  std::string bytes;
  for (int32_t value : {width, height, mines}) {
    // The shifts work on an unsigned value, so a negative number keeps its two's complement bytes:
    // -7 gives F9 FF FF FF.
    const auto raw = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((raw >> shift) & 0xff);
  }
  return bytes;
}

// The cell count is passed separately from the size so that a file can disagree with its own
// header, such as 62 cells for 7 x 9. The default cell value 1 reads back as eNMT_Closed.
std::string fileOf(int32_t width, int32_t height, int32_t mines, size_t cells, char cell = 1) {
  return header(width, height, mines) + std::string(cells, cell);
}

TEST(MissionMapFile, DamagedFilesFailWithTheirLogLine) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* line;
  };
  // The first four cases cut the file at successive reads: 4 bytes hold just the width, 10 end
  // halfway through the mine count. The others have a full header with a refused value. 65536 x
  // 65536 is 2^32, which wraps to 0 in 32 bits, so a check on a wrapped product would miss it.
  // Width 8 and height 101 come with all their cells (72 and 707), so the size itself must be what
  // is refused.
  const Case cases[] = {
      {"empty", "", "read mission width failed!!!"},
      {"width only", header(7, 9, 0).substr(0, 4), "read mission height failed!!!"},
      {"no mine count", header(7, 9, 0).substr(0, 10), "read mission mine failed!!!"},
      {"ends inside the cells", fileOf(7, 9, 10, 62), "read mission buffer failed!!!"},
      {"a huge height with 63 bytes", fileOf(7, 100000, 10, 63), "read mission header invalid"},
      {"65536 x 65536", fileOf(65536, 65536, 1, 63), "read mission header invalid"},
      {"negative width", fileOf(-7, 9, 0, 63), "read mission header invalid"},
      {"width 8", fileOf(8, 9, 0, 72), "read mission header invalid"},
      {"height 0", fileOf(7, 0, 0, 0), "read mission header invalid"},
      {"height 101", fileOf(7, 101, 0, 707), "read mission header invalid"},
      {"negative mines", fileOf(7, 9, -1, 63), "read mission header invalid"},
      {"a mine on every cell", fileOf(7, 9, 63, 63), "read mission header invalid"},
  };
  for (const Case& c : cases) {
    GameFiles files(GameFiles::Content::Fresh);
    files.writeContent("MissionData/mission01.dat", c.bytes);
    // Starts capturing inside the loop, before the load, so that a line logged by an earlier case
    // cannot satisfy this one.
    LogCapture log;
    CNodeMissionData map;
    EXPECT_FALSE(map.load("mission01.dat")) << c.what;
    EXPECT_TRUE(log.contains(c.line)) << c.what << "\n" << log.text();
    // A failed load must leave the object as an empty map, with no half-read width or cells.
    EXPECT_EQ(map.width, 0) << c.what;
    EXPECT_TRUE(map.data.empty()) << c.what;
    EXPECT_EQ(CNodeMissionData::createWithFileName("mission01.dat"), nullptr) << c.what;
  }
}

TEST(MissionMapFile, GoodFileLoadsIgnoringTrailingBytesAndLeavesACopy) {
  GameFiles files(GameFiles::Content::Fresh);
  std::string bytes = fileOf(7, 9, 10, 63) + "trailing";
  bytes[12] = 0;
  // Index 62 is the last cell of 7 x 9: row 8 times 7 plus column 6, read back below as (6, 8).
  bytes[12 + 62] = 14;
  files.writeContent("MissionData/mission02.dat", bytes);
  // A stale copy in the writable folder (an earlier editor save) is replaced by the resource's.
  ASSERT_TRUE(engine::FileUtils::writeFileAtomically(files.writableFile("mission02.dat"), "old"));
  std::unique_ptr<CNodeMissionData> map = CNodeMissionData::createWithFileName("mission02.dat");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->fileName, "mission02.dat");
  EXPECT_EQ(map->width, 7);
  EXPECT_EQ(map->height, 9);
  EXPECT_EQ(map->mineCount, 10);
  ASSERT_EQ(map->data.size(), 63u);
  EXPECT_EQ(*map->getDataInfo(0, 0), eNMT_Open);
  EXPECT_EQ(*map->getDataInfo(6, 8), 14);
  EXPECT_EQ(*map->getDataInfo(3, 4), eNMT_Closed);
  // The copy holds the file's bytes whole, trailing text included, although the loaded map keeps
  // 63 cells.
  EXPECT_EQ(engine::FileUtils::readFile(files.writableFile("mission02.dat")), bytes);

  // 63 closed cells and a mine count of 10: the board gets 10 generated mines.
  CNodeData* board = CNodeData::getInst();
  // The board is one shared instance, so what an earlier test left in it has to be cleared first.
  board->reset();
  *map->getDataInfo(0, 0) = eNMT_Closed;
  *map->getDataInfo(6, 8) = eNMT_Closed;
  ASSERT_TRUE(board->createMapWithData(*map));
  int mines = 0;
  for (const tagNodeData& cell : board->cells) mines += cell.type == eNT_Mine;
  EXPECT_EQ(mines, 10);
  EXPECT_EQ(board->cells.size(), 63u);
}

// The writable copy is only a copy: a copy that cannot be written does not fail a good map.
TEST(MissionMapFile, AFailedCopyStillLoadsTheMapFromTheBytesRead) {
  GameFiles files(GameFiles::Content::Fresh);
  files.writeContent("MissionData/mission05.dat", fileOf(7, 9, 4, 63, 2));
  // A non-empty directory at the copy's path makes writing a file there fail.
  std::filesystem::create_directories(files.writableFile("mission05.dat") + "/in-the-way");
  CNodeMissionData map;
  ASSERT_TRUE(map.load("mission05.dat"));
  EXPECT_EQ(map.mineCount, 4);
  EXPECT_EQ(map.data, std::vector<unsigned char>(63, 2));
}

TEST(MissionMapFile, SaveWritesTheFormatUnderItsNames) {
  GameFiles files(GameFiles::Content::Fresh);
  CNodeMissionData map = CNodeMissionData::create(5, 6, 4);
  *map.getDataInfo(4, 5) = eNMT_Mine;
  // Cell (4, 5) of a 5-wide map is index 5 * 5 + 4 = 29, the last of 30, so changing the final
  // byte is enough.
  const std::string expected = [] {
    std::string bytes = fileOf(5, 6, 4, 30);
    bytes.back() = 2;
    return bytes;
  }();
  // No name and no file name: "mission.dat"; a file name: that; a given name wins.
  ASSERT_TRUE(map.save(nullptr));
  EXPECT_EQ(engine::FileUtils::readFile(files.writableFile("mission.dat")), expected);
  map.fileName = "mission07.dat";
  ASSERT_TRUE(map.save(nullptr));
  EXPECT_EQ(engine::FileUtils::readFile(files.writableFile("mission07.dat")), expected);
  ASSERT_TRUE(map.save("mission08.dat"));
  EXPECT_EQ(engine::FileUtils::readFile(files.writableFile("mission08.dat")), expected);

  // A save that cannot be written says so and leaves the earlier file whole.
  map.mineCount = 9;
  // The mine count was changed first, so these bytes would differ from the earlier file if they
  // reached it.
  EXPECT_FALSE(map.save("no-such-folder/mission09.dat"));
  EXPECT_EQ(engine::FileUtils::readFile(files.writableFile("mission08.dat")), expected);
}

TEST(MissionMapFile, ExtendAndWidthChangesKeepTheCellsTheyOverlap) {
  CNodeMissionData map = CNodeMissionData::create(3, 2, 1);
  map.data = {0, 2, 3, 4, 5, 6};
  // The argument is the new height, not the number of rows to add: the third row arrives as closed
  // cells.
  map.extend(3);
  EXPECT_EQ(map.height, 3);
  EXPECT_EQ(map.data, (std::vector<unsigned char>{0, 2, 3, 4, 5, 6, 1, 1, 1}));
  // Cells are stored row by row, so widening inserts a closed cell at the end of each row: 0 2 3 |
  // 4 5 6 becomes 0 2 3 1 | 4 5 6 1.
  map.resizeWidth(4);
  EXPECT_EQ(map.width, 4);
  EXPECT_EQ(map.data, (std::vector<unsigned char>{0, 2, 3, 1, 4, 5, 6, 1, 1, 1, 1, 1}));
  map.resizeWidth(2);
  EXPECT_EQ(map.data, (std::vector<unsigned char>{0, 2, 4, 5, 1, 1}));
  // A smaller height cuts rows from the end, leaving the first row.
  map.extend(1);
  EXPECT_EQ(map.data, (std::vector<unsigned char>{0, 2}));
}

TEST(MissionBoard, RecordsThatCannotFillTheirSizeAreRefused) {
  struct Case {
    const char* what;
    int width, height, mines;
    size_t bytes;
  };
  const Case cases[] = {
      {"65536 x 65536", 65536, 65536, 1, 63},  {"7 x 100000 with 63 bytes", 7, 100000, 10, 63},
      {"7 x 9 with 62 bytes", 7, 9, 3, 62},    {"negative width", -3, 9, 0, 63},
      {"more mines than cells", 7, 9, 64, 63},
  };
  for (const Case& c : cases) {
    // The fields are filled in directly, bypassing the checks in load, so the board has to
    // validate the record itself.
    CNodeMissionData map;
    map.width = c.width;
    map.height = c.height;
    map.mineCount = c.mines;
    map.data.assign(c.bytes, eNMT_Closed);
    CNodeData* board = CNodeData::getInst();
    board->reset();
    LogCapture log;
    EXPECT_FALSE(board->createMapWithData(map)) << c.what;
    // A refusal must come before the board takes any size or cells, leaving it as reset left it.
    EXPECT_TRUE(board->cells.empty()) << c.what;
    EXPECT_EQ(board->totalRows, 0) << c.what;
    EXPECT_TRUE(log.contains("read mission buffer failed!!!")) << c.what;
  }
}

}  // namespace

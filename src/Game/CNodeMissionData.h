// CNodeMissionData: the map of one single-player mission as the board model reads it: size, mine
// count and one byte per cell, row after row from the top. It reads and writes the map files
// ("mission%02d.dat"): three little-endian 32-bit ints (width, height, mines), then the cells.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Cell bytes of a mission map; 15 … 255 read like eNMT_Closed.
enum eNodeMissionType : int {
  eNMT_Open = 0,
  eNMT_Closed = 1,
  eNMT_Mine = 2,
  eNMT_Prop01 = 3,  // … 14: prop types 0 … 11
  eNMT_Count = 15,  // palette values 0 … 14
};

struct CNodeMissionData {
  // The sizes a map file may hold; anything else is refused as a damaged file.
  static constexpr int kMaxWidth = 7;
  static constexpr int kMaxHeight = 100;
  static constexpr size_t kHeaderBytes = 12;

  std::string fileName;
  std::vector<unsigned char> data;  // width × height bytes
  int width = 0;
  int height = 0;
  int mineCount = 0;

  // A new map of the given size whose every cell byte is 1.
  static CNodeMissionData create(int mapWidth, int mapHeight, int mines);
  // The map loaded from `name`, or null when it cannot be loaded.
  static std::unique_ptr<CNodeMissionData> createWithFileName(const char* name);

  // Whether a header of this size and mine count, followed by `cellBytes` bytes, makes a map.
  static bool isValidSize(int mapWidth, int mapHeight, int mines, size_t cellBytes);

  // Reads the map file `name` along the search paths, keeps a copy of it in the writable
  // directory and parses the bytes read. False, with a log line, when it is missing or damaged;
  // the record is then unchanged.
  bool load(const char* name);
  // The map held by a file's `bytes` (named `name`), with load's checks and log lines.
  bool parse(const std::vector<uint8_t>& bytes, const char* name);
  // Writes the map to the writable directory as `name`, or as fileName when `name` is null (or
  // "mission.dat" when that is empty too). False when it could not be written.
  bool save(const char* name) const;
  // The file's bytes: header and cells.
  std::string serialize() const;

  // height = newHeight; old bytes keep their places, new rows are closed cells (1).
  void extend(int newHeight);
  // width = newWidth; each row keeps its overlapping columns, new columns are closed cells (1).
  void resizeWidth(int newWidth);

  // The byte of (x, y), or null outside the map.
  unsigned char* getDataInfo(int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    const size_t index = static_cast<size_t>(y) * width + x;
    return index < data.size() ? &data[index] : nullptr;
  }
  const unsigned char* getDataInfo(int x, int y) const {
    return const_cast<CNodeMissionData*>(this)->getDataInfo(x, y);
  }
};

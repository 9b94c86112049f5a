// CNodeMissionData: the map of one single-player mission as the board model reads it: size, mine
// count and one byte per cell, row after row from the top. Loading and saving the map files and
// the editor build on this record.
#pragma once

#include <string>
#include <vector>

// Cell bytes of a mission map; 15 … 255 read like eNMT_Closed.
enum eNodeMissionType : int {
  eNMT_Open = 0,
  eNMT_Closed = 1,
  eNMT_Mine = 2,
  eNMT_Prop01 = 3,  // … 14: prop types 0 … 11
};

struct CNodeMissionData {
  std::string fileName;
  std::vector<unsigned char> data;  // width × height bytes
  int width = 0;
  int height = 0;
  int mineCount = 0;

  // A new map of the given size whose every cell byte is 1.
  static CNodeMissionData make(int mapWidth, int mapHeight, int mines) {
    CNodeMissionData map;
    map.width = mapWidth > 0 ? mapWidth : 0;
    map.height = mapHeight > 0 ? mapHeight : 0;
    map.mineCount = mines;
    map.data.assign(static_cast<size_t>(map.width) * map.height, eNMT_Closed);
    return map;
  }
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

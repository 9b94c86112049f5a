// DataMatchGameRecover: the store of interrupted match rounds ("recover.dat" in the writable
// directory): per match what the round had rolled and reached, so that it can be resumed.
#pragma once

#include <map>
#include <string>

struct DataMatchGameRecover {
  // 92 bytes, stored as they are in the file (little-endian ints).
  struct tagRecoverUnit {
    int matchId = 0;
    int gameStarted = 0;  // 1 saved while playing, 0 saved after rolling strengthen items
    int rollCount = 0;
    unsigned char strengthen[13] = {};  // the bytes of DataStrengthen
    unsigned char padding[3] = {};
    unsigned char gamingInfo[64] = {};  // the bytes of DataGamingInfo
  };
  static_assert(sizeof(tagRecoverUnit) == 92);

  std::map<int, tagRecoverUnit> units;

  void load();
  void save() const;
  void restore(int matchId, int gameStarted, int rollCount);
  // −1 when the match has no unit; otherwise the unit's records are copied back into the live
  // ones and its gameStarted is returned.
  int recover(int matchId);
  tagRecoverUnit getRecoverUnit(int matchId) const;
  void remove(int matchId);

  static std::string filePath();
};

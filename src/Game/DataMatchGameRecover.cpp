// DataMatchGameRecover: reading and writing "recover.dat" and moving units in and out of the live
// strengthen and running-game records.
#include "Game/DataMatchGameRecover.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Game/CGameDataManager.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace {

// Keeps a map of match snapshots and mirrors it to disk as a four-byte count followed by
// fixed-size units. restore captures the live records into a unit and recover copies a unit back
// into them; restore and remove rewrite the whole file at once. load replaces the map, so entries
// that were never saved are lost.
constexpr size_t kUnitBytes = sizeof(DataMatchGameRecover::tagRecoverUnit);

int32_t readLittleEndian(const unsigned char* bytes) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
      static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

void appendLittleEndian(std::string& out, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(bits >> shift));
}

// The offsets mirror the write order in encodeUnit, so both must change together: strengthen fills
// bytes 12 to 24, 25 to 27 are skipped, and gamingInfo runs from 28 to 91.
DataMatchGameRecover::tagRecoverUnit decodeUnit(const unsigned char* bytes) {
  DataMatchGameRecover::tagRecoverUnit unit;
  unit.matchId = readLittleEndian(bytes);
  unit.gameStarted = readLittleEndian(bytes + 4);
  unit.rollCount = readLittleEndian(bytes + 8);
  std::memcpy(unit.strengthen, bytes + 12, sizeof unit.strengthen);
  std::memcpy(unit.gamingInfo, bytes + 28, sizeof unit.gamingInfo);
  return unit;
}

void encodeUnit(std::string& out, const DataMatchGameRecover::tagRecoverUnit& unit) {
  appendLittleEndian(out, unit.matchId);
  appendLittleEndian(out, unit.gameStarted);
  appendLittleEndian(out, unit.rollCount);
  out.append(reinterpret_cast<const char*>(unit.strengthen), sizeof unit.strengthen);
  // Zeros for the padding bring the unit from 89 to 92 bytes, the step load advances by.
  out.append(3, '\0');
  out.append(reinterpret_cast<const char*>(unit.gamingInfo), sizeof unit.gamingInfo);
}

}  // namespace

std::string DataMatchGameRecover::filePath() {
  return engine::FileUtils::getInstance().getWritablePath() + "recover.dat";
}

void DataMatchGameRecover::load() {
  const std::string path = filePath();
  engine::log("%s\n", path.c_str());
  units.clear();
  const std::optional<std::string> file = engine::FileUtils::readFile(path);
  if (!file || file->size() < 4) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(file->data());
  const int32_t count = readLittleEndian(bytes);
  size_t offset = 4;
  // The count and the file size both limit the loop: a count of 3 in a 200-byte file yields two
  // units, since the third would end at byte 280. A repeated matchId keeps the later unit.
  for (int32_t read = 0; read < count && offset + kUnitBytes <= file->size(); ++read) {
    const tagRecoverUnit unit = decodeUnit(bytes + offset);
    units[unit.matchId] = unit;
    offset += kUnitBytes;
  }
}

void DataMatchGameRecover::save() const {
  const std::string path = filePath();
  engine::log("%s\n", path.c_str());
  std::string out;
  appendLittleEndian(out, static_cast<int32_t>(units.size()));
  for (const auto& [matchId, unit] : units) encodeUnit(out, unit);
  if (engine::FileUtils::writeFileAtomically(path, out)) {
    engine::log("cur map count: %d\n", static_cast<int>(units.size()));
  }
}

void DataMatchGameRecover::restore(int matchId, int gameStarted, int rollCount) {
  CGameDataManager* manager = CGameDataManager::getInst();
  tagRecoverUnit unit;
  unit.matchId = matchId;
  unit.gameStarted = gameStarted;
  unit.rollCount = rollCount == -1 ? 0 : rollCount;
  std::memcpy(unit.strengthen, manager->getDataStrengthen(), sizeof unit.strengthen);
  // With gameStarted 0 the unit gets a fresh record, three lives and 90 seconds, whatever the live
  // one holds.
  DataGamingInfo gaming;
  if (gameStarted != 0) gaming = *manager->getDataGamingInfo();
  std::memcpy(unit.gamingInfo, &gaming, sizeof unit.gamingInfo);
  units[matchId] = unit;
  save();
}

// The unit stays in the map and its rollCount is not applied here. On -1 the live records are
// untouched.
int DataMatchGameRecover::recover(int matchId) {
  const auto found = units.find(matchId);
  if (found == units.end()) return -1;
  CGameDataManager* manager = CGameDataManager::getInst();
  const tagRecoverUnit& unit = found->second;
  DataStrengthen* strengthen = manager->getDataStrengthen();
  // Copies 13 bytes, the ids and the flag, not the whole struct, whose tail padding the unit does
  // not hold.
  std::memcpy(static_cast<void*>(strengthen), unit.strengthen, sizeof unit.strengthen);
  // A flag byte from the file may hold any value; a bool must be read back as 0 or 1.
  strengthen->changed = unit.strengthen[12] != 0;
  DataGamingInfo* gaming = manager->getDataGamingInfo();
  std::memcpy(static_cast<void*>(gaming), unit.gamingInfo, sizeof unit.gamingInfo);
  // Nine four-byte ints come first, so the flags sit at bytes 36 to 39; reordering them would
  // break the +1 to +3 offsets.
  const size_t flags = offsetof(DataGamingInfo, isInterrupted);
  gaming->isInterrupted = unit.gamingInfo[flags] != 0;
  gaming->isOutOfLives = unit.gamingInfo[flags + 1] != 0;
  gaming->isTimedGame = unit.gamingInfo[flags + 2] != 0;
  gaming->isFinished = unit.gamingInfo[flags + 3] != 0;
  // The file is outside input: a damaged unit must not hand the board more lives than it has
  // hearts for, nor a negative count, nor an item that does not exist.
  gaming->lives = std::clamp(gaming->lives, 0, 3);
  for (int& id : strengthen->strengthenIds) {
    if (id < eST_Item01 || id > eST_Empty) id = eST_Empty;
  }
  return unit.gameStarted;
}

DataMatchGameRecover::tagRecoverUnit DataMatchGameRecover::getRecoverUnit(int matchId) const {
  const auto found = units.find(matchId);
  if (found != units.end()) return found->second;
  tagRecoverUnit unit;
  // Zeroed bytes would read as three ids of 0, which is no item, so a fresh record's empty slots
  // are copied in. The map gains no entry.
  const DataStrengthen fresh;
  std::memcpy(unit.strengthen, &fresh, sizeof unit.strengthen);
  return unit;
}

void DataMatchGameRecover::remove(int matchId) {
  units.erase(matchId);
  save();
}

// Fuzz target: "recover.dat" with any bytes. Loading never crashes or reads past the file, every
// unit it keeps can be recovered into the live records, and saving what was loaded then loading
// again gives the same units.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "FuzzFolder.h"
#include "Game/CGameDataManager.h"
#include "Game/DataMatchGameRecover.h"

namespace {

bool sameUnits(const DataMatchGameRecover& left, const DataMatchGameRecover& right) {
  if (left.units.size() != right.units.size()) return false;
  for (const auto& [matchId, unit] : left.units) {
    const auto found = right.units.find(matchId);
    if (found == right.units.end()) return false;
    const auto& other = found->second;
    if (other.matchId != unit.matchId || other.gameStarted != unit.gameStarted ||
        other.rollCount != unit.rollCount ||
        std::memcmp(other.strengthen, unit.strengthen, sizeof unit.strengthen) != 0 ||
        std::memcmp(other.gamingInfo, unit.gamingInfo, sizeof unit.gamingInfo) != 0)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratchFolder();
  fuzzing::writeScratch("recover.dat", std::string_view(reinterpret_cast<const char*>(data), size));
  DataMatchGameRecover loaded;
  loaded.load();
  CGameDataManager* manager = CGameDataManager::getInst();
  for (const auto& [matchId, unit] : loaded.units) {
    if (unit.matchId != matchId) std::abort();
    DataMatchGameRecover copy = loaded;
    if (copy.recover(matchId) != unit.gameStarted) std::abort();
    // The live records read back what they were given, flags as flags.
    const DataStrengthen* strengthen = manager->getDataStrengthen();
    for (int slot = 0; slot < DataStrengthen::kSlotCount; ++slot) strengthen->getStrengthenId(slot);
    const DataGamingInfo* gaming = manager->getDataGamingInfo();
    const bool flags[] = {strengthen->changed, gaming->isInterrupted, gaming->isOutOfLives,
                          gaming->isTimedGame, gaming->isFinished};
    for (bool flag : flags) {
      unsigned char byte;
      std::memcpy(&byte, &flag, 1);
      if (byte > 1) std::abort();
    }
  }
  loaded.save();
  DataMatchGameRecover again;
  again.load();
  if (!sameUnits(loaded, again)) std::abort();
  return 0;
}

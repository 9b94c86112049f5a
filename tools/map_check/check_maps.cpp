// check_maps: plays each mission map with sure moves only (CNoGuessCheck) and lists its verdict,
// one line per map. With no argument it checks Resources/MissionData/mission*.dat of the
// checkout it runs in; otherwise the map files named. Exit status 1 when a map needs a guess.
//   check_maps [FILE …]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Game/CNoGuessCheck.h"
#include "Game/CNodeMissionData.h"

namespace {

const char* ruleName(int rule) {
  switch (rule) {
    case CMineSolver::eRule_Single:
      return "a digit's own count";
    case CMineSolver::eRule_Subset:
      return "digits inside digits";
    case CMineSolver::eRule_Enumeration:
      return "placements on the frontier";
    default:
      return "no deduction";
  }
}

// The folder is relative to the working directory. With the error code, a missing folder gives an
// empty list instead of an exception, and main reports it.
std::vector<std::string> defaultMaps() {
  std::vector<std::string> maps;
  const std::filesystem::path folder = "Resources/MissionData";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("mission", 0) == 0 && entry.path().extension() == ".dat") {
      maps.push_back(entry.path().string());
    }
  }
  // Directory order is unspecified; sorting keeps the listing the same from run to run.
  std::sort(maps.begin(), maps.end());
  return maps;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> maps(argv + 1, argv + argc);
  if (maps.empty()) maps = defaultMaps();
  if (maps.empty()) {
    std::fprintf(stderr, "check_maps: no map files (run in the checkout, or name them)\n");
    // Status 2 tells "nothing to check" apart from 1, a map that failed.
    return 2;
  }
  int failing = 0;
  CNoGuessCheck check;
  for (const std::string& path : maps) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    const std::string name = std::filesystem::path(path).filename().string();
    CNodeMissionData map;
    // Stream buffer iterators do not touch the stream's state, so the file tests false here when
    // it could not be opened, not because its end was reached.
    if (!file || !map.parse(bytes, name.c_str())) {
      std::printf("%-16s cannot be read\n", name.c_str());
      // An unreadable map counts as failing, but the remaining maps are still checked.
      ++failing;
      continue;
    }
    const tagMapVerdict verdict = check.check(map);
    std::printf("%-16s %d x %-3d %3d mines  %s", name.c_str(), map.width, map.height, map.mineCount,
                CNoGuessCheck::kindName(verdict.kind));
    if (verdict.kind == tagMapVerdict::eKind_Solvable) {
      std::printf(" (hardest step: %s)", ruleName(verdict.hardestRule));
    } else if (verdict.kind == tagMapVerdict::eKind_NeedsGuess) {
      std::printf(" at (%d, %d), %d guesses in all%s", verdict.firstGuess.x, verdict.firstGuess.y,
                  verdict.guesses, verdict.searchCut ? ", a frontier too large to search" : "");
    }
    std::printf("\n");
    // The comparison adds 1 for any verdict but solvable, so two such maps among ten give 2 and
    // exit status 1.
    failing += verdict.kind != tagMapVerdict::eKind_Solvable;
  }
  return failing == 0 ? 0 : 1;
}

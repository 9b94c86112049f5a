// Which folder may include which: the engine knows nothing of the game, the game nothing of the
// desktop host, and the board model and records nothing of screens (a record that wants a screen
// to change posts an event; the caller decides). Read from the sources' quoted includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string file;    // relative to the checkout
  std::string header;  // as written between the quotes
};

// The quoted includes of every source under `folder` whose name (without extension) starts with
// one of `stems`, or of every source when `stems` is empty.
std::vector<Include> includesUnder(const std::string& folder,
                                   const std::vector<std::string>& stems = {}) {
  const std::string root = testing_support::sourceDir();
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(root + folder)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp"))
      continue;
    const std::string stem = path.stem().string();
    bool wanted = stems.empty();
    for (const std::string& s : stems) wanted = wanted || stem.starts_with(s);
    if (!wanted) continue;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("#include \"")) continue;
      const size_t end = line.find('"', 10);
      found.push_back({fs::relative(path, root).string(), line.substr(10, end - 10)});
    }
  }
  return found;
}

bool startsWithAny(const std::string& header, const std::vector<std::string>& prefixes) {
  for (const std::string& p : prefixes)
    if (header.starts_with(p)) return true;
  return false;
}

TEST(Layering, NoFolderIncludesWhatSitsAboveIt) {
  struct Rule {
    const char* name;
    std::string folder;
    std::vector<std::string> stems;      // empty: every file of the folder
    std::vector<std::string> forbidden;  // include prefixes it must not use
  };
  const std::vector<std::string> screens = {"app/",      "ui/",        "Public/",       "account/",
                                            "tutorial/", "engine/ui/", "engine/render/"};
  const Rule rules[] = {
      {"engine", "engine", {}, {"app/", "Game/", "Public/", "net/", "ui/", "tables/", "host/"}},
      {"game core", "src", {}, {"host/"}},
      {"board model and records",
       "src/Game",
       {"CNodeData", "CNodeMissionData", "Data", "tagNodeData", "tagCoordinate", "CProbability",
        "CGameDataManager"},
       screens},
  };
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.name);
    const std::vector<Include> includes = includesUnder(rule.folder, rule.stems);
    EXPECT_FALSE(includes.empty()) << "no sources read under " << rule.folder;
    for (const Include& include : includes)
      EXPECT_FALSE(startsWithAny(include.header, rule.forbidden))
          << include.file << " includes " << include.header;
  }
}

// The shared toolkit (src/Public) still reaches into the shell for these; each one moved or
// replaced leaves this list, and no new one joins it unnoticed.
TEST(Layering, TheSharedToolkitReachesIntoTheShellOnlyWhereListed) {
  const std::set<std::string> listed = {
      "src/Public/CCTipsLayer.cpp -> app/Platform.h",
      "src/Public/CList.cpp -> app/CLayerManager.h",
      "src/Public/CList.cpp -> app/CStringManager.h",
      "src/Public/CList.h -> app/CBaseUI.h",
      "src/Public/CSysTipsLayer.cpp -> app/CStringManager.h",
      "src/Public/GlobalSchedule.cpp -> app/CStringManager.h",
      "src/Public/Prompt.cpp -> app/CLayerManager.h",
      "src/Public/Prompt.h -> app/LayerIds.h",
      "src/Public/UIHelpers.cpp -> app/Platform.h",
  };
  std::set<std::string> found;
  for (const Include& include : includesUnder("src/Public"))
    if (include.header.starts_with("app/")) found.insert(include.file + " -> " + include.header);
  EXPECT_EQ(found, listed);
}

}  // namespace

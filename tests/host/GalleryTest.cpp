// The gallery draws every screen of the game (each layer id of the screen table, the boards of
// each mode, the first-run tutorial's steps, the comic's pages) with no missing picture, frame,
// font or text along the way; and its index page shows each picture with its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/ScreenTable.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

namespace {

bool isMissingContent(const std::string& line) {
  return line.find("Missing ") != std::string::npos ||
         line.find("missing picture") != std::string::npos ||
         line.find("no text for key") != std::string::npos;
}

TEST(GalleryTest, EveryScreenIsDrawnWithNothingMissing) {
  testing_support::LogCapture log;
  testing_support::EngineHarness harness;
  harness.boot();
  std::vector<std::string> names;
  const std::vector<gallery::Shot> shots =
      gallery::playShots(harness,
                         {gallery::Part::Screens, gallery::Part::Boards, gallery::Part::Tutorial,
                          gallery::Part::Comic},
                         [&](const gallery::Shot& shot) { names.push_back(shot.name); });
  ASSERT_EQ(names.size(), shots.size());

  for (const tagScreenRow& row : screenTable()) {
    const std::string name =
        std::string("layer_") + (row.id < 10 ? "0" : "") + std::to_string(row.id) + "_" + row.name;
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  auto counted = [&](const char* prefix) {
    return std::count_if(names.begin(), names.end(),
                         [prefix](const std::string& name) { return name.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(counted("board_kind"), 5) << "each game kind's board";
  EXPECT_GE(counted("board_mission"), 3);
  EXPECT_GE(counted("tutorial_"), 4) << "dig, flag, chord and turtle at least";
  EXPECT_EQ(counted("comic_"), 4);

  std::string missing;
  for (const std::string& line : log.lines()) {
    if (isMissingContent(line)) missing += "  " + line + "\n";
  }
  EXPECT_TRUE(missing.empty()) << "missing content while drawing the gallery:\n" << missing;

  const std::string page = gallery::indexPage(shots);
  for (const gallery::Shot& shot : shots) {
    EXPECT_NE(page.find("src=\"" + shot.name + ".png\""), std::string::npos) << shot.name;
    EXPECT_NE(page.find(shot.caption), std::string::npos) << shot.name;
  }
}

}  // namespace

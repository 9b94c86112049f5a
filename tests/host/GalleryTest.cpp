// The gallery draws every screen of the game (each layer id of the screen table, the boards of
// each mode and their end states, the first-run tutorial's steps, the comic's pages, the online
// screens against a seeded game-server) on the software renderer with no missing picture,
// frame, font or text along the way; no two screens come out as the same picture (one that
// failed to open looks like another that did); and the index page shows each picture with its
// name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/ScreenTable.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/LogCapture.h"

namespace {

// Small pictures: the test looks at what was drawn, not at its detail.
constexpr int kWidth = 160, kHeight = 240;

// Screens that draw nothing of their own there: the plain empty layer, the water prop's
// invisible target catcher, and the gift screen before the server has named a gift (the online
// shot shows one).
bool drawsNothing(const std::string& name) {
  for (const char* blank : {"layer_44_CBaseUI", "layer_37_CUI02_13", "layer_12_CUI01_11"}) {
    if (name == blank) return true;
  }
  return false;
}

// The screen a shot shows: its name up to the tab or state that the same screen shows again.
std::string screenOf(const std::string& name) {
  for (const char* suffix : {"_tab", "_other", "_won", "_lost", "_played"}) {
    const std::size_t at = name.find(suffix);
    if (at != std::string::npos) return name.substr(0, at);
  }
  return name;
}

TEST(GalleryTest, EveryScreenIsDrawnWithNothingMissingAndNoTwoAlike) {
  testing_support::LogCapture log;
  gallery::Gallery gallery;
  gallery.open({kWidth, kHeight});
  auto offscreen = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
  ASSERT_NE(offscreen, nullptr);
  engine::SdlRenderer* renderer = offscreen.get();
  engine::Renderer::install(std::move(offscreen));

  std::vector<std::string> names;
  std::map<std::vector<uint8_t>, std::string> pictures;
  std::string alike;
  const std::vector<gallery::Shot> shots = gallery.play(
      {gallery::Part::Screens, gallery::Part::Boards, gallery::Part::Tutorial, gallery::Part::Comic,
       gallery::Part::Online},
      [&](const gallery::Shot& shot) {
        names.push_back(shot.name);
        auto [first, fresh] = pictures.emplace(renderer->readFrame().pixels, shot.name);
        if (!fresh && screenOf(first->second) != screenOf(shot.name) &&
            !(drawsNothing(first->second) && drawsNothing(shot.name))) {
          alike += "  " + shot.name + " is drawn as " + first->second + "\n";
        }
      });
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
  EXPECT_GE(counted("board_mission"), 6) << "missions, the first-run board, won and lost";
  EXPECT_GE(counted("tutorial_"), 8) << "dig, flag, chord, turtle, hand-over to the end";
  EXPECT_EQ(counted("comic_"), 4);
  for (const char* online :
       {"online_01_CLoginUI", "online_03_CCreateRoleUI", "online_04_CRankChallenge",
        "online_07_CUI01_04_tab0", "online_09_CUI01_06", "online_13_CMsgBoard",
        "online_14_CPersonalInfo", "online_15_CCoinsShop", "online_20_CRank_tab0",
        "online_21_RankStateLayer", "online_22_CRewardOrder"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), online), names.end()) << online;
  }
  for (const gallery::Shot& shot : shots) {
    EXPECT_EQ(shot.caption.find("NOT "), std::string::npos) << shot.name << ": " << shot.caption;
  }
  EXPECT_TRUE(alike.empty()) << "screens drawn alike:\n" << alike;

  std::string missing;
  for (const std::string& line : log.lines()) {
    if (gallery::isMissingContent(line)) missing += "  " + line + "\n";
  }
  EXPECT_TRUE(missing.empty()) << "missing content while drawing the gallery:\n" << missing;

  const std::string page = gallery::indexPage(shots);
  for (const gallery::Shot& shot : shots) {
    EXPECT_NE(page.find("src=\"" + shot.name + ".png\""), std::string::npos) << shot.name;
    EXPECT_NE(page.find(shot.caption), std::string::npos) << shot.name;
    EXPECT_NE(page.find("<h2>" + shot.group + "</h2>"), std::string::npos) << shot.name;
  }
  gallery.close();
}

}  // namespace

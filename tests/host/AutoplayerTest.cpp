// The autoplayer: its deductions on small boards as the screen shows them, and every mission map
// played through touches to a win on the host's mission board.
#include "host/Autoplayer.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "Game/CEditView.h"
#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CSingleGameView.h"
#include "app/CGamingScence.h"
#include "app/CLayerManager.h"
#include "engine/core/Scene.h"
#include "host/MissionScene.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/board/BoardBench.h"

namespace {

using host::Board;
using host::Cell;
using host::Seen;

// A board as seen: one line per row, top first. '#' closed, 'F' flag, 'x' exploded mine,
// 'P' prop, '0' … '8' an open digit. Every cell is in the window.
Board seenBoard(const std::vector<std::string>& rows) {
  Board board;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      host::SeenCell& cell = board[{x, y}];
      cell.inWindow = true;
      const char c = rows[y][x];
      cell.seen = c == '#'   ? Seen::Closed
                  : c == 'F' ? Seen::Flag
                  : c == 'x' ? Seen::Mine
                  : c == 'P' ? Seen::Prop
                             : Seen::Open;
      if (cell.seen == Seen::Open) cell.digit = c - '0';
    }
  }
  return board;
}

TEST(Autoplayer, DeducesFromWhatTheScreenShows) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool below;
    std::set<Cell> safe, mines;
  };
  const Case cases[] = {
      {"a digit whose mines are found frees the rest", {"F1#", "PPP"}, false, {{2, 0}}, {}},
      {"an exploded mine counts as found", {"x1#", "PPP"}, false, {{2, 0}}, {}},
      {"an open empty cell frees its neighbours", {"0#", "PP"}, false, {{1, 0}}, {}},
      {"a digit with as many closed cells as mines", {"##", "22"}, false, {}, {{0, 0}, {1, 0}}},
      // 1 2 over # # #: the 1 sees cells 0-1, the 2 sees cells 0-2, so cell 2 is a mine.
      {"one digit's cells inside another's", {"12P", "###"}, false, {}, {{2, 1}}},
      {"a prop is a known cell, not a mine", {"P1", "##"}, false, {}, {}},
      // Under the window the rows go on: the 1s' unseen cells may hold their mine.
      {"unseen cells below keep a digit open", {"PPP", "1#1"}, true, {}, {}},
      {"the last row of the board has nothing below", {"PPP", "1#1"}, false, {}, {{1, 1}}},
  };
  for (const Case& c : cases) {
    const Board board = seenBoard(c.rows);
    const int width = static_cast<int>(c.rows.front().size());
    const int last = static_cast<int>(c.rows.size()) - 1;
    const host::Decision decision = host::decide(board, width, last, c.below);
    EXPECT_EQ(decision.safe, c.safe) << c.what;
    EXPECT_EQ(decision.mines, c.mines) << c.what;
  }
}

TEST(Autoplayer, GuessesTheClosedCellLeastLikelyToHoldAMine) {
  // The 1 shares one mine among five cells; the 3 puts three among eight.
  const Board board = seenBoard({"###P###", "#1#P#3#", "PPPP###"});
  const host::Decision decision = host::decide(board, 7, 2, false);
  ASSERT_TRUE(decision.safe.empty() && decision.mines.empty());
  ASSERT_TRUE(decision.hasGuess);
  EXPECT_LT(decision.guess.first, 3) << decision.guess.first << "," << decision.guess.second;
}

TEST(Autoplayer, WinsEveryMissionThroughTouches) {
  std::vector<int> missions;
  // The first-run board 99 has a lesson script, so the game builds the tutorial view on it: the
  // tutorial's own test plays it through, lesson and all.
  for (int mission = 1; mission <= 31; ++mission) missions.push_back(mission);
  std::string guesses;
  for (int mission : missions) {
    testing_support::EngineHarness harness;
    testing_support::BootOptions options;
    options.searchPaths = {"Config", "Config/Simple", "Fonts/Simple",       "MissionData",
                           "music",  "Pictures",      "PicturesLang/Simple"};
    harness.boot(options);
    harness.run(engine::Scene::create());
    host::startMission(mission, true);
    // The loading screen builds the mission view; the display's countdown gives it control.
    ASSERT_TRUE(harness.stepUntil([] { return host::missionView() != nullptr; }, 10))
        << "mission " << mission;
    CSingleGameView* view = host::missionView();
    auto* player =
        dynamic_cast<host::Autoplayer*>(view->getParent()->getChildByTag(host::kAutoplayerTag));
    ASSERT_NE(player, nullptr) << "mission " << mission;
    int frames = 0;
    harness.stepUntil([&frames] { return ++frames, host::missionEnded(); }, 200);
    EXPECT_TRUE(host::missionWon())
        << "mission " << mission << " after " << player->moves() << " moves, top row "
        << CNodeData::getInst()->topRow << ", "
        << CGameDataManager::getInst()->getDataGamingInfo()->lives << " lives";
    guesses += " " + std::to_string(mission) + ":" + std::to_string(player->guesses()) + "/" +
               std::to_string(frames / 60) + "s";
    CLayerManager::getInst()->reset();
  }
  std::printf("guesses/game seconds per mission:%s\n", guesses.c_str());
}

// The player touches only a board that takes touches: once the game is over its settlement lies
// on top, and a revive offer or a mistake's animation holds the board too; touches sent then land
// on whatever screen is above. It plays on when control comes back.
TEST(Autoplayer, TouchesOnlyABoardInControl) {
  board_bench::BoardBench bench("o . . *\n. . . .\n* . . .");
  auto* player = host::Autoplayer::create(bench.view);
  bench.view->getParent()->addChild(player, 50, host::kAutoplayerTag);
  bench.view->lostControll();
  bench.harness.stepFor(3);
  EXPECT_EQ(player->moves(), 0);
  EXPECT_FALSE(bench.cell(1, 1).isOpened);
  bench.view->onControll();
  ASSERT_TRUE(bench.harness.stepUntil([&bench] { return bench.cell(1, 1).isOpened; }, 3));
  EXPECT_GT(player->moves(), 0);
}

// The game scene tells the host of each game view it builds: with --autoplay a board gets the
// autoplayer beside it, the map editor does not.
TEST(Autoplayer, TakesTheBoardTheGameBuildsButNotTheEditor) {
  testing_support::EngineHarness harness;
  harness.boot();
  ASSERT_TRUE(board_bench::buildBoard("o.*\n..."));
  for (int mode : {eSM_SingleMission, eSM_MapEditor}) {
    CGameDataManager::getInst()->getDataGameStartInfo()->startMode = mode;
    CGamingScence::setViewFactory([](int startMode, int, bool) -> CBaseUI* {
      if (startMode == eSM_MapEditor) return CEditView::create();
      return board_bench::BenchView::create();
    });
    CGamingScence::setViewObserver(host::attachAutoplayer);
    engine::Scene* running = engine::Scene::create();
    CGamingScence* scene = CGamingScence::create();
    ASSERT_NE(scene, nullptr);
    running->addChild(scene);
    harness.run(running);
    scene->dispath(-1, nullptr);  // what the loading screen sends when it is done
    ASSERT_NE(scene->getChildByTag(38), nullptr) << mode;
    EXPECT_EQ(
        dynamic_cast<host::Autoplayer*>(scene->getChildByTag(host::kAutoplayerTag)) != nullptr,
        mode == eSM_SingleMission)
        << mode;
    if (mode == eSM_SingleMission) {
      // The game may take its board away first (the tutorial's skip does): the player leaves
      // with it instead of reading the freed board.
      scene->removeChildByTag(38);
      harness.stepFrames(2);
      EXPECT_EQ(scene->getChildByTag(host::kAutoplayerTag), nullptr);
    }
    CGamingScence::setViewObserver({});
    CGamingScence::setViewFactory({});
    CLayerManager::getInst()->reset();
  }
}

}  // namespace

// The gallery's shots (see Gallery.h).
#include "tests/gallery/Gallery.h"

#include <memory>

#include "Game/CGameDataManager.h"
#include "Game/DataGameParamer.h"
#include "app/AppDelegate.h"
#include "app/CBaseUI.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "app/Platform.h"
#include "app/ScreenTable.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "host/BoardScene.h"
#include "host/DesktopPlatform.h"
#include "host/HostOptions.h"
#include "host/MissionScene.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/MatchRecords.h"
#include "tables/LogicTableMgr.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TutorialPlayer.h"
#include "tutorial/StoryCartoonUI.h"

namespace gallery {

namespace {

constexpr float kSettleSeconds = 1.0f;
constexpr float kBoardSeconds = 4.0f;

// A fresh scene with one layer that the layer manager shows screens on, and a plain layer
// under the game view's tag for the displays that talk to a game view.
engine::Layer* freshScene(testing_support::EngineHarness& harness) {
  CLayerManager* layers = CLayerManager::getInst();
  layers->reset();
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  scene->addChild(layer);
  layer->addChild(CBaseUI::create(), -1, eLT_GameView);
  harness.run(scene);
  layers->setCurSence(layer);
  return layer;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void screens(testing_support::EngineHarness& harness, std::vector<Shot>& shots,
             const std::function<void(const Shot&)>& ready) {
  for (const tagScreenRow& row : screenTable()) {
    freshScene(harness);
    CLayerManager::getInst()->showUI(row.id, true);
    harness.stepFor(kSettleSeconds);
    shots.push_back({"layer_" + twoDigits(row.id) + "_" + row.name,
                     "layer " + std::to_string(row.id) + ": " + row.name});
    ready(shots.back());
  }
}

void boards(testing_support::EngineHarness& harness, std::vector<Shot>& shots,
            const std::function<void(const Shot&)>& ready) {
  // A new hand would be sent to the first-run tutorial instead of the board asked for.
  DataCenter::setBool(kFlagTutorialDue, false);
  static const char* const kKinds[] = {"one-against-one", "rank challenge, advanced",
                                       "reward order", "rank challenge, primary",
                                       "rank challenge, middle"};
  for (int kind = 0; kind < 5; ++kind) {
    freshScene(harness);
    CGameDataManager* data = CGameDataManager::getInst();
    *data->getDataGameParamer() = host::previewParamer();
    data->getDataGamingInfo()->reset();
    data->getDataGameStartInfo()->startMode = eSM_MatchBoard;
    TempGameResultData::instance()->gameMode = kind;
    CGameManager::getInst()->msgStartGame();
    harness.stepFor(kBoardSeconds);
    shots.push_back({"board_kind" + std::to_string(kind), std::string("board: ") + kKinds[kind]});
    ready(shots.back());
  }
  for (int mission : {1, 2, 4}) {
    freshScene(harness);
    host::startMission(mission, false);
    harness.stepFor(kBoardSeconds);
    shots.push_back(
        {"board_mission" + twoDigits(mission), "board: mission " + std::to_string(mission)});
    ready(shots.back());
  }
}

void tutorial(testing_support::EngineHarness& harness, std::vector<Shot>& shots,
              const std::function<void(const Shot&)>& ready) {
  freshScene(harness);
  DataCenter::setBool(kFlagTutorialDue, true);
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, -1);
  harness.stepFor(kBoardSeconds);
  testing_support::TutorialPlayer player(harness);
  int step = 0;
  player.setStepObserver([&](int signal) {
    ++step;
    shots.push_back(
        {"tutorial_" + twoDigits(step),
         "tutorial step " + std::to_string(step) + " (signal " + std::to_string(signal) + ")"});
    ready(shots.back());
  });
  player.followThePointers();
  DataCenter::setBool(kFlagTutorialDue, false);
}

void comic(testing_support::EngineHarness& harness, std::vector<Shot>& shots,
           const std::function<void(const Shot&)>& ready) {
  for (int page = 0; page < StoryCartoonUI::kPageCount; ++page) {
    engine::Layer* layer = freshScene(harness);
    StoryCartoonUI* story = StoryCartoonUI::create();
    if (story == nullptr) continue;
    layer->addChild(story, 1);
    switch (page) {
      case 0:
        story->showStoryCartoon1();
        break;
      case 1:
        story->showStoryCartoon2();
        break;
      case 2:
        story->showStoryCartoon3();
        break;
      default:
        story->showStoryCartoon4();
        break;
    }
    harness.stepFor(3.0f);
    shots.push_back(
        {"comic_" + std::to_string(page + 1), "comic page " + std::to_string(page + 1)});
    ready(shots.back());
  }
}

}  // namespace

std::vector<Shot> playShots(testing_support::EngineHarness& harness, const std::vector<Part>& parts,
                            const std::function<void(const Shot&)>& ready) {
  engine::FileUtils::getInstance().setSearchPaths(AppDelegate::searchPaths("Simple"));
  host::HostOptions options;
  options.language = "Simple";
  PlatformMgr::getInstance().setPlatform(std::make_unique<host::DesktopPlatform>(options));
  LogicTableMgr::getInstance()->load();
  // Nothing leaves the process: requests are dropped where the catalogue posts them.
  CNetDelegate::getInst()->setRequestObserver([](const CClientNet::tagPostInfo&) {});
  std::vector<Shot> shots;
  for (Part part : parts) {
    switch (part) {
      case Part::Screens:
        screens(harness, shots, ready);
        break;
      case Part::Boards:
        boards(harness, shots, ready);
        break;
      case Part::Tutorial:
        tutorial(harness, shots, ready);
        break;
      case Part::Comic:
        comic(harness, shots, ready);
        break;
    }
  }
  CNetDelegate::getInst()->setRequestObserver({});
  CLayerManager::getInst()->reset();
  return shots;
}

std::string indexPage(const std::vector<Shot>& shots) {
  std::string page =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Game gallery</title>\n"
      "<style>body{font-family:sans-serif;background:#eee}figure{display:inline-block;"
      "margin:8px;vertical-align:top}img{border:1px solid #999;background:#000}"
      "figcaption{max-width:320px}</style></head><body>\n<h1>Every screen of the game</h1>\n";
  for (const Shot& shot : shots) {
    page += "<figure><img src=\"" + shot.name + ".png\" alt=\"" + shot.name + "\"><figcaption>" +
            shot.caption + "</figcaption></figure>\n";
  }
  return page + "</body></html>\n";
}

}  // namespace gallery

// The gallery's shots (see Gallery.h).
#include "tests/gallery/Gallery.h"

#include <memory>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CSingleGameView.h"
#include "Game/DataGameParamer.h"
#include "Game/DataGamingInfo.h"
#include "Public/CCButton.h"
#include "Public/CList.h"
#include "account/CCreateRoleUI.h"
#include "account/CLoginUI.h"
#include "app/AppDelegate.h"
#include "app/CBaseUI.h"
#include "app/CGameManager.h"
#include "app/CGamingScence.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "app/Platform.h"
#include "app/ScreenTable.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "host/BoardScene.h"
#include "host/DesktopPlatform.h"
#include "host/HostOptions.h"
#include "host/MissionScene.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/MatchRecords.h"
#include "tables/LogicTableMgr.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TutorialPlayer.h"
#include "tests/support/UiInspect.h"
#include "tutorial/CShieldLayer.h"
#include "tutorial/CTutorialView.h"
#include "tutorial/StoryCartoonUI.h"
#include "ui/online/CRankChallenge.h"
#include "ui/online/CUI01_04.h"
#include "ui/online/CUI01_06.h"
#include "ui/rewards/CUI02_12.h"
#include "ui/social/CEventsPost.h"
#include "ui/social/CMsgBoard.h"
#include "ui/social/CRank.h"

namespace gallery {

namespace {

// Walks the running game through its screens and calls take() at each one, which hands the shot to
// the caller's Ready callback. play() prepares language, platform and tables once, then runs the
// asked parts in the given order. The offline parts start from freshScene() and have their
// requests dropped; online() starts a server, logs an account in, seeds other players and moves
// through the menus. The parts share the engine, the game's singletons and group_, so a part sets
// its own group and state first. These durations are the game time that passes before a shot.
constexpr float kSettleSeconds = 1.0f;
constexpr float kBoardSeconds = 4.0f;

// Pads to two digits so that names sort in number order: 7 gives "07", 20 gives "20".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

CBaseUI* layer(int id) { return CLayerManager::getInst()->getLayer(id); }

}  // namespace

void Gallery::open(engine::Size frameSize) {
  // Set before SetUp(), so that the size is in place when the set-up runs.
  bootOptions.frameSize = frameSize;
  SetUp();
  // Other players of the seeding all register from loopback, and alpha's messages follow each
  // other at once.
  serverOptions.adjust = [](server::Settings& settings) {
    settings.passwordIterations = 1000;
    settings.accountCreationsPerAddress = 1000;
    settings.messageMinIntervalSeconds = 0;
  };
}

void Gallery::close() {
  TearDown();
  // The server is released last, so it still exists while TearDown() runs.
  server_.reset();
}

// Takes no picture itself: it records the shot and calls the callback at once, while the screen is
// still up. The callback must grab the picture before it returns, since the next step changes the
// screen. The reference it gets points into shots_, where a later push_back may move the elements.
// play() sets ready_ at its start and clears it at its end, so take() may be called only in
// between.
void Gallery::take(const std::string& name, const std::string& caption) {
  shots_.push_back({name, caption, group_});
  (*ready_)(shots_.back());
}

std::vector<Shot> Gallery::play(const std::vector<Part>& parts, const Ready& ready) {
  ready_ = &ready;
  shots_.clear();
  engine::FileUtils::getInstance().setSearchPaths(AppDelegate::searchPaths("Simple"));
  host::HostOptions options;
  options.language = "Simple";
  PlatformMgr::getInstance().setPlatform(std::make_unique<host::DesktopPlatform>(options));
  LogicTableMgr::getInstance()->load();
  for (Part part : parts) {
    // Only the online part talks to the server: elsewhere nothing leaves the process, requests
    // are dropped where the catalogue posts them.
    CNetDelegate::getInst()->setRequestObserver(part == Part::Online
                                                    ? CNetDelegate::RequestObserver{}
                                                    : [](const CClientNet::tagPostInfo&) {});
    switch (part) {
      case Part::Screens:
        screens();
        break;
      case Part::Boards:
        boards();
        break;
      case Part::Tutorial:
        tutorial();
        break;
      case Part::Comic:
        comic();
        break;
      case Part::Online:
        online();
        break;
    }
  }
  // The empty observer goes back in whatever the last part was, so that later users of the
  // singleton do not inherit the one that drops requests.
  CNetDelegate::getInst()->setRequestObserver({});
  CLayerManager::getInst()->reset();
  ready_ = nullptr;
  return shots_;
}

// --- offline: a fresh scene for each shot, no server ------------------------------------------

namespace {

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

}  // namespace

void Gallery::screens() {
  group_ = "Every layer id, as it opens before any reply";
  for (const tagScreenRow& row : screenTable()) {
    freshScene(engine_);
    // Screens open by id alone, with no reply behind them; the fresh scene per row keeps one
    // screen from covering the next.
    CLayerManager::getInst()->showUI(row.id, true);
    engine_.stepFor(kSettleSeconds);
    take("layer_" + twoDigits(row.id) + "_" + row.name,
         "layer " + std::to_string(row.id) + ": " + row.name);
  }
}

void Gallery::matchBoard(int kind, const char* what) {
  freshScene(engine_);
  CGameDataManager* data = CGameDataManager::getInst();
  *data->getDataGameParamer() = host::previewParamer();
  data->getDataGamingInfo()->reset();
  data->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  TempGameResultData::instance()->gameMode = kind;
  // The settings above go in before this call: parameters, cleared running info, start mode and
  // game mode. Set later, they would leave the start with what the board before left behind.
  CGameManager::getInst()->msgStartGame();
  engine_.stepFor(kBoardSeconds);
  take("board_kind" + std::to_string(kind), std::string("board: ") + what);
}

void Gallery::boards() {
  group_ = "Game boards of each mode";
  // A new hand would be sent to the first-run tutorial instead of the board asked for.
  DataCenter::setBool(kFlagTutorialDue, false);
  // The kind numbers do not follow the order of play: primary is 3, middle is 4 and advanced is 1.
  // File names carry the number, so the rank challenge's shots sort as 1, 3, 4.
  matchBoard(0, "one-against-one round");
  matchBoard(3, "rank challenge, primary");
  matchBoard(4, "rank challenge, middle");
  matchBoard(1, "rank challenge, advanced");
  matchBoard(2, "reward order");
  missionBoards();
}

void Gallery::missionBoards() {
  for (int mission : {1, 2, 4, 99}) {
    freshScene(engine_);
    host::startMission(mission, false);
    engine_.stepFor(kBoardSeconds);
    take("board_mission" + twoDigits(mission),
         mission == 99 ? std::string("board: the first-run board, outside the lesson")
                       : "board: mission " + std::to_string(mission) + " at its start");
  }

  // Mid-game: the autoplayer digs and flags a while, so digits, flags and props show.
  freshScene(engine_);
  host::startMission(6, true);
  engine_.stepFor(kBoardSeconds + 12);
  take("board_mission06_played", "board: mission 6 after a while of play (digits, flags, props)");

  // Won: the autoplayer to the end of mission 1, the result screen once its stars have lit.
  freshScene(engine_);
  host::startMission(1, true);
  // Waits for both the mission's end and its result screen, as the shot needs the screen. The
  // limit of 600 ends the wait if the autoplayer never gets there, and the caption then says so
  // instead of the run stopping.
  engine_.stepUntil([] { return host::missionEnded() && layer(eLT_MissionResult); }, 600);
  engine_.stepFor(4);
  take("board_mission01_won", host::missionWon() ? "board: mission 1 won, its result"
                                                 : "board: mission 1 NOT WON by the autoplayer");

  // Lost: the last life and no revive left, then a slide over a mine.
  freshScene(engine_);
  host::startMission(2, false);
  engine_.stepFor(kBoardSeconds);
  if (CSingleGameView* view = host::missionView()) {
    DataGamingInfo* info = CGameDataManager::getInst()->getDataGamingInfo();
    info->lives = 1;
    info->mineRevives = 3;
    CNodeData* board = CNodeData::getInst();
    // Only the rows in view are searched, since the slide needs a point on the screen. Rows count
    // from topRow: with topRow 5 and 8 visible rows, y runs from 5 to 12.
    for (int y = board->topRow; y < board->topRow + view->getVisibleRows(); ++y) {
      for (int x = 0; x < board->width; ++x) {
        tagNodeData* cell = board->getNodeData({x, y});
        // Checked anew for each cell: once a slide has ended the mission, the rest of both loops
        // only skips, so no further touch lands on the result screen.
        if (cell == nullptr || cell->type != eNT_Mine || host::missionEnded()) continue;
        engine::Vec2 at;
        view->coordinateToPos(tagCoordinate(x, y), at);
        engine_.drag(at, at + engine::Vec2{0, -60});
        engine_.stepFor(0.5f);
      }
    }
  }
  engine_.stepUntil([] { return host::missionEnded() && layer(eLT_MissionResult); }, 30);
  engine_.stepFor(4);
  take("board_mission02_lost", host::missionEnded() && !host::missionWon()
                                   ? "board: mission 2 lost on a mine, its result"
                                   : "board: mission 2 NOT LOST on a mine");
}

void Gallery::tutorial() {
  group_ = "The first-run tutorial, step by step";
  freshScene(engine_);
  DataCenter::setBool(kFlagTutorialDue, true);
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, -1);
  engine_.stepFor(kBoardSeconds);
  testing_support::TutorialPlayer player(engine_);
  int step = 0;
  // One counter serves the player's signals and the three closing shots, so the numbers stay
  // consecutive however many signals come. The first shot is tutorial_01.
  auto stepShot = [&](const std::string& what) {
    ++step;
    take("tutorial_" + twoDigits(step), "tutorial step " + std::to_string(step) + ": " + what);
  };
  player.setStepObserver(
      [&](int signal) { stepShot("waits for signal " + std::to_string(signal)); });
  player.followThePointers();
  if (testing_support::TutorialPlayer::view() != nullptr) {
    stepShot("the board handed over to the player");
    player.clearTheBoard();
    stepShot("the board cleared");
    player.finishTheScript();
    engine_.stepFor(kSettleSeconds);
    stepShot("the end of the lesson: again or over");
  }
  // Switched off again, so that a part played later gets its screens instead of the tutorial.
  DataCenter::setBool(kFlagTutorialDue, false);
}

void Gallery::comic() {
  group_ = "The story comic";
  // The comic plays as a player sees it, from its first page on; each page is shot once all
  // its panels are in and their motions are over, in the pause before the next page.
  constexpr float kPanelsInSeconds[StoryCartoonUI::kPageCount] = {5.5f, 3.3f, 6.3f, 5.5f};
  constexpr float kTick = 0.05f;
  engine::Layer* scene = freshScene(engine_);
  StoryCartoonUI* story = StoryCartoonUI::create();
  if (story == nullptr) return;
  scene->addChild(story, 1);
  for (int page = 0; page < StoryCartoonUI::kPageCount; ++page) {
    // The next page is one ahead of the page on show, so the wait for page index 0 ends once it
    // reaches 2. Ticks of 0.05 catch the page's start to within a twentieth of a second, which the
    // times added below rely on, and 400 ticks cap the wait at 20 seconds.
    for (int tick = 0; story->getNextPage() < page + 2 && tick < 400; ++tick)
      engine_.stepFor(kTick);
    engine_.stepFor(kPanelsInSeconds[page]);
    take("comic_" + std::to_string(page + 1), "comic page " + std::to_string(page + 1));
  }
}

// --- online: the game launched against game-server ----------------------------------------

void Gallery::online() {
  group_ = "Online, against game-server with other players";
  CLayerManager::getInst()->reset();
  // The offline parts made the request catalogue and the transport, with the address and the
  // authority of the settings file: they are pointed at this server before the launch.
  startServer();
  if (server_ == nullptr) return;
  // The server's own authority has to be known before the first request; a connection over HTTPS
  // would be refused otherwise.
  engine::HttpClient::getInstance().setCertificateAuthority(server_->authorityPath());
  CNetDelegate* net = CNetDelegate::getInst();
  net->setIpAddr(net->getHttpStr() + "127.0.0.1:" + std::to_string(server_->port()) + "/api");
  CCreateRoleUI* role = firstStartToRoleCreation(
      [&](CLoginUI*) { take("online_01_CLoginUI", "first start: the device account's login"); });
  if (role == nullptr) return;
  take("online_03_CCreateRoleUI", "role creation with the server's suggested nickname");
  tapIn(role->getChildByTag(CCreateRoleUI::kPanelTag), CCreateRoleUI::kConfirmTag);
  // Role creation is over when the game scene is current. dynamic_cast gives null for a null scene
  // as for one of another type, so the wait just goes on; if it fails, the part ends with the
  // shots taken so far.
  if (!waitFor([] {
        return dynamic_cast<CGamingScence*>(CGameManager::getInst()->getCurrentScene()) != nullptr;
      }))
    return;
  // Seeding comes only now because it needs the token and the account name of the logged-in
  // player.
  seedTheServer();
  toMenu(-1);
  hubPopUps();
  take("online_06_CUI01_03", "the mission map, where the menu opens after a login");
  matches();
  rankings();
  onlineLayer(eLT_RankChallenge, "the rank challenge with today's ranking");
  onlineLayer(eLT_RewardOrder, "reward orders from the server");
  onlineLayer(eLT_Tools, "tools before a game, with the account's coins");
  onlineLayer(eLT_CoinsShop, "the coin shop");
  onlineLayer(eLT_HeadImgShop, "the head picture shop");
  onlineLayer(eLT_FirstCharge, "the first purchase's reward");
  onlineLayer(eLT_GiftBag, "the gift bag");
}

void Gallery::seedTheServer() {
  alpha_ = newOtherPlayer("alpha");
  beta_ = newOtherPlayer("beta");
  gamma_ = newOtherPlayer("gamma");
  playRankGame(alpha_.token, 3000);
  playRankGame(ownToken(), 2000);
  playRankGame(beta_.token, 1500);
  playRankGame(gamma_.token, 1000);
  execute("UPDATE accounts SET prestige = 120 WHERE acct = ?", alpha_.acct);
  execute("UPDATE accounts SET prestige = 40 WHERE acct = ?", gamma_.acct);
  const std::string self = CAccountData::instance()->acct;
  // alpha and gamma challenge the player; the player challenges beta.
  const int withAlpha =
      post("/game/match_create", "acct=" + self, alpha_.token).value("match_id", 0);
  post("/game/match_create", "acct=" + self, gamma_.token);
  post("/game/match_create", "acct=beta", ownToken());
  // alpha has played the first round: the match waits for the player.
  sendGameEnd(alpha_.token, 2600, server::matchType::oneAgainstOne, withAlpha);
  // This id ties the round and the messages to the match with alpha; it is 0 if the reply carried
  // none.
  const std::string match = "match_id=" + std::to_string(withAlpha);
  post("/game/match_msg_send", match + "&msg=good luck!", alpha_.token);
  post("/game/match_msg_send", match + "&msg=you too", ownToken());
  post("/game/match_msg_send", match + "&msg=my turn is done", alpha_.token);
}

void Gallery::hubPopUps() {
  // The hub's pop-ups (the server's new notices, the week's tasks) come once after a login,
  // over whichever screen is open then: each is shot once and closed as a player closes it.
  for (int guard = 0; guard < 4; ++guard) {
    // At most one pop-up is handled in a round, as closing one may bring up the next; a round that
    // finds none returns. The limit of four ends the loop even if a pop-up will not close.
    settle();
    engine_.stepFor(kSettleSeconds);
    if (auto* notices = shown<CEventsPost>(eLT_EventsPost)) {
      take("online_16_CEventsPost", "the server's notices, shown once after a login");
      tapIn(notices, CEventsPost::kCloseTag);
    } else if (auto* tasks = shown<CUI02_12>(eLT_WeekReward)) {
      take("online_36_CUI02_12", "the week's tasks, shown once after a login");
      tapIn(tasks, CUI02_12::kCloseTag);
    } else {
      return;
    }
  }
}

void Gallery::onlineLayer(int id, const std::string& caption) {
  toMenu(id);
  // Pop-ups are cleared after the screen is open and before the shot, or they would cover it.
  hubPopUps();
  const tagScreenRow* row = findScreen(id);
  take("online_" + twoDigits(id) + "_" + (row ? row->name : "layer"), caption);
}

void Gallery::matches() {
  toMenu(eLT_MatchLobby);
  auto* lobby = waitForScreen<CUI01_04>(eLT_MatchLobby);
  if (lobby == nullptr) return;
  hubPopUps();
  static const char* const kTabs[] = {"my turn", "their turn", "ended"};
  // The tab number serves as index into kTabs, as offset from the first tab's tag and as file name
  // suffix, so the values of the tab constants and the order of the labels must agree.
  for (int tab = CUI01_04::kTabMyTurn; tab <= CUI01_04::kTabTheirTurn; ++tab) {
    tapItem(lobby, CUI01_04::kTabFirstTag + tab);
    settle();
    take("online_07_CUI01_04_tab" + std::to_string(tab),
         std::string("the match lobby, ") + kTabs[tab] + ": matches with other players");
  }
  // The match alpha started and played a round of, and its messages.
  tapItem(lobby, CUI01_04::kTabFirstTag + CUI01_04::kTabMyTurn);
  const std::vector<CGameListInfo>& mine = lobby->getList(CUI01_04::kTabMyTurn);
  unsigned alpha = 0;
  while (alpha < mine.size() && mine[alpha].nick != alpha_.nick) ++alpha;
  // alpha is an index here, and it equals the size when no match carries that nickname; the
  // remaining shots are then skipped.
  if (alpha == mine.size()) return;
  tap(lobby->getTable(CUI01_04::kTabMyTurn)
          ->cellAtIndex(alpha)
          ->getChildByTag(CUI01_04::kCellBackgroundTag));
  auto* rounds = waitForScreen<CUI01_06>(eLT_MatchRounds);
  if (rounds == nullptr) return;
  settle();
  engine_.stepFor(kSettleSeconds);
  take("online_09_CUI01_06", "a match's rounds (alpha's first), opened from the lobby");
  tapItem(rounds, CUI01_06::kMailTag);
  if (waitForScreen<CMsgBoard>(eLT_MsgBoard) == nullptr) return;
  settle();
  engine_.stepFor(kSettleSeconds);
  take("online_13_CMsgBoard", "the match's message board: alpha's messages and the player's");
}

void Gallery::rankings() {
  toMenu(-1);
  CList::openPersonalInfo(CAccountData::instance()->acctId);
  if (waitForScreen<CBaseUI>(eLT_PersonalInfo) != nullptr) {
    settle();
    engine_.stepFor(kSettleSeconds);
    take("online_14_CPersonalInfo", "the player's own profile");
  }
  // Another player's profile opens through the same call, so the layer may still be up from the
  // profile before. Its presence alone would not tell the two apart, and the code settles instead
  // of waiting for the layer.
  CList::openPersonalInfo(alpha_.id);
  settle();
  engine_.stepFor(kSettleSeconds);
  take("online_14_CPersonalInfo_other", "another player's profile (alpha)");

  toMenu(eLT_Rank);
  hubPopUps();
  if (auto* rank = waitForScreen<CRank>(eLT_Rank)) {
    static const char* const kTabs[] = {"medals", "prestige", "high scores"};
    for (int tab = CRank::eTab_Medal; tab <= CRank::eTab_Score; ++tab) {
      tap(rank->getTab(tab));
      settle();
      take("online_20_CRank_tab" + std::to_string(tab), std::string("the rankings, ") + kTabs[tab]);
    }
  }
  onlineLayer(eLT_RankState, "today's class board");
}

// Marks are matched as plain, case-sensitive text, and one hit is enough. "hud.plist: no frame
// flag.png" counts through ": no frame ", while "nothing missing" does not.
bool isMissingContent(const std::string& line) {
  for (const char* mark : {"Missing ", "missing picture", "no text for key", ": no frame "}) {
    if (line.find(mark) != std::string::npos) return true;
  }
  return false;
}

// --- the index page ---------------------------------------------------------------------------

std::string indexPage(const std::vector<Shot>& shots) {
  std::string page =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Game gallery</title>\n"
      "<style>body{font-family:sans-serif;background:#eee}figure{display:inline-block;"
      "margin:8px;vertical-align:top}img{border:1px solid #999;background:#000}"
      "figcaption{max-width:320px}</style></head><body>\n<h1>Every screen of the game</h1>\n";
  // Holds the group of the shot before. A heading is written when the group changes, so the shots
  // of a group must stand side by side, as play() returns them for a single run of each part; a
  // group that comes back later gets a second heading. It starts empty, so the first named group
  // gets its heading too.
  std::string group;
  for (const Shot& shot : shots) {
    if (shot.group != group) {
      group = shot.group;
      page += "<h2>" + group + "</h2>\n";
    }
    // The image link is the shot's name plus .png, so the pictures must be saved under those names
    // beside the page.
    page += "<figure><img src=\"" + shot.name + ".png\" alt=\"" + shot.name + "\"><figcaption>" +
            shot.name + ": " + shot.caption + "</figcaption></figure>\n";
  }
  return page + "</body></html>\n";
}

}  // namespace gallery

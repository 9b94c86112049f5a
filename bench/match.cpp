// A whole one-against-one match between two headless clients against game-server on loopback
// (one run: the game is launched once per process): the game on the null renderer, the two players
// taking turns in one process (each with its own writable folder, logged in again at each turn),
// every screen of the match driven through its own operations, the engine stepped at 1/60 s frames
// as fast as it goes. Counters: requests sent, match ends among them, frames stepped, and the share
// of wall time with a request outstanding ("waiting").
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Game/CGameDataManager.h"
#include "Game/CMatchGameView.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMatchGameRecover.h"
#include "Public/GlobalSchedule.h"
#include "app/AppDelegate.h"
#include "app/CGameManager.h"
#include "app/CGameSence.h"
#include "app/CLayerManager.h"
#include "app/CMenuScene.h"
#include "app/GameOptions.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/ui/MenuItem.h"
#include "net/AccountRecords.h"
#include "net/CClientNet.h"
#include "net/CNetDelegate.h"
#include "net/MatchRecords.h"
#include "server/GameServer.h"
#include "ui/game/ScoreCount.h"
#include "ui/online/CUI01_04.h"
#include "ui/online/CUI01_05.h"
#include "ui/online/CUI01_06.h"
#include "ui/shop/CUI01_07.h"

namespace {

using Clock = std::chrono::steady_clock;
// Every frame tells the engine that 1/60 s has passed, however long it really took, so engine time
// runs apart from wall time.
constexpr float kFrame = 1.0f / 60;

// `folder` ends in a slash, as it is set as the writable path unchanged. `nick` is also how a turn
// recognises that the login has come through, so the two players need different ones.
struct Player {
  std::string acct, password, nick, folder;
};

// The client's side of the run: frames, and the time spent with requests outstanding.
struct Client {
  // Seconds of wall time, added up in whole frames.
  double waiting = 0;
  long requests = 0;
  long matchEnds = 0;
  long frameCount = 0;
  // Once set it stays set: playRound and the round loop test it to stop early, and the run is then
  // reported as an error.
  bool failed = false;

  void frame() {
    // Sampled before the step, because a reply handled inside the frame would already have left
    // the count. A request sent during a frame therefore counts from the next frame on.
    const bool outstanding = CClientNet::getInst()->inFlight() > 0;
    const auto start = Clock::now();
    engine::Director::getInstance().mainLoop(kFrame);
    ++frameCount;
    if (outstanding) waiting += std::chrono::duration<double>(Clock::now() - start).count();
  }
  // Frames until `done` holds; false (and the run marked failed) after 60 s of wall time.
  bool until(const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::seconds(60);
    // The condition is tested before the first frame, so one that already holds costs no frame.
    while (!done()) {
      // The assignment marks the run failed and its negation gives the false to return.
      if (Clock::now() > end) return !(failed = true);
      frame();
    }
    return true;
  }
  bool settled() {
    return until([] {
      return CClientNet::getInst()->inFlight() == 0 &&
             !engine::Director::getInstance().isInTransition();
    });
  }
  // Engine seconds, not wall seconds: frames(4) steps about 240 frames, however quickly they pass.
  void frames(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) frame();
  }
};

// Null while the layer is absent, of another type or hidden, so a wait can poll it each frame
// until the screen is up.
template <class Screen>
Screen* shown(int layer) {
  auto* screen = dynamic_cast<Screen*>(CLayerManager::getInst()->getLayer(layer));
  return screen != nullptr && screen->isVisible() ? screen : nullptr;
}

// Depth first, a node before its children, and the first match wins. A node with the right tag
// that is no menu item is passed over, but its children are still searched.
engine::MenuItem* item(engine::Node* root, int tag) {
  if (root == nullptr) return nullptr;
  if (auto* found = dynamic_cast<engine::MenuItem*>(root); found && root->getTag() == tag)
    return found;
  for (engine::Node* child : root->getChildren())
    if (engine::MenuItem* found = item(child, tag)) return found;
  return nullptr;
}

// The press of a screen's menu item, as its menu reports it.
void press(CBaseUI* screen, int tag) {
  // Without a matching item nothing is pressed; the wait for the next screen then times out and
  // marks the run failed.
  if (engine::MenuItem* found = item(screen, tag)) screen->menuCallBack(found);
}

bool inMenu() {
  return dynamic_cast<CMenuScene*>(CGameManager::getInst()->getCurrentScene()) != nullptr;
}

// Speaks to the server over its own connection, not through the game's client, so these requests
// are in none of the counters.
void makeAccount(server::GameServer& server, const Player& player) {
  httplib::SSLClient http("127.0.0.1", server.port());
  http.set_ca_cert_path(server.authorityPath().c_str());
  http.enable_server_certificate_verification(true);
  auto post = [&](const std::string& path, const std::string& body, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Token", token);
    auto result = http.Post("/api" + path, headers, body, "application/x-www-form-urlencoded");
    // No reply gives a null value and an unreadable body a discarded one; the parser is told not
    // to throw.
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
  };
  post("/user/reg",
       "dev_id=0123456789&acct=" + player.acct + "&password=" + player.password +
           "&plat_id=0&version=v1.06.001&platform=Linux&channel_id=1000001",
       "");
  auto login =
      post("/user/login",
           "acct=" + player.acct + "&password=" + player.password + "&plat_id=0&uin=&session=", "");
  // The nick needs the token from the login, and must be set before the match: switchTo waits for
  // it and the other player is invited by it.
  post("/user/setuserinfo", "nick=" + player.nick + "&pic_id=1000", login.value("token", ""));
}

// The player's turn begins on their device: their files, their login, the lobby.
CUI01_04* switchTo(Client& client, const Player& player) {
  client.settled();
  engine::FileUtils::getInstance().setWritablePath(player.folder);
  DataMatchGameRecover* recover = CGameDataManager::getInst()->getDataMatchGameRecover();
  // The units still in memory belong to the player before; they go before this player's are
  // loaded.
  recover->units.clear();
  recover->load();
  CGameListData::forceInstance();
  CMatchResultData::forceInstance();
  CAccountData::forceInstance();
  CNetDelegate::getInst()->setbIsGameStateMenu(true);
  CNetDelegate::getInst()->LoginReq(player.acct, player.password, 0, "");
  // Being in the menu proves nothing, as the previous turn ended there too; the nick shows that
  // this player's account data has arrived.
  client.until([&] { return CAccountData::instance()->nick == player.nick && inMenu(); });
  client.settled();
  GlobalSchedule::refreshDt();
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MatchLobby);
  CUI01_04* lobby = nullptr;
  client.until([&] { return (lobby = shown<CUI01_04>(eLT_MatchLobby)) != nullptr; });
  client.settled();
  return lobby;
}

// From the match screen through tools, the game, the settlement and back.
void playRound(Client& client, int score) {
  CUI01_06* match = nullptr;
  client.until([&] { return (match = shown<CUI01_06>(eLT_MatchRounds)) != nullptr; });
  if (client.failed) return;
  press(match, CUI01_06::kStartTag);
  CUI01_07* tools = nullptr;
  client.until([&] { return (tools = shown<CUI01_07>(eLT_Tools)) != nullptr; });
  client.settled();
  if (client.failed) return;
  tools->start();
  CMatchGameView* view = nullptr;
  // The view and its HUD must both exist before the game is touched; the view is looked up afresh
  // each frame because the scene may still change.
  client.until([&] {
    engine::Node* scene = CGameManager::getInst()->getCurrentScene();
    view = scene ? dynamic_cast<CMatchGameView*>(scene->getChildByTag(eLT_GameView)) : nullptr;
    return view != nullptr && CLayerManager::getInst()->getLayer(eLT_MatchHud) != nullptr;
  });
  if (client.failed) return;
  client.frames(4);
  DataGamingInfo* game = CGameDataManager::getInst()->getDataGamingInfo();
  // No moves are played: the result is written straight into the game's data, and gameOver() then
  // ends the game with it.
  game->score = score;
  game->rowsRemoved = 20;
  // Dropped before the game ends, so that the hasInstance() below can only see this round's result
  // and not the one left by the round before.
  CSingleMatchResultInfo::freeInstance();
  view->gameOver();
  ScoreCount* settlement = nullptr;
  client.until([&] {
    return (settlement = shown<ScoreCount>(eLT_ScoreCount)) != nullptr &&
           CSingleMatchResultInfo::hasInstance() && settlement->isControllable();
  });
  // `failed` is tested first: after a timeout there may be no result to read. A status other than
  // 0 fails the run as well.
  if (client.failed || CSingleMatchResultInfo::instance()->status != 0) {
    client.failed = true;
    return;
  }
  press(settlement, ScoreCount::kOkTag);
  client.until([] { return inMenu() && shown<CUI01_06>(eLT_MatchRounds) != nullptr; });
}

void BM_WholeMatchTwoClients(benchmark::State& state) {
  const std::string root = std::filesystem::temp_directory_path().string() + "/bench_match";
  const char* source = std::getenv("GAME_SOURCE_DIR");
  double wall = 0, waiting = 0;
  long requests = 0, matchEnds = 0, frames = 0;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = root + "/" + std::to_string(run++);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    server::GameServer::Options options;
    options.dataDir = folder + "/server";
    options.quiet = true;
    options.adjust = [](server::Settings& settings) { settings.passwordIterations = 1000; };
    server::GameServer server(options);
    server.start();
    const Player alice{"alice_b", "pw-alice", "Alice", folder + "/alice/"};
    const Player bob{"bob_b", "pw-bob", "Bob", folder + "/bob/"};
    makeAccount(server, alice);
    makeAccount(server, bob);
    engine::Director& director = engine::Director::getInstance();
    // The director, renderer, sizes and file paths are set up before gameMain, which starts the
    // game on top of them.
    director.reset();
    engine::Renderer::install(std::make_unique<engine::NullRenderer>());
    director.setFrameSize({640, 960});
    director.setDesignResolutionSize({640, 960});
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(
        (source ? std::string(source) : std::filesystem::current_path().string()) + "/Resources/");
    files.setWritablePath(alice.folder);
    files.setSearchPaths(AppDelegate::searchPaths("Simple"));
    GameOptions game;
    game.serverUrl = "https://127.0.0.1:" + std::to_string(server.port());
    game.caFile = server.authorityPath();
    Client client;
    gameMain(game);
    // Requests made while starting up finish before the observer is set, so they are not counted.
    client.settled();
    // The observer counts each request and then posts it itself; without that post the request
    // would go no further.
    CNetDelegate::getInst()->setRequestObserver([&client](const CClientNet::tagPostInfo& r) {
      ++client.requests;
      if (r.id() == 1071) ++client.matchEnds;
      CClientNet::getInst()->post(r);
    });
    state.ResumeTiming();

    const auto start = Clock::now();
    CUI01_04* lobby = switchTo(client, alice);
    CLayerManager::getInst()->showUI(eLT_NewMatch, true);
    // The match screen that this leads to is awaited at the start of playRound.
    if (auto* create = shown<CUI01_05>(eLT_NewMatch)) create->createWithFriend(bob.nick);
    // Alice scores higher in the first two rounds (1200 to 900, 1500 to 1000) and Bob in the third
    // (2000 to 800).
    const int aliceScores[3] = {1200, 1500, 800}, bobScores[3] = {900, 1000, 2000};
    for (int r = 0; r < 3 && !client.failed; ++r) {
      // In the first round Alice is already logged in and has just created the match; later she
      // must take over from Bob and open it from the lobby.
      if (r > 0) {
        lobby = switchTo(client, alice);
        if (lobby) lobby->openMatch(0);
      }
      playRound(client, aliceScores[r]);
      lobby = switchTo(client, bob);
      if (lobby) lobby->openMatch(0);
      playRound(client, bobScores[r]);
    }
    client.settled();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    state.PauseTiming();
    // The round number stands at 4 once all three rounds are over. It is read before the teardown
    // below.
    const bool ended = !client.failed && TempGameResultData::instance()->round == 4;
    wall += elapsed;
    waiting += client.waiting;
    requests += client.requests;
    matchEnds += client.matchEnds;
    frames += client.frameCount;
    // The observer holds a reference to `client`, which ends with this iteration, so it is removed
    // first.
    CNetDelegate::getInst()->setRequestObserver({});
    CLayerManager::getInst()->reset();
    director.reset();
    // The server's data lies inside the folder, so it stops before the folder is deleted.
    server.stop();
    std::filesystem::remove_all(folder);
    // Reported only after the teardown, so a failed run also stops its server and removes its
    // files.
    if (!ended) {
      state.SkipWithError("the match did not reach its end");
      break;
    }
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["requests"] = static_cast<double>(requests) / runs;
  // A share between wall-time sums, unlike the other counters, which are averages per run.
  state.counters["waiting"] = wall > 0 ? waiting / wall : 0;
  state.counters["wall_s"] = wall / runs;
  state.counters["match_ends"] = static_cast<double>(matchEnds) / runs;
  state.counters["frames"] = static_cast<double>(frames) / runs;
}
BENCHMARK(BM_WholeMatchTwoClients)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

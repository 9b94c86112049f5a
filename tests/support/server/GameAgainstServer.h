// GameAgainstServer: a test fixture that runs the whole game client against game-server in this
// process over verified HTTPS on loopback, and the player's ways of using it: waiting while the
// frames go on, finding a shown screen, tapping a node, typing into a box, reading the prompt.
// End-to-end tests of screens that talk to the server derive from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CLayerManager.h"
#include "server/Game.h"
#include "server/GameServer.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempDir.h"

class CCreateRoleUI;
class CLoginUI;
class CUI01_07;
class ScoreCount;
namespace engine {
class EditBox;
class Node;
}  // namespace engine

namespace testing_support {

// Another player on the server, as GameAgainstServer::newOtherPlayer made it.
struct OtherPlayer {
  std::string acct, nick, token, password;
  int id = 0;
};

class GameAgainstServer : public ::testing::Test {
 protected:
  // Boots the headless engine on the game's content; the server is configured but not started,
  // so a test can still change `serverOptions` (and install its own platform) first.
  void SetUp() override;
  void TearDown() override;

  // Starts game-server (unless startServer did) and launches the game pointed at it.
  void start();
  void startServer();
  // The launch itself: the game's entry point with the server's address and authority. A test of
  // a host launches the game the way that host does.
  virtual bool launch(const std::string& serverUrl, const std::string& caFile);
  // The game's next launch in this process: the logic state again, as a restart reaches it.
  void startAgain();

  // Runs frames in real time until `condition` holds or `seconds` have passed.
  bool waitFor(const std::function<bool()>& condition, double seconds = 30);
  // Frames until every reply is in and handled and no scene is fading in.
  bool settle(double seconds = 30);

  // The screen of `layer` when it exists, is a `Screen` and is visible.
  template <class Screen>
  Screen* shown(int layer) {
    auto* screen = dynamic_cast<Screen*>(CLayerManager::getInst()->getLayer(layer));
    return screen && screen->isVisible() ? screen : nullptr;
  }
  // Waits until the screen of `layer` is shown; null after `seconds` without it.
  template <class Screen>
  Screen* waitForScreen(int layer, double seconds = 30) {
    Screen* screen = nullptr;
    waitFor([&] { return (screen = shown<Screen>(layer)) != nullptr; }, seconds);
    return screen;
  }

  // Taps the middle of `node` once the game has settled, and lets a menu's press animation end.
  void tap(engine::Node* node);
  void tapIn(engine::Node* parent, int tag);
  // Taps the edit box and types `text` as a player would, replacing what it held.
  void type(engine::Node* parent, int tag, const std::string& text);
  // The text of the newest prompt box line, empty when none is shown.
  std::string lastPrompt() const;
  static std::string text(const char* key);

  // First start on the installed platform up to the built role creation screen holding the
  // server's first suggested nickname (the story cartoon has played). `atLogin` sees the login
  // screen once its device account is known, before its start button is tapped.
  CCreateRoleUI* firstStartToRoleCreation(const std::function<void(CLoginUI*)>& atLogin = {});
  // The same, then the suggested nickname confirmed; true once the game scene runs.
  bool firstStartWithARole();
  // The menu state with `layer` shown (as the menu's buttons open it, the first-run tutorial
  // set aside); true once the menu scene runs, so that touches reach it, and has settled.
  bool toMenu(int layer);
  static engine::EditBox* nickBox(CCreateRoleUI* role);
  // From the shown tool screen: starts the game, lets its clock run out with `score` points on
  // `rows` rows (what the player dug) and waits for the settlement's match-end reply; null when
  // a step failed. closeSettlement taps its OK once it takes touches; true once the menu runs.
  ScoreCount* playToSettlement(CUI01_07* tools, int score, int rows);
  // The same for a game already starting (a reward order starts its game itself).
  ScoreCount* settleStartingGame(int score, int rows);
  bool closeSettlement(ScoreCount* settlement);
  // Taps the shown menu item tagged `tag` anywhere under `screen`.
  void tapItem(engine::Node* screen, int tag);
  // The online hub shows the server's new notices, then the week's tasks, once after a login:
  // closed as a player closes them.
  void closeHubPopUps();

  // Another player's client, talking to the server straight: set-up that no screen of this
  // player can do. `post` sends one form to "/api" + `path` (with `token` when given); a reply
  // that does not arrive reads as status -1.
  nlohmann::json post(const std::string& path, const std::string& body,
                      const std::string& token = "");
  // Registered as account `name` (its password is "pw-" + name), logged in and named `nick`,
  // or `name` when no nickname is given.
  OtherPlayer newOtherPlayer(const std::string& name, const std::string& nick = {});
  // A game's end with `score` points on 10 rows, signed as the client signs it, sent with
  // `token`: of `matchType` (server/Game.h) in the one-against-one match `matchId` when not 0.
  // The reply's status. playRankGame: a primary rank game's.
  int sendGameEnd(const std::string& token, int score, int matchType, int64_t matchId);
  int playRankGame(const std::string& token, int score) {
    return sendGameEnd(token, score, server::matchType::rankPrimary, 0);
  }
  // The logged-in client's own token, as its requests carry it.
  static std::string ownToken();

  // The server's coin ledger: for every account the deltas sum to the balance, and the last
  // row's balance is the balance (tests of coin changes call it before they end).
  void expectLedgerConsistent();
  // Runs one statement with `value` bound to its one "?" on the server's database (a test sets
  // up what no screen can, such as prestige earned elsewhere).
  void execute(const char* sql, const std::string& value);
  // The logged-in player's coins as the server holds them.
  int64_t serverCoins();

  // How SetUp boots the engine (its search paths are the game's, set by SetUp).
  BootOptions bootOptions;
  EngineHarness engine_;
  TempDir data_;
  server::GameServer::Options serverOptions;
  std::unique_ptr<server::GameServer> server_;
};

}  // namespace testing_support

// GameAgainstServer: see GameAgainstServer.h.
#include "tests/support/server/GameAgainstServer.h"

#include <httplib.h>

#include "Game/CGameDataManager.h"
#include "Game/CMatchGameView.h"
#include "Game/DataGamingInfo.h"
#include "Public/CPromptBoxLayer.h"
#include "account/CCreateRoleUI.h"
#include "account/CLoginUI.h"
#include "app/AppDelegate.h"
#include "app/CGameManager.h"
#include "app/CGameSence.h"
#include "app/CGamingScence.h"
#include "app/CLogicNetSeam.h"
#include "app/CMenuScene.h"
#include "app/CStringManager.h"
#include "app/GameOptions.h"
#include "app/LayerIds.h"
#include "engine/core/Director.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/MenuItem.h"
#include "net/AccountRecords.h"
#include "net/CClientNet.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/MatchRecords.h"
#include "server/Crypto.h"
#include "tests/support/UiInspect.h"
#include "tests/support/server/LedgerCheck.h"
#include "ui/game/ScoreCount.h"
#include "ui/rewards/CUI02_12.h"
#include "ui/shop/CUI01_07.h"
#include "ui/social/CEventsPost.h"

namespace testing_support {

void GameAgainstServer::SetUp() {
  bootOptions.searchPaths = AppDelegate::searchPaths("Simple");
  engine_.boot(bootOptions);
  // The server's data goes into the fixture's own temporary directory, so accounts made by one
  // test do not show up in another.
  serverOptions.dataDir = data_.path();
  serverOptions.quiet = true;
  // Password hashing at its real cost would make every login of a test take a second.
  serverOptions.adjust = [](server::Settings& settings) { settings.passwordIterations = 1000; };
}

// gtest calls this before the fixture's members are destroyed, so the seam is cleared while the
// engine and the server still exist.
void GameAgainstServer::TearDown() { CLogicNetSeam::install(nullptr); }

void GameAgainstServer::startServer() {
  server_ = std::make_unique<server::GameServer>(serverOptions);
  ASSERT_TRUE(server_->start());
}

// The address is put together only after the server has started, since the port is asked from it.
// The server's own authority file goes along so that the client can verify its certificate.
void GameAgainstServer::start() {
  if (!server_) startServer();
  ASSERT_NE(server_, nullptr);
  ASSERT_TRUE(
      launch("https://127.0.0.1:" + std::to_string(server_->port()), server_->authorityPath()));
}

bool GameAgainstServer::launch(const std::string& serverUrl, const std::string& caFile) {
  GameOptions options;
  options.serverUrl = serverUrl;
  options.caFile = caFile;
  return gameMain(options);
}

// Within one process the singletons outlive the first run, so account data, launch state and the
// tutorial flag are dealt with before the logic state is entered again.
void GameAgainstServer::startAgain() {
  CAccountData::forceInstance();
  CNetDelegate::getInst()->resetLaunchState();
  DataCenter::setBool(kFlagTutorialDue, false);
  CGameManager::getInst()->changeState(CGameManager::eGS_Logic, -1);
}

// Replies come over a real socket, so the limit is in real seconds; purely simulated time could
// run out before a reply arrives.
bool GameAgainstServer::waitFor(const std::function<bool()>& condition, double seconds) {
  return engine_.stepUntilInRealTime(condition, seconds);
}

bool GameAgainstServer::settle(double seconds) {
  return waitFor(
      [] {
        // Both must hold in the same check, because a handled reply may itself start a scene
        // change.
        return CClientNet::getInst()->inFlight() == 0 &&
               !engine::Director::getInstance().isInTransition();
      },
      seconds);
}

// The position is worked out after settling, when a running transition can no longer move the
// node. The assertions leave only this function: after a failed tap the test is marked failed, but
// the caller goes on.
void GameAgainstServer::tap(engine::Node* node) {
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(settle());
  engine_.tap(worldPosition(node));
  engine_.stepFor(0.6f);  // a menu frame's slide ends
}

void GameAgainstServer::tapIn(engine::Node* parent, int tag) {
  ASSERT_NE(parent, nullptr);
  tap(parent->getChildByTag(tag));
}

void GameAgainstServer::type(engine::Node* parent, int tag, const std::string& text) {
  ASSERT_NE(parent, nullptr);
  auto* box = dynamic_cast<engine::EditBox*>(parent->getChildByTag(tag));
  ASSERT_NE(box, nullptr);
  engine_.tap(worldPosition(box));
  ASSERT_EQ(engine::EditBox::focused(), box);
  // The byte length is an upper limit for the key presses, as a UTF-8 character takes at least one
  // byte: a name of two three-byte characters starts the guard at 6, and the loop stops as soon as
  // the box is empty. The guard also ends the loop if the box ignores the key.
  for (std::size_t guard = box->getText().size(); guard > 0 && !box->getText().empty(); --guard) {
    engine_.eraseKey();
  }
  ASSERT_EQ(box->getText(), "");
  engine_.typeText(text);
}

std::string GameAgainstServer::lastPrompt() const {
  CPromptBoxLayer* prompts = CPromptBoxLayer::current();
  if (!prompts || prompts->entries().empty()) return {};
  return labelText(prompts->entries().back().label);
}

std::string GameAgainstServer::text(const char* key) {
  return CStringManager::getInst()->getString(key);
}

// It returns a value, so gtest's ASSERT macros cannot be used; each EXPECT is followed by its own
// check that gives up with null.
CCreateRoleUI* GameAgainstServer::firstStartToRoleCreation(
    const std::function<void(CLoginUI*)>& atLogin) {
  start();
  CLoginUI* login = waitForScreen<CLoginUI>(eLT_Login);
  EXPECT_NE(login, nullptr);
  if (!login) return nullptr;
  // The login screen can be shown before its account is known, and both atLogin and the start
  // button need that account.
  EXPECT_TRUE(waitFor([&] { return !login->getCurrentAccount().empty(); }));
  if (atLogin) atLogin(login);
  tapIn(login->getChildByTag(CLoginUI::kStartViewTag), CLoginUI::kStartTag);
  CCreateRoleUI* role = waitForScreen<CCreateRoleUI>(eLT_CreateRole);
  EXPECT_NE(role, nullptr);
  // The story cartoon plays before the screen is built and the first nickname arrives.
  const bool ready =
      role && waitFor([&] { return role->isBuilt() && !nickBox(role)->getText().empty(); }, 60) &&
      settle();
  EXPECT_TRUE(ready);
  return ready ? role : nullptr;
}

bool GameAgainstServer::firstStartWithARole() {
  CCreateRoleUI* role = firstStartToRoleCreation();
  if (!role) return false;
  tapIn(role->getChildByTag(CCreateRoleUI::kPanelTag), CCreateRoleUI::kConfirmTag);
  // Confirming is judged by its effect: the current scene has to become the game scene.
  return waitFor([] {
    return dynamic_cast<CGamingScence*>(CGameManager::getInst()->getCurrentScene()) != nullptr;
  });
}

bool GameAgainstServer::toMenu(int layer) {
  DataCenter::setBool(kFlagTutorialDue, false);
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, layer);
  // The menu scene is built at once but takes touches only once the director runs it.
  return waitFor([] {
           CGameSence* menu = CGameManager::getInst()->getCurrentScene();
           return menu && menu->getParent() == engine::Director::getInstance().getRunningScene();
         }) &&
         settle();
}

// The tag alone does not decide: the node must also be a menu item and be shown, so a hidden item
// or a plain node with the same tag is passed over. The result goes straight to tap, whose null
// check reports a missing item.
void GameAgainstServer::tapItem(engine::Node* screen, int tag) {
  ASSERT_NE(screen, nullptr);
  tap(findNode(screen, [tag](engine::Node* node) {
    return node->getTag() == tag && dynamic_cast<engine::MenuItem*>(node) != nullptr &&
           isShown(node);
  }));
}

// Closes one pop-up per pass and settles in between, since closing the first may bring up the
// next. With notices and then tasks, the third pass finds neither and returns. Four passes are the
// limit, so a pop-up that stays open cannot hang the test.
void GameAgainstServer::closeHubPopUps() {
  ASSERT_TRUE(settle());
  for (int guard = 0; guard < 4; ++guard) {
    if (auto* notices = shown<CEventsPost>(eLT_EventsPost)) {
      tapIn(notices, CEventsPost::kCloseTag);
    } else if (auto* tasks = shown<CUI02_12>(eLT_WeekReward)) {
      tapIn(tasks, CUI02_12::kCloseTag);
    } else {
      return;
    }
    ASSERT_TRUE(settle());
  }
}

ScoreCount* GameAgainstServer::playToSettlement(CUI01_07* tools, int score, int rows) {
  EXPECT_NE(tools, nullptr);
  if (!tools || !settle()) return nullptr;
  tapItem(tools, CUI01_07::kStartTag);
  return settleStartingGame(score, rows);
}

// Waits for both the game view and its display, then writes the result into the game data and ends
// the game by hand. The view pointer found by the last check is used after the wait.
ScoreCount* GameAgainstServer::settleStartingGame(int score, int rows) {
  CMatchGameView* view = nullptr;
  EXPECT_TRUE(waitFor([&] {
    engine::Node* scene = CGameManager::getInst()->getCurrentScene();
    view = scene ? dynamic_cast<CMatchGameView*>(scene->getChildByTag(eLT_GameView)) : nullptr;
    return view != nullptr && CLayerManager::getInst()->getLayer(eLT_MatchHud) != nullptr;
  }));
  if (!view) return nullptr;
  engine_.stepFor(4);  // the display's start countdown
  DataGamingInfo* game = CGameDataManager::getInst()->getDataGamingInfo();
  // Score and rows are written before gameOver, so that the game ends with these numbers.
  game->score = score;
  game->rowsRemoved = rows;
  // A result left by an earlier game would satisfy the hasInstance wait below at once, before this
  // game's match-end reply is in.
  CSingleMatchResultInfo::freeInstance();
  view->gameOver();
  ScoreCount* settlement = waitForScreen<ScoreCount>(eLT_ScoreCount);
  EXPECT_NE(settlement, nullptr);
  if (!settlement) return nullptr;
  EXPECT_TRUE(waitFor([] { return CSingleMatchResultInfo::hasInstance(); }));
  EXPECT_TRUE(settle());
  return settlement;
}

// The settlement must not be null. Each check also runs 0.2 seconds of frames, which moves its
// animation on until it takes touches.
bool GameAgainstServer::closeSettlement(ScoreCount* settlement) {
  if (!waitFor([&] {
        engine_.stepFor(0.2f);
        return settlement->isControllable();
      }))
    return false;
  tapItem(settlement, ScoreCount::kOkTag);
  return waitFor([] {
    return dynamic_cast<CMenuScene*>(CGameManager::getInst()->getCurrentScene()) != nullptr;
  });
}

// Null when the panel is missing or its tagged child is no edit box, so callers can wait for the
// screen to be built.
engine::EditBox* GameAgainstServer::nickBox(CCreateRoleUI* role) {
  engine::Node* panel = role->getChildByTag(CCreateRoleUI::kPanelTag);
  return dynamic_cast<engine::EditBox*>(panel ? panel->getChildByTag(CCreateRoleUI::kNickBoxTag)
                                              : nullptr);
}

void GameAgainstServer::expectLedgerConsistent() {
  ASSERT_NE(server_, nullptr);
  // The namespace is needed: the bare name would find this member function, which takes no
  // argument.
  testing_support::expectLedgerConsistent(server_->storage());
}

void GameAgainstServer::execute(const char* sql, const std::string& value) {
  ASSERT_NE(server_, nullptr);
  server::Storage::Lease connection = server_->storage().acquire();
  connection->prepare(sql).bind(value).run();
}

// Reads the database, not the client's copy, for the account the client is logged in with. The
// result -1 means no such account, which keeps it apart from a balance of 0.
int64_t GameAgainstServer::serverCoins() {
  server::Storage::Lease connection = server_->storage().acquire();
  server::Statement read = connection->prepare("SELECT coin FROM accounts WHERE acct = ?");
  read.bind(CAccountData::instance()->acct);
  return read.step() ? read.integer(0) : -1;
}

// Uses a connection of its own that checks the same authority as the game does. The call blocks
// and steps no frames, so the game under test stands still meanwhile.
nlohmann::json GameAgainstServer::post(const std::string& path, const std::string& body,
                                       const std::string& token) {
  httplib::SSLClient client("127.0.0.1", server_->port());
  client.set_ca_cert_path(server_->authorityPath().c_str());
  client.enable_server_certificate_verification(true);
  client.set_read_timeout(60);
  httplib::Headers headers = {{"User-Agent", "CLIENT(v1.06.001;Linux640x960;find 5;1.0)"}};
  if (!token.empty()) headers.emplace("Token", token);
  auto result =
      client.Post(("/api" + path).c_str(), headers, body, "application/x-www-form-urlencoded");
  if (!result) return {{"status", -1}};
  // With exceptions turned off, a body that is not JSON gives a discarded value instead of
  // throwing.
  return nlohmann::json::parse(result->body, nullptr, false);
}

// Registers, logs in and sets the nickname in that order, because the last request needs the token
// from the login. Name and nickname go into the forms unescaped, so they must not hold characters
// such as '&', '+' or '%'.
OtherPlayer GameAgainstServer::newOtherPlayer(const std::string& name, const std::string& nick) {
  // The values follow the field order of OtherPlayer: acct, nick, token, password, id. The token
  // and the id are filled in after the login.
  OtherPlayer player{name, nick.empty() ? name : nick, "", "pw-" + name, 0};
  EXPECT_EQ(post("/user/reg", "dev_id=0123456789&acct=" + name + "&password=" + player.password +
                                  "&plat_id=0&version=v1.06.001&platform=Linux")["status"],
            0);
  const nlohmann::json login = post(
      "/user/login", "acct=" + name + "&password=" + player.password + "&plat_id=0&uin=&session=");
  player.token = login.value("token", "");
  player.id = login["user_detail"].value("acct_id", 0);
  EXPECT_EQ(
      post("/user/setuserinfo", "nick=" + player.nick + "&pic_id=1000", player.token)["status"], 0);
  return player;
}

int GameAgainstServer::sendGameEnd(const std::string& token, int score, int matchType,
                                   int64_t matchId) {
  // This text is both sent and hashed, so its field order and spelling are part of the signature;
  // the fields added below lie outside the hash.
  const std::string numbers = "match_id=" + std::to_string(matchId) +
                              "&character_num=0&coin=0&mark=" + std::to_string(score) +
                              "&lines=10&mushroom_count=0&match_type=" + std::to_string(matchType);
  // The digest covers the numbers followed by a fixed salt. A reply without a status reads as -1,
  // as does one that never arrives.
  return post("/game/match_end",
              numbers + "&tool_id=&verify=" + server::md5Hex(numbers + "tfy19salt") +
                  "&character_id=0&character_show=0",
              token)
      .value("status", -1);
}

std::string GameAgainstServer::ownToken() {
  const std::string& line = CLoginData::instance()->tokenLine;
  // Takes what follows the first colon, so "Token:abc" gives "abc". Without a colon, find returns
  // npos, adding 1 wraps to 0, and the whole line is returned.
  return line.substr(line.find(':') + 1);
}

}  // namespace testing_support

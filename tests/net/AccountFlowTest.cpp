// The ways into the game against game-server over verified HTTPS, played by touches: a first
// start through the device account, role creation and the first-run tutorial; the next start
// from the stored login; the save-password box; a nickname the server refuses; the publisher's
// quick registration; a platform account that registers itself; a token that expires in play.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Public/CCButton.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/GraySprite.h"
#include "Public/Prompt.h"
#include "account/CCreateRoleUI.h"
#include "account/CLoginUI.h"
#include "account/CPondletLoginUI.h"
#include "app/AppDelegate.h"
#include "app/CGameManager.h"
#include "app/CGamingScence.h"
#include "app/CLayerManager.h"
#include "app/CLogicNetSeam.h"
#include "app/CLogoScene.h"
#include "app/CStringManager.h"
#include "app/GameOptions.h"
#include "app/LayerIds.h"
#include "app/Platform.h"
#include "engine/core/Director.h"
#include "engine/ui/EditBox.h"
#include "net/AccountRecords.h"
#include "net/CClientNet.h"
#include "net/CFileManager.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"
#include "net/NetDialogs.h"
#include "server/GameServer.h"
#include "server/SocialProvider.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiInspect.h"
#include "tests/support/server/GameAgainstServer.h"

namespace net_test {
namespace {

using testing_support::labelText;
using testing_support::worldPosition;

// A platform that each test steers by writing its public fields. The getters read those fields at
// every call, so a value changed after start() is what the game gets the next time it asks.
// appExit() and fbLogin() only count their calls: the application does not end, and no login
// result follows by itself.
class AccountPlatform : public Platform {
 public:
  int getAccountType() override { return kind; }
  int getChannelType() override { return channel; }
  std::string getAccount() override { return account; }
  std::string getPassword() override { return password; }
  std::string getSessionId() override { return session; }
  void appExit() override { ++exits; }
  void fbLogin() override { ++facebookLogins; }
  std::string getfbUID() override { return facebookId; }
  int kind = 0;
  int facebookLogins = 0;
  std::string facebookId;
  int channel = kDefaultChannel;
  std::string account, password, session;
  int exits = 0;
};

// Fixture that puts an AccountPlatform in the game and adjusts the server's settings. Whatever a
// test wants to differ from the start (channel, kind, token lifetime) has to be set before it
// calls start() or firstStartToRoleCreation().
class AccountFlow : public testing_support::GameAgainstServer {
 protected:
  void SetUp() override {
    auto platform = std::make_unique<AccountPlatform>();
    // Taken before the move, which leaves the local pointer null. PlatformMgr owns the object from
    // then on, and platform_ only looks at it.
    platform_ = platform.get();
    PlatformMgr::getInstance().setPlatform(std::move(platform));
    GameAgainstServer::SetUp();
    // The lambda captures this and reads tokenLifetime_ when it is run, not here. A test body can
    // therefore still change the lifetime, as long as the server has not yet been given its
    // settings.
    serverOptions.adjust = [this](server::Settings& settings) {
      settings.passwordIterations = 1000;
      // The one word that the nickname test expects the server to refuse after the screen has let
      // it through.
      settings.bannedWords.push_back("wicked");
      settings.tokenLifetimeSeconds = tokenLifetime_;
    };
  }

  // First start on the default platform, up to the role creation screen with a nickname; the
  // login screen names the device account it is about to use.
  CCreateRoleUI* firstStartToRoleCreation() {
    // The base method has to be named in full, because this one hides it. The callback checks the
    // login screen while it is still open, as it is gone by the time role creation is returned.
    return GameAgainstServer::firstStartToRoleCreation([](CLoginUI* login) {
      EXPECT_EQ(labelText(login->getChildByTag(CLoginUI::kStartViewTag)
                              ->getChildByTag(CLoginUI::kAccountLineTag)),
                "默认账号：" + login->getCurrentAccount());
    });
  }
  // In seconds.
  int tokenLifetime_ = 3600;
  AccountPlatform* platform_ = nullptr;
};

// Only the copied strings, account and nick, are carried over the restart to compare with. The
// screens and sprites of the first start are not touched after startAgain().
TEST_F(AccountFlow, AFirstStartCreatesARoleAndPlaysTheTutorialAndTheNextStartLogsIn) {
  CCreateRoleUI* role = firstStartToRoleCreation();
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(shown<CLoginUI>(eLT_Login), nullptr);  // closed when role creation opened
  const CFileManager::tagUserInf stored = CFileManager::instance()->readUserInf();
  EXPECT_EQ(stored.savedFlag, 1u);
  // The device account's password is a decimal number from 1000000 up to, but not including,
  // 1900000, so it has seven digits: 1899999 would pass and 1900000 would fail. Text that is no
  // number makes std::stol throw, which fails the test as well.
  EXPECT_EQ(stored.password.size(), 7u);
  EXPECT_GE(std::stol(stored.password), 1000000);
  EXPECT_LT(std::stol(stored.password), 1900000);
  const std::string account = stored.account;

  // The second picture, and the nickname the server suggested.
  engine_.tap({425, 440});
  EXPECT_EQ(role->getChosenPicture(), CCreateRoleUI::kSecondPicture);
  // The heads carry consecutive tags from kHeadTag on, so the second picture is kHeadTag + 1. The
  // one not chosen is the grey one.
  auto* first = static_cast<GraySprite*>(role->getChildByTag(CCreateRoleUI::kHeadTag));
  auto* second = static_cast<GraySprite*>(role->getChildByTag(CCreateRoleUI::kHeadTag + 1));
  EXPECT_TRUE(first->getIsGray());
  EXPECT_FALSE(second->getIsGray());
  EXPECT_FLOAT_EQ(second->getScale(), 1.0f);  // back from 1.2 once the touch ended
  const std::string nick = nickBox(role)->getText();
  ASSERT_FALSE(nick.empty());
  tapIn(role->getChildByTag(CCreateRoleUI::kPanelTag), CCreateRoleUI::kConfirmTag);
  ASSERT_TRUE(waitFor([] {
    return dynamic_cast<CGamingScence*>(CGameManager::getInst()->getCurrentScene()) != nullptr;
  }));
  EXPECT_TRUE(DataCenter::getBool(kFlagTutorialDue));
  EXPECT_EQ(CAccountData::instance()->nick, nick);
  EXPECT_EQ(CAccountData::instance()->picId, CCreateRoleUI::kSecondPicture);

  startAgain();
  CLoginUI* login = nullptr;
  ASSERT_TRUE(waitFor([&] { return (login = shown<CLoginUI>(eLT_Login)) != nullptr; }));
  EXPECT_EQ(login->getCurrentAccount(), account);
  engine::Node* frame = login->getChildByTag(CLoginUI::kMenuFrameTag);
  // With a login stored, the menu offers to change the account instead of entering an existing
  // one.
  EXPECT_TRUE(frame->getChildByTag(CLoginUI::kChangeAccountTag)->isVisible());
  EXPECT_FALSE(frame->getChildByTag(CLoginUI::kExistingAccountTag)->isVisible());
  tapIn(login->getChildByTag(CLoginUI::kStartViewTag), CLoginUI::kStartTag);
  // Both conditions are needed: the nickname can be there while other requests are still
  // unanswered, and the checks below want the login finished.
  ASSERT_TRUE(waitFor([] {
    return CAccountData::instance()->nick.size() > 0 && CClientNet::getInst()->inFlight() == 0;
  }));
  EXPECT_EQ(CAccountData::instance()->nick, nick);
  // An account that already has a role must pass by role creation, so neither screen may remain.
  EXPECT_TRUE(waitFor([] {
    return CLayerManager::getInst()->getLayer(eLT_CreateRole) == nullptr &&
           CLayerManager::getInst()->getLayer(eLT_Login) == nullptr;
  }));
  EXPECT_EQ(CReConnectLayer::current(), nullptr);
  EXPECT_EQ(platform_->exits, 0);
}

// The first start stores a login with its password, and the second login has to overwrite it. The
// role is never created, so role creation opening again is the sign that the second login
// succeeded.
TEST_F(AccountFlow, SavePasswordUntickedStoresTheLoginWithoutItsPassword) {
  ASSERT_NE(firstStartToRoleCreation(), nullptr);
  const CFileManager::tagUserInf first = CFileManager::instance()->readUserInf();
  startAgain();
  CLoginUI* login = nullptr;
  ASSERT_TRUE(waitFor([&] { return (login = shown<CLoginUI>(eLT_Login)) != nullptr; }));
  tapIn(login->getChildByTag(CLoginUI::kMenuFrameTag), CLoginUI::kChangeAccountTag);
  engine::Node* panel = login->getChildByTag(CLoginUI::kLoginPanelTag);
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(
      static_cast<engine::EditBox*>(panel->getChildByTag(CLoginUI::kAccountBoxTag))->getText(),
      first.account);
  // A single tap must leave the option off, so the test counts on the box starting out ticked.
  tapIn(panel, CLoginUI::kSavePasswordTag);
  EXPECT_FALSE(login->isSavePassword());
  // Nothing was typed, so the panel has to log in with the account and password it already holds.
  tapIn(panel, CLoginUI::kConfirmTag);
  ASSERT_TRUE(
      waitFor([] { return CLayerManager::getInst()->getLayer(eLT_CreateRole) != nullptr; }));
  const CFileManager::tagUserInf stored = CFileManager::instance()->readUserInf();
  // The flag says that a login is stored, not that its password is: it stays 1 beside an empty
  // password.
  EXPECT_EQ(stored.savedFlag, 1u);
  EXPECT_EQ(stored.account, first.account);
  EXPECT_EQ(stored.password, "");
}

TEST_F(AccountFlow, NicknamesRefusedByTheScreenOrTheServerArePrompted) {
  CCreateRoleUI* role = firstStartToRoleCreation();
  ASSERT_NE(role, nullptr);
  const struct {
    std::string nick;
    const char* key;
  } cases[] = {
      {"", "TIPS_QINGSHURUNC"},
      {"a b", "TIPS_BNSRKG"},
      {"客服", "TIPS_YMGXX"},
      {"wicked", "TIPS_NICHENGHANYOUMINGANZI"},  // only the server's word list has it
  };
  // Back on this screen asks the platform to exit. AccountPlatform only counts the call, so the
  // test can go on with the same screen.
  engine_.backKey();
  EXPECT_EQ(platform_->exits, 1);
  engine::Node* panel = role->getChildByTag(CCreateRoleUI::kPanelTag);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nick);
    // Drops the previous case's prompt, so that lastPrompt() below can only report this case's.
    CPromptBoxLayer::freeInstance();
    type(panel, CCreateRoleUI::kNickBoxTag, c.nick);
    tapIn(panel, CCreateRoleUI::kConfirmTag);
    // A word that only the server refuses needs a round trip, so the requests must be answered
    // before the prompt is read.
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastPrompt(), text(c.key));
    EXPECT_EQ(shown<CCreateRoleUI>(eLT_CreateRole), role);
  }
  // The dice brings another suggestion, which the server takes.
  nickBox(role)->setText("");
  tapIn(panel, CCreateRoleUI::kDiceTag);
  // The box was emptied just before, so any text in it now is the new suggestion.
  ASSERT_TRUE(waitFor([&] { return !nickBox(role)->getText().empty(); }));
  tapIn(panel, CCreateRoleUI::kConfirmTag);
  EXPECT_TRUE(waitFor([] {
    return dynamic_cast<CGamingScence*>(CGameManager::getInst()->getCurrentScene()) != nullptr;
  }));
}

TEST_F(AccountFlow, APublisherStartRegistersQuicklyAndLogsInAsTheEmailAtPondlet) {
  // Set before start(), because the channel decides the login screen: this one brings
  // CPondletLoginUI, where the tests on the default channel get CLoginUI. The child tags of
  // CLoginUI serve for both.
  platform_->channel = kPublisherChannel;
  platform_->kind = 7;
  start();
  CPondletLoginUI* login = nullptr;
  ASSERT_TRUE(
      waitFor([&] { return (login = shown<CPondletLoginUI>(eLT_PondletLogin)) != nullptr; }));
  engine::Node* view = login->getChildByTag(CLoginUI::kStartViewTag);
  EXPECT_FALSE(view->getChildByTag(CLoginUI::kStartTag)->isVisible());
  // A publisher login the publisher refuses is told, and the panel stays.
  tapIn(login->getChildByTag(CLoginUI::kMenuFrameTag), CLoginUI::kExistingAccountTag);
  engine::Node* panel = login->getChildByTag(CLoginUI::kLoginPanelTag);
  type(panel, CLoginUI::kAccountBoxTag, "nobody@pondlet.test");
  type(panel, CLoginUI::kPasswordBoxTag, "wrong1");
  tapIn(panel, CLoginUI::kConfirmTag);
  // The publisher's refusal shows as a Prompt, not in the CPromptBoxLayer that the nickname and
  // registration tests clear. It is freed before the panel is tapped again.
  ASSERT_TRUE(waitFor([] { return Prompt::current() != nullptr; }));
  EXPECT_TRUE(panel->isVisible());
  Prompt::freeInstance();
  tapIn(panel, CLoginUI::kCloseTag);
  // The back key asks the platform to end the application.
  engine_.backKey();
  EXPECT_EQ(platform_->exits, 1);
  tapIn(view, CLoginUI::kQuickRegisterTag);
  engine::Node* success = login->getChildByTag(CLoginUI::kSuccessPanelTag);
  ASSERT_TRUE(waitFor([&] { return success->isVisible(); }));
  // Quick registration makes up the address itself, so the test reads it from the screen and
  // compares the later records with it.
  const std::string email = login->getCurrentAccount();
  EXPECT_TRUE(email.find('@') != std::string::npos) << email;
  // The kind the platform reported, 7, is remembered as the preferred one.
  EXPECT_EQ(DataCenter::getInt(kSlotPreferredAccountKind), 7);
  tapIn(success, CLoginUI::kEnterTag);
  ASSERT_TRUE(
      waitFor([] { return CLayerManager::getInst()->getLayer(eLT_CreateRole) != nullptr; }));
  // The account logged in carries a suffix that the stored one lacks: for an address x@y, acct is
  // x@y@pondlet while the file keeps x@y.
  EXPECT_EQ(CAccountData::instance()->acct, email + "@pondlet");
  const CFileManager::tagUserInf stored = CFileManager::instance()->readUserInf();
  EXPECT_EQ(stored.savedFlag, 1u);
  EXPECT_EQ(stored.account, email);
  EXPECT_EQ(stored.password, login->getCurrentPassword());
}

// No screen is tapped here: the platform's account and token must carry the game through
// registration and login to the logo scene.
TEST_F(AccountFlow, APlatformAccountRegistersItselfThenLogsInWithItsAccessToken) {
  platform_->kind = 2;
  platform_->account = "p20261225";
  platform_->password = "shared-by-all";
  start();
  // The token is issued from the running server's settings, so it can be made only after start().
  // It has to be in place before waitFor() lets the login go on, and it expires an hour from now.
  platform_->session = server::issueSocialToken(server_->settings(), "p20261225",
                                                static_cast<int64_t>(time(nullptr)) + 3600);
  ASSERT_TRUE(waitFor([] {
    return dynamic_cast<CLogoScene*>(CGameManager::getInst()->getCurrentScene()) != nullptr;
  }));
  EXPECT_EQ(CAccountData::instance()->acct, "p20261225");
  const CFileManager::tagUserInf stored = CFileManager::instance()->readUserInf();
  EXPECT_EQ(stored.savedFlag, 1u);
  EXPECT_EQ(stored.account, "p20261225");
  EXPECT_EQ(CReConnectLayer::current(), nullptr);
}

TEST_F(AccountFlow, AnExpiredTokenIsRenewedInPlayWithoutThePlayerNoticing) {
  // Set before the first start, since the server takes the lifetime when its settings are
  // adjusted.
  tokenLifetime_ = 2;
  CCreateRoleUI* role = firstStartToRoleCreation();
  ASSERT_NE(role, nullptr);
  tapIn(role->getChildByTag(CCreateRoleUI::kPanelTag), CCreateRoleUI::kConfirmTag);
  ASSERT_TRUE(waitFor([] {
    return dynamic_cast<CGamingScence*>(CGameManager::getInst()->getCurrentScene()) != nullptr;
  }));
  const std::string nick = CAccountData::instance()->nick;
  // Half a second more than the two-second lifetime, so the token held since the login has run out
  // by the next request.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  // Capturing starts after the sleep, so the expiry looked for below is one met by the request
  // that follows.
  testing_support::LogCapture log;
  CUserData::forceInstance();
  CNetDelegate::getInst()->userInfoReq(CAccountData::instance()->acct, false);
  ASSERT_TRUE(waitFor([&] { return CUserData::instance()->nick == nick; }));
  EXPECT_TRUE(settle());
  // Without this check the test would also pass if the token were still valid, as nothing else
  // here shows that a renewal took place.
  EXPECT_TRUE(log.contains("token expired")) << "the token did not expire: nothing was renewed";
  EXPECT_EQ(CReConnectLayer::current(), nullptr);
  EXPECT_EQ(lastPrompt(), "");
  EXPECT_NE(dynamic_cast<CGamingScence*>(CGameManager::getInst()->getCurrentScene()), nullptr);
}

// The shared Facebook password proves nothing: the platform's access token in the session field
// does, and without it the login is refused.
TEST_F(AccountFlow, AFacebookLoginIsProvenByTheAccessTokenNotTheSharedPassword) {
  platform_->channel = kPublisherChannel;
  platform_->kind = 6;
  platform_->facebookId = "fb20261225";
  start();
  CPondletLoginUI* login = nullptr;
  ASSERT_TRUE(
      waitFor([&] { return (login = shown<CPondletLoginUI>(eLT_PondletLogin)) != nullptr; }));
  struct Case {
    bool withToken;
    bool reachesRoleCreation;
  };
  // The refused case has to come first: a login that succeeds leaves for role creation, and the
  // Facebook button could not be tapped again.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.withToken ? "with the token" : "without it");
    // Without this, the first case's prompt would end the second case's wait at once.
    CPromptBoxLayer::freeInstance();
    platform_->session = c.withToken
                             ? server::issueSocialToken(server_->settings(), platform_->facebookId,
                                                        static_cast<int64_t>(time(nullptr)) + 3600)
                             : "";
    const int before = platform_->facebookLogins;
    tapIn(login->getChildByTag(CLoginUI::kStartViewTag), CLoginUI::kFacebookTag);
    // The tap only asks the platform to log in. Since fbLogin() just counts, the test posts the
    // event below that tells the game the login is done.
    EXPECT_EQ(platform_->facebookLogins, before + 1);
    EXPECT_EQ(DataCenter::getInt(kSlotPreferredAccountKind), 6);
    EventCenter::post(kEventFacebookLoggedIn);
    // Waits for either outcome, so a wrong one fails at the comparison below and not by running
    // out of time.
    ASSERT_TRUE(waitFor([&] {
      return !lastPrompt().empty() || CLayerManager::getInst()->getLayer(eLT_CreateRole) != nullptr;
    }));
    EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_CreateRole) != nullptr, c.reachesRoleCreation);
    if (!c.reachesRoleCreation) {
      EXPECT_EQ(lastPrompt(), text("TIPS_ZHANGHAOCW"));
    }
  }
  EXPECT_EQ(CAccountData::instance()->acct, platform_->facebookId);
  // Kept for renewing the token, not offered as a saved login.
  const CFileManager::tagUserInf stored = CFileManager::instance()->readUserInf();
  // The account is written to the file, but with the flag at 0, unlike the 1 that the other logins
  // leave.
  EXPECT_EQ(stored.savedFlag, 0u);
  EXPECT_EQ(stored.account, platform_->facebookId);
}

TEST_F(AccountFlow, TheRegistrationPanelChecksTheAccountThenRegistersAndLogsIn) {
  start();
  CLoginUI* login = nullptr;
  ASSERT_TRUE(waitFor([&] { return (login = shown<CLoginUI>(eLT_Login)) != nullptr; }));
  engine::Node* frame = login->getChildByTag(CLoginUI::kMenuFrameTag);
  // Read before the tap, because opening the registration panel moves the frame. A frame of 300 by
  // 200 at (500, 250) would end at (800, 50).
  const engine::Vec2 home = frame->getPosition();
  tapIn(frame, CLoginUI::kRegisterTag);
  engine::Node* panel = login->getChildByTag(CLoginUI::kRegisterPanelTag);
  ASSERT_TRUE(panel->isVisible());
  // The menu frame slid away by its own width to the right and its height downwards.
  EXPECT_FLOAT_EQ(frame->getPosition().x, home.x + frame->getContentSize().width);
  EXPECT_FLOAT_EQ(frame->getPosition().y, home.y - frame->getContentSize().height);
  // The last account has a character after the listed word, so the word must be found inside a
  // longer name and not just as the whole of it.
  const struct {
    const char* account;
    const char* password;
    const char* key;
  } refused[] = {
      {"", "pw1234", "TIPS_QSRZHHMM"},
      {"sprout7", "", "TIPS_QSRZHHMM"},
      {"a b", "pw1234", "TIPS_BNSRKG"},
      {"客服7", "pw1234", "TIPS_YMGXX"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.account);
    CPromptBoxLayer::freeInstance();
    type(panel, CLoginUI::kAccountBoxTag, c.account);
    type(panel, CLoginUI::kPasswordBoxTag, c.password);
    tapIn(panel, CLoginUI::kConfirmTag);
    EXPECT_EQ(lastPrompt(), text(c.key));
    // No wait comes before these checks: the screen refuses these entries by itself, and no
    // request may have gone out to the server.
    EXPECT_EQ(CClientNet::getInst()->inFlight(), 0u);
  }
  type(panel, CLoginUI::kAccountBoxTag, "sprout7");
  type(panel, CLoginUI::kPasswordBoxTag, "pw1234");
  tapIn(panel, CLoginUI::kConfirmTag);
  ASSERT_TRUE(
      waitFor([] { return CLayerManager::getInst()->getLayer(eLT_CreateRole) != nullptr; }));
  // Exactly the last entries typed, so nothing from the refused attempts was left in the boxes.
  const CFileManager::tagUserInf stored = CFileManager::instance()->readUserInf();
  EXPECT_EQ(stored.account, "sprout7");
  EXPECT_EQ(stored.password, "pw1234");
}

}  // namespace
}  // namespace net_test

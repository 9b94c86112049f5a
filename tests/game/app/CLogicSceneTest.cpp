// The logic scene with a platform that initialises and logs in on its own time: the version is
// checked only after the platform login, and the platform's logout and leave callbacks end the
// application or restart the logic state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Public/CCButton.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CLogicNetSeam.h"
#include "app/CLogicScene.h"
#include "app/CLogoScene.h"
#include "engine/core/Director.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "net/NetDialogs.h"
#include "tests/game/support/ShellTestSupport.h"

namespace {

// Stores the callbacks it is given instead of running them, so a test decides when initialising,
// login, logout or leaving happens by calling the stored member itself.
class SlowPlatform : public shell_test::RecordingPlatform {
 public:
  bool init(Callback done) override {
    initDone = std::move(done);
    // True comes back while the work is still pending; the end of initialising is reported only
    // when a test calls initDone.
    return true;
  }
  void login(Callback done) override { loginDone = std::move(done); }
  void logout(Callback onLogout) override { loggedOut = std::move(onLogout); }
  void leavePlatformUI(Callback onLeave) override { left = std::move(onLeave); }
  void pauseCallback(Callback onPause) override { paused = std::move(onPause); }
  bool isLogined() override { return logined; }

  Callback initDone, loginDone, loggedOut, left, paused;
  bool logined = true;
};

// Stands in for the network side: version checks are counted and nothing is sent, so a test drives
// the outcome by setting CVersionData and posting the event.
class CountingNet : public CLogicNetSeam {
 public:
  void checkVersion(int, int) override { ++checks; }
  void loginWithPlatformAccount() override {}
  std::string clientVersionForShow() override { return "v0"; }
  void clearOutstandingRequests() override {}
  // Static because install() takes ownership of the object and the tests keep no pointer to it. It
  // therefore carries over between tests, and SetUp sets it back to 0.
  static inline int checks = 0;
};

}  // namespace

class CLogicSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    auto owned = std::make_unique<SlowPlatform>();
    // The plain pointer is taken before the move, since owned is empty afterwards. PlatformMgr
    // owns the object from then on.
    platform = owned.get();
    PlatformMgr::getInstance().setPlatform(std::move(owned));
    CLogicNetSeam::install(std::make_unique<CountingNet>());
    CountingNet::checks = 0;
    // The platform and the net seam must be in place before this call, because the logic scene it
    // starts turns to the platform at once: initDone is already filled when the tests begin.
    CGameManager::getInst()->appRun();
    harness.stepFrames(1);
  }
  void TearDown() override { CLogicNetSeam::install(nullptr); }
  testing_support::EngineHarness harness;
  SlowPlatform* platform = nullptr;
};

TEST_F(CLogicSceneTest, TheVersionIsCheckedAfterThePlatformLogin) {
  auto* logic = dynamic_cast<CLogicScene*>(CGameManager::getInst()->getCurrentScene());
  ASSERT_NE(logic, nullptr);
  auto* logo = dynamic_cast<engine::Sprite*>(testing_support::findNode(logic, [](engine::Node* n) {
    auto* sprite = dynamic_cast<engine::Sprite*>(n);
    return sprite && sprite->getShownFile() == "logo.png";
  }));
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(testing_support::worldPosition(logo), (engine::Vec2{320, 480}));

  // The count is read after each stage: 0 before initialising ends, still 0 after initDone, and 1
  // only after loginDone.
  EXPECT_EQ(CountingNet::checks, 0);
  ASSERT_TRUE(platform->initDone);
  platform->initDone();
  EXPECT_EQ(CountingNet::checks, 0);
  ASSERT_TRUE(platform->loginDone);
  // The logout, leave and pause callbacks must be registered by the time initialising is done,
  // before the login has finished.
  EXPECT_TRUE(platform->loggedOut && platform->left && platform->paused);
  platform->loginDone();
  EXPECT_EQ(CountingNet::checks, 1);
}

// A check the server refused (a failed status, or a configuration the client refused) is no
// wait without end: the retry dialog asks again, and a passed check closes it and goes on.
TEST_F(CLogicSceneTest, ARefusedVersionCheckOffersARetryUntilACheckPasses) {
  // The login screen that opens at the end asks for a device account: kept off the network.
  CNetDelegate::getInst()->setRequestObserver([](const CClientNet::tagPostInfo&) {});
  platform->initDone();
  platform->loginDone();
  ASSERT_EQ(CountingNet::checks, 1);
  // With no forced update in play, the status set below is the only value that changes between the
  // rounds.
  CVersionData::instance()->mustUpdate = 0;
  int checks = 1;
  // Going round twice shows that a retry can itself be refused and offered again. The expected
  // count goes from 1 to 2 to 3, one new check for each tap.
  for (int refused : {3, -2}) {
    SCOPED_TRACE(refused);
    CVersionData::instance()->status = refused;
    EventCenter::post(kEventVersionChecked);
    ASSERT_NE(CReConnectLayer::current(), nullptr);
    EXPECT_EQ(CReConnectLayer::current()->getRetryKind(), CReConnectLayer::kRetryVersionCheck);
    EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_Login), nullptr);

    harness.stepFor(1.0f);
    // The button's position is read after the second has passed, because the tap is aimed at
    // wherever the button stands at that moment.
    CCButton* retry = CReConnectLayer::current()->getButton(CReConnectLayer::kRetryTag);
    ASSERT_NE(retry, nullptr);
    harness.tap(testing_support::worldPosition(retry));
    harness.stepFrames(1);
    // EXPECT_EQ evaluates its arguments once, so the expected count rises by exactly one a round.
    EXPECT_EQ(CountingNet::checks, ++checks);
  }
  // Status 0 is the pass: the same event that opened the dialog twice must now close it and open
  // the login screen.
  CVersionData::instance()->status = 0;
  EventCenter::post(kEventVersionChecked);
  harness.stepFrames(1);
  EXPECT_EQ(CReConnectLayer::current(), nullptr);
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_Login), nullptr);
  // The delegate is shared through getInst(), so an empty observer is put back for the tests that
  // follow.
  CNetDelegate::getInst()->setRequestObserver({});
}

TEST_F(CLogicSceneTest, ALogoutWithoutAnAccountEndsTheApplicationElseRestartsTheLogic) {
  platform->initDone();
  // The account name decides what a logout does: empty ends the application, while "player" below
  // restarts the logic state.
  CAccountData::instance()->acct.clear();
  platform->loggedOut();
  EXPECT_EQ(platform->calls.back(), "appExit");

  CAccountData::instance()->acct = "player";
  // Kept only to compare addresses; the old scene may be gone after the restart, so this pointer
  // must not be followed.
  CLogicScene* before = CLogicScene::current();
  platform->loggedOut();
  harness.stepFor(1.0f);
  EXPECT_NE(CLogicScene::current(), nullptr);
  EXPECT_NE(CLogicScene::current(), before) << "a fresh logic scene";

  platform->logined = false;
  platform->left();
  EXPECT_EQ(platform->calls.back(), "appExit");
}

TEST_F(CLogicSceneTest, ALateLoginAfterTheSceneHasGoneIsIgnored) {
  // Ending the initialising makes the scene hand over its login callback, which the platform then
  // keeps beyond the scene's own life.
  platform->initDone();
  CGameManager::getInst()->changeState(CGameManager::eGS_Logo, -1);
  harness.stepFor(1.0f);
  ASSERT_NE(dynamic_cast<CLogoScene*>(CGameManager::getInst()->getCurrentScene()), nullptr);
  EXPECT_EQ(CLogicScene::current(), nullptr);
  platform->loginDone();  // must not reach the freed logic scene
  EXPECT_EQ(CountingNet::checks, 0);
}

TEST_F(CLogicSceneTest, TheMapEditorBuildOpensTheEditorEntryInstead) {
  // SetUp has already started a logic scene without this flag, so the state is entered again for
  // it to count. The editor entry then opens without initDone or loginDone being called.
  DataCenter::setBool(kFlagMapEditorBuild, true);
  CGameManager::getInst()->changeState(CGameManager::eGS_Logic, -1);
  harness.stepFor(1.0f);
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_MapEditorEntry), nullptr);
}

TEST_F(CLogicSceneTest, TheLogoScreenPulsesItsCaptionAndPlaysTheFlowers) {
  CGameManager::getInst()->changeState(CGameManager::eGS_Logo, -1);
  harness.stepFor(1.0f);
  engine::Node* logoLayer = CGameManager::getInst()->getCurrentScene();
  // Returns the sprite that satisfies match, or null. The node type is tested first, so match
  // never receives a null sprite.
  auto findSprite = [logoLayer](const std::function<bool(engine::Sprite*)>& match) {
    return dynamic_cast<engine::Sprite*>(
        testing_support::findNode(logoLayer, [&match](engine::Node* n) {
          auto* sprite = dynamic_cast<engine::Sprite*>(n);
          return sprite && match(sprite);
        }));
  };
  engine::Sprite* caption =
      findSprite([](engine::Sprite* s) { return s->getShownFile() == "logo_text.png"; });
  ASSERT_NE(caption, nullptr);
  // Both start values lie outside the expected range of 1.0 to 1.5, so the first frame replaces
  // them. The tolerance of 0.02 allows for a peak that falls between two frames.
  float smallest = 10, largest = 0;
  for (int frame = 0; frame < 200; ++frame) {  // two full pulses
    harness.stepFrames(1);
    smallest = std::min(smallest, caption->getScale());
    largest = std::max(largest, caption->getScale());
  }
  EXPECT_NEAR(largest, 1.5f, 0.02f);
  EXPECT_NEAR(smallest, 1.0f, 0.02f);

  // rfind with position 0 can match only at the start, so this accepts frame names that begin with
  // "flower_" and not those that merely contain it.
  engine::Sprite* flowers =
      findSprite([](engine::Sprite* s) { return s->getShownFrameName().rfind("flower_", 0) == 0; });
  ASSERT_NE(flowers, nullptr);
  EXPECT_EQ(testing_support::worldPosition(flowers), (engine::Vec2{400, 140}));
  // A copy of the name, which stays as it was when the animation moves the sprite to another
  // frame.
  std::string before = flowers->getShownFrameName();
  harness.stepFor(0.35f);
  EXPECT_NE(flowers->getShownFrameName(), before);
}

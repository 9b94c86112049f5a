// The payment-type screen as a player uses it: the two message-only methods and Google Play
// while its store is not ready leave the screen as it was; a price-list method notes the method
// and its pay-type code, makes way for the price list, which asks for that code's rows.
#include <gtest/gtest.h>

#include "Public/Prompt.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "engine/ui/LabelTTF.h"
#include "net/DataCenter.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/shop/FBPay.h"

namespace {

using game_screens_test::ScreenFixture;

// Taps the method buttons of the payment-type screen on a platform whose store readiness each case
// can set. press() finds a button by its tag, taps it and steps two frames; the tests then read
// the outcome from the open layers, the prompt, the DataCenter slots and the recorded 1062
// requests. The platform belongs to PlatformMgr, while the fixture keeps a plain pointer to it for
// switching readiness. A last test checks the layout of the buttons themselves.
class StorePlatform : public shell_test::RecordingPlatform {
 public:
  StorePlatform() : RecordingPlatform(1010001, 7) {}
  bool bIsGooglePlayReady() override { return ready; }
  bool ready = false;
};

class FBPayTest : public ::testing::Test, public ScreenFixture {
 protected:
  FBPayTest() {
    auto owned = std::make_unique<StorePlatform>();
    // The pointer is taken before the move, which leaves owned empty; it is valid as long as
    // PlatformMgr holds this platform.
    store = owned.get();
    PlatformMgr::getInstance().setPlatform(std::move(owned));
  }
  // The buttons are children of the background, not of the screen. A failed ASSERT here leaves
  // only press(), so the calling test still runs on to its own checks.
  void press(FBPay* screen, int method) {
    engine::Node* button = screen->getBackground()->getChildByTag(FBPay::kMethodTagBase + method);
    ASSERT_NE(button, nullptr);
    harness.tap(testing_support::worldPosition(button));
    harness.stepFrames(2);
  }
  // Gives an empty string when no prompt is up, so a missing message fails the comparison instead
  // of crashing.
  static std::string message() {
    Prompt* prompt = Prompt::current();
    if (!prompt) return {};
    return testing_support::labelText(testing_support::findNode(
        prompt->getPanel(),
        [](engine::Node* node) { return dynamic_cast<engine::LabelTTF*>(node) != nullptr; }));
  }
  StorePlatform* store = nullptr;
};

TEST_F(FBPayTest, MessageMethodsAndAnUnreadyStoreLeaveTheScreenAsItWas) {
  auto* screen = dynamic_cast<FBPay*>(show(eLT_FBPay));
  ASSERT_NE(screen, nullptr);
  const struct {
    int method;
    const char* key;
  } cases[] = {{FBPay::eM_Mol, "MOL_NO_USER"},
               {FBPay::eM_PcPay, "COIN_PC_PAY"},
               {FBPay::eM_GooglePlay, "GOOGLEPLAY_READY"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    press(screen, c.method);
    EXPECT_EQ(message(), CStringManager::getInst()->getString(c.key));
    // Drops the prompt so that the next case cannot read this one's text.
    Prompt::freeInstance();
    // The same pointer as at the start: the screen was neither closed nor built again.
    EXPECT_EQ(layer(eLT_FBPay), screen);
    EXPECT_EQ(layer(eLT_FBPayVal), nullptr);
  }
  EXPECT_TRUE(requests(1062).empty());
}

TEST_F(FBPayTest, APriceListMethodOpensItsListByItsPayTypeCode) {
  const struct {
    int method;
    int code;
    bool storeReady;
  } cases[] = {{FBPay::eM_PayPal, 10905, false},
               {FBPay::eM_MyCardPayment, 10904, false},
               {FBPay::eM_MolWallet, 10907, false},
               {FBPay::eM_Publisher, 10901, false},
               {FBPay::eM_GooglePlay, 10801, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Only the Google Play row needs a ready store; the other rows open their lists without one.
    store->ready = c.storeReady;
    // Emptied for each case, so the count of exactly one request below belongs to this tap.
    sent.clear();
    auto* screen = dynamic_cast<FBPay*>(show(eLT_FBPay));
    ASSERT_NE(screen, nullptr);
    press(screen, c.method);
    EXPECT_EQ(layer(eLT_FBPay), nullptr) << "the payment-type screen makes way";
    ASSERT_NE(layer(eLT_FBPayVal), nullptr);
    EXPECT_EQ(DataCenter::getInt(kSlotPayMethod), c.method);
    EXPECT_EQ(DataCenter::getInt(kSlotPayTypeCode), c.code);
    const auto asked = requests(1062);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body, "pay_type=" + std::to_string(c.code));
    // The list is taken down so that the next case cannot pass on a list left over from this one.
    CLayerManager::getInst()->showUI(eLT_FBPayVal, false);
    CLayerManager::getInst()->removeLayer(eLT_FBPayVal);
  }
}

}  // namespace

TEST_F(FBPayTest, TheNineMethodButtonsLieOnTheScreenEachApartFromTheNext) {
  auto* screen = dynamic_cast<FBPay*>(show(eLT_FBPay));
  ASSERT_NE(screen, nullptr);
  const engine::Rect board = testing_support::worldBox(screen->getBackground());
  engine::Rect above{};
  for (int method = 1; method <= 9; ++method) {
    SCOPED_TRACE(method);
    engine::Node* button = screen->getBackground()->getChildByTag(FBPay::kMethodTagBase + method);
    ASSERT_NE(button, nullptr);
    const engine::Rect box = testing_support::worldBox(button);
    EXPECT_GE(box.minX(), board.minX());
    EXPECT_LE(box.maxX(), board.maxX());
    EXPECT_GE(box.minY(), board.minY());
    EXPECT_LE(box.maxY(), board.maxY());
    if (method > 1) {
      // y grows upwards and the buttons run down the screen, so each top edge must be at or below
      // the bottom edge of the button before it; touching edges pass.
      EXPECT_LE(box.maxY(), above.minY()) << "overlaps the button above";
    }
    above = box;
  }
}

// The coins-lack pop-up as a player uses it over a screen that could not afford something: the
// screen loses input while it is open and gets it back on every way out (closing, or paying
// and closing the coin shop or the payment-type screen), and the pay button shows the
// first-charge offer while it stands.
#include <gtest/gtest.h>

#include "app/CLayerManager.h"
#include "engine/ui/Menu.h"
#include "net/AccountRecords.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "ui/shop/CCoinsShop.h"
#include "ui/shop/CoinsLackLayer.h"
#include "ui/shop/FBPay.h"

namespace {

using game_screens_test::ScreenFixture;
using shell_test::RecordingScreen;

class CoinsLackLayerTest : public ::testing::Test, public ScreenFixture {
 protected:
  // The screen that asks: a recording stand-in for the strengthen screen.
  RecordingScreen* asking() {
    CLayerManager::getInst()->registerScreen(eLT_Tools, [] { return RecordingScreen::create(); });
    return static_cast<RecordingScreen*>(show(eLT_Tools));
  }
  void tapChild(engine::Node* parent, int tag) {
    engine::Node* node = parent->getChildByTag(tag);
    ASSERT_NE(node, nullptr) << "tag " << tag;
    harness.tap(testing_support::worldPosition(node));
    harness.stepFor(0.5f);
  }
  static engine::Node* findPopUp(engine::Node* root) {
    return testing_support::findNode(
        root, [](engine::Node* node) { return dynamic_cast<CoinsLackLayer*>(node) != nullptr; });
  }
};

TEST_F(CoinsLackLayerTest, EveryWayOutGivesTheAskingScreenItsInputBack) {
  struct Case {
    const char* name;
    int accountKind;
    bool pay;
    int purchaseScreen;  // shown by the pay button, closed by its back button
  };
  const Case cases[] = {{"closed", 0, false, 0},
                        {"coin shop", 0, true, eLT_CoinsShop},
                        {"payment types", 7, true, eLT_FBPay}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell_test::installRecordingPlatform(1000001, c.accountKind);
    RecordingScreen* screen = asking();
    ASSERT_NE(screen, nullptr);
    screen->events.clear();
    CoinsLackLayer* popUp = CoinsLackLayer::create(screen);
    ASSERT_NE(popUp, nullptr);
    harness.stepFrames(1);
    EXPECT_FALSE(screen->isControllable());
    tapChild(popUp, c.pay ? CoinsLackLayer::kPayTag : CoinsLackLayer::kCloseTag);
    EXPECT_EQ(findPopUp(harness.scene()), nullptr) << "the pop-up is gone after either button";
    if (c.pay) {
      CBaseUI* purchase = CLayerManager::getInst()->getLayer(c.purchaseScreen);
      ASSERT_NE(purchase, nullptr);
      EXPECT_TRUE(purchase->isVisible());
      EXPECT_FALSE(screen->isControllable()) << "covered by the purchase screen";
      engine::Node* back = purchase->getMainMenu()->getChildByTag(CCoinsShop::kBackTag);
      ASSERT_NE(back, nullptr);
      harness.tap(testing_support::worldPosition(back));
      harness.stepFrames(2);
      EXPECT_EQ(CLayerManager::getInst()->getLayer(c.purchaseScreen), nullptr);
      // The closing message: the asking screen takes input again in its own handling of it.
      EXPECT_EQ(screen->events, std::vector<std::string>{"message 531"});
    } else {
      EXPECT_TRUE(screen->isControllable());
    }
    CLayerManager::getInst()->removeLayer(eLT_Tools);
  }
}

TEST_F(CoinsLackLayerTest, ThePayButtonShowsTheFirstChargeOfferWhileItStands) {
  RecordingScreen* screen = asking();
  for (int firstRecharge : {0, 1}) {
    SCOPED_TRACE(firstRecharge);
    CAccountData::instance()->firstRecharge = firstRecharge;
    CoinsLackLayer* popUp = CoinsLackLayer::create(screen);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getChildByTag(CoinsLackLayer::kPayFirstChargeTag) != nullptr,
              firstRecharge != 0);
    EXPECT_EQ(popUp->getChildByTag(CoinsLackLayer::kPayTag) != nullptr, firstRecharge == 0);
    popUp->close();
  }
}

}  // namespace

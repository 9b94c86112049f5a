// The head-picture shop against game-server, played by touches: the first-visit guide, a picture
// too dear for the balance (the coins-lack pop-up and the coin shop over the shop, each giving
// the shop its input back when it closes), the same balance exactly paying a cheaper one, wearing
// it, its addition reaching the next settlement, the effect buttons and their pop-up, and prestige
// paying exactly. The ledger holds every coin change.
#include <gtest/gtest.h>

#include <string>

#include "Game/CGameDataManager.h"
#include "Game/DataGamingInfo.h"
#include "Public/CCButton.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "engine/core/Director.h"
#include "engine/io/Settings.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableView.h"
#include "net/AccountRecords.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "tests/support/UiInspect.h"
#include "tests/support/server/GameAgainstServer.h"
#include "ui/game/ScoreCount.h"
#include "ui/shop/CCoinsShop.h"
#include "ui/shop/CHeadImgShop.h"
#include "ui/shop/CoinsLackLayer.h"
#include "ui/shop/HeadEffectInfo.h"
#include "ui/shop/HeadImgGuideLayer.h"

namespace net_test {
namespace {

using testing_support::labelText;
using testing_support::spriteShows;

// The server's default catalogue: 1005 costs 500 coins and adds 2 %, 1006 costs 600, 1018 costs
// 100 prestige; every new account starts with 500 coins.
constexpr int kExactPicture = 1005;
constexpr int kDearPicture = 1006;
constexpr int kPrestigePicture = 1018;

class HeadImgShopFlow : public testing_support::GameAgainstServer {
 protected:
  void SetUp() override {
    GameAgainstServer::SetUp();
    serverOptions.adjust = [](server::Settings& settings) {
      settings.passwordIterations = 1000;
      settings.startingCoins = 500;
    };
  }
  void TearDown() override {
    if (server_) expectLedgerConsistent();
    GameAgainstServer::TearDown();
  }

  // A new player with a role, in the menu state on the head shop with its catalogue.
  CHeadImgShop* openShop() {
    return toMenu(eLT_HeadImgShop) ? shown<CHeadImgShop>(eLT_HeadImgShop) : nullptr;
  }
  static unsigned indexOf(int pictureId) {
    const auto& list = CHeadImgData::instance()->list;
    for (unsigned i = 0; i < list.size(); ++i) {
      if (list[i].id == pictureId) return i;
    }
    return static_cast<unsigned>(-1);
  }
  // The picture's row, scrolled to the top of the list as a player's drag would bring it.
  engine::Node* rowPicture(CHeadImgShop* shop, int pictureId) {
    shop->getTable()->scrollToIndex(indexOf(pictureId));
    engine_.stepFrames(2);
    engine::TableViewCell* row = shop->rowAt(indexOf(pictureId));
    return row ? row->getChildByTag(CHeadImgShop::kRowPictureTag) : nullptr;
  }
  // The effect button of `effect` on a row, inside its frame.
  static engine::Node* effectButton(engine::Node* picture, int effect) {
    for (engine::Node* child : picture->getChildren()) {
      if (engine::Node* button = child->getChildByTag(CHeadImgShop::kEffectButtonTag + effect))
        return button;
    }
    return nullptr;
  }
  std::string buttonShows(CHeadImgShop* shop, int pictureId) {
    auto* button = dynamic_cast<CCButton*>(
        rowPicture(shop, pictureId)->getChildByTag(CHeadImgShop::kRowButtonTag));
    return button ? spriteShows(button->getImageForState(CCButton::kStateNormal)) : "";
  }
  void tapRowButton(CHeadImgShop* shop, int pictureId) {
    engine::Node* picture = rowPicture(shop, pictureId);
    ASSERT_NE(picture, nullptr);
    tapIn(picture, CHeadImgShop::kRowButtonTag);
    ASSERT_TRUE(settle());
  }
  static CoinsLackLayer* coinsLack() {
    for (engine::Node* child : engine::Director::getInstance().getRunningScene()->getChildren()) {
      if (auto* layer = dynamic_cast<CoinsLackLayer*>(child)) return layer;
    }
    return nullptr;
  }
  static HeadImgGuideLayer* runningGuide() {
    for (engine::Node* child : engine::Director::getInstance().getRunningScene()->getChildren()) {
      if (auto* guide = dynamic_cast<HeadImgGuideLayer*>(child)) return guide;
    }
    return nullptr;
  }
  std::string shopLabel(CHeadImgShop* shop, int tag) { return labelText(shop->getChildByTag(tag)); }
};

TEST_F(HeadImgShopFlow, TheGuideRunsOnceThenADearPictureOpensTheShopAndAnExactBalancePays) {
  ASSERT_TRUE(firstStartWithARole());
  CHeadImgShop* shop = openShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shopLabel(shop, CHeadImgShop::kCoinLabelTag), "500");
  EXPECT_EQ(shopLabel(shop, CHeadImgShop::kOwnedLabelTag), "2/22");  // the two free ones
  EXPECT_EQ(shopLabel(shop, CHeadImgShop::kAdditionLabelTag), "0%");

  // The guide: its panel first, then the square; touches beside it are swallowed.
  HeadImgGuideLayer* guide = runningGuide();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->getStep(), 0);
  engine_.tap({49, 914});  // the back button, under the guide
  EXPECT_EQ(shown<CHeadImgShop>(eLT_HeadImgShop), shop);
  tapIn(guide->getChildByTag(HeadImgGuideLayer::kPanelTag), HeadImgGuideLayer::kConfirmTag);
  EXPECT_EQ(guide->getStep(), 1);
  engine::Settings::getInstance().reload();
  EXPECT_TRUE(engine::Settings::getInstance().getBool(HeadImgGuideLayer::kFlagKey));
  engine_.tap({49, 914});
  EXPECT_EQ(shown<CHeadImgShop>(eLT_HeadImgShop), shop);
  EXPECT_EQ(runningGuide(), guide);
  engine_.tap({HeadImgGuideLayer::kHoleX, HeadImgGuideLayer::kHoleY});
  engine_.stepFrames(2);
  EXPECT_EQ(runningGuide(), nullptr) << "the square ends the guide";

  // 600 coins with 500: the coins-lack pop-up over the shop, which waits without input; its
  // close button gives the input back at once.
  EXPECT_EQ(buttonShows(shop, kDearPicture), "coinShop_buyBtn_sc1.png");
  EXPECT_EQ(labelText(rowPicture(shop, kDearPicture)->getChildByTag(CHeadImgShop::kRowPriceTag)),
            "600");
  tapRowButton(shop, kDearPicture);
  EXPECT_EQ(lastPrompt(), text("TIPS_JBVU"));
  CoinsLackLayer* lack = coinsLack();
  ASSERT_NE(lack, nullptr);
  EXPECT_FALSE(shop->isControllable());
  EXPECT_FALSE(CHeadImgShop::isOwned(kDearPicture));
  tapIn(lack, CoinsLackLayer::kCloseTag);
  EXPECT_EQ(coinsLack(), nullptr);
  EXPECT_TRUE(shop->isControllable());
  // Again, and this time to the coin shop over the shop; leaving it by its own back button
  // (under the shop's) gives the shop its input back.
  tapRowButton(shop, kDearPicture);
  lack = coinsLack();
  ASSERT_NE(lack, nullptr);
  tapIn(lack, CoinsLackLayer::kPayTag);
  auto* coinShop = waitForScreen<CCoinsShop>(eLT_CoinsShop);
  ASSERT_NE(coinShop, nullptr);
  EXPECT_EQ(coinShop->getDispathDegalete(), shop);
  EXPECT_FALSE(shop->isControllable());
  ASSERT_NE(coinShop->getMainMenu(), nullptr);
  tapIn(coinShop->getMainMenu(), CCoinsShop::kBackTag);
  ASSERT_TRUE(settle());
  EXPECT_EQ(shown<CCoinsShop>(eLT_CoinsShop), nullptr);
  EXPECT_EQ(shown<CHeadImgShop>(eLT_HeadImgShop), shop);
  EXPECT_TRUE(shop->isControllable());

  // 500 coins with 500: bought, not worn, and the balance is the server's.
  tapRowButton(shop, kExactPicture);
  EXPECT_TRUE(CHeadImgShop::isOwned(kExactPicture));
  EXPECT_EQ(CAccountData::instance()->coin, 0);
  EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->coins, 0);
  EXPECT_EQ(shopLabel(shop, CHeadImgShop::kCoinLabelTag), "0");
  EXPECT_EQ(shopLabel(shop, CHeadImgShop::kOwnedLabelTag), "3/22");
  EXPECT_EQ(shopLabel(shop, CHeadImgShop::kAdditionLabelTag), "2%");
  EXPECT_EQ(buttonShows(shop, kExactPicture), "select_up.png");
  EXPECT_EQ(labelText(rowPicture(shop, kExactPicture)->getChildByTag(CHeadImgShop::kRowPriceTag)),
            text("HAVE_GET"));
  EXPECT_NE(CAccountData::instance()->picId, kExactPicture);

  // Worn: the row shows it, and the next visit's catalogue agrees.
  tapRowButton(shop, kExactPicture);
  EXPECT_EQ(CAccountData::instance()->picId, kExactPicture);
  EXPECT_EQ(buttonShows(shop, kExactPicture), "changeHead_sel.png");
  shop = openShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shopLabel(shop, CHeadImgShop::kOwnedLabelTag), "3/22");
  EXPECT_EQ(buttonShows(shop, kExactPicture), "changeHead_sel.png");

  // The next settlement asks the server for the additions and counts the bought 2 %.
  CGameDataManager::getInst()->getDataGamingInfo()->reset();
  CGameDataManager::getInst()->getDataGamingInfo()->score = 1000;
  CGameDataManager::getInst()->getDataGamingInfo()->rowsRemoved = 10;
  TempGameResultData::forceInstance()->gameMode = 3;
  CLayerManager::getInst()->showUI(eLT_ScoreCount, true, 10);
  auto* settlement = shown<ScoreCount>(eLT_ScoreCount);
  ASSERT_NE(settlement, nullptr);
  ASSERT_TRUE(waitFor([&] { return settlement->isAnswered(); }));
  EXPECT_FLOAT_EQ(settlement->getPictureAddition(), 0.02f);
  EXPECT_EQ(labelText(settlement->getChildByTag(ScoreCount::kAdditionTag)).substr(0, 3), "2% ");
}

TEST_F(HeadImgShopFlow, EffectsExplainThemselvesAndPrestigeEqualToThePricePays) {
  ASSERT_TRUE(firstStartWithARole());
  engine::Settings::getInstance().setBool(HeadImgGuideLayer::kFlagKey, true);
  {
    // The effects of a picture sit 50 apart from x 170; one of them explains itself.
    CHeadImgShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(effectButton(rowPicture(shop, 1000), 1), nullptr);
    engine::Node* picture = rowPicture(shop, 1001);
    const int effects[] = {1, 2, 9};
    for (int k = 0; k < 3; ++k) {
      engine::Node* button = effectButton(picture, effects[k]);
      ASSERT_NE(button, nullptr);
      EXPECT_FLOAT_EQ(button->getParent()->getPositionX(), 170.0f + 50.0f * k);
    }
    tap(effectButton(picture, 9));
    ASSERT_NE(HeadEffectInfo::current(), nullptr);
    EXPECT_EQ(HeadEffectInfo::current()->getEffectId(), 9);
    engine::Node* panel = HeadEffectInfo::current()->getChildByTag(HeadEffectInfo::kPanelTag);
    EXPECT_FALSE(labelText(panel->getChildByTag(HeadEffectInfo::kTextTag)).empty());
    tapIn(panel, HeadEffectInfo::kOkTag);
    EXPECT_EQ(HeadEffectInfo::current(), nullptr);
  }
  execute("UPDATE accounts SET prestige = 99 WHERE acct = ?", CAccountData::instance()->acct);
  CHeadImgShop* shop = openShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shopLabel(shop, CHeadImgShop::kPrestigeLabelTag), "99");
  tapRowButton(shop, kPrestigePicture);
  EXPECT_EQ(lastPrompt(), text("PRESTIGE_NO_ENOUGH"));
  EXPECT_FALSE(CHeadImgShop::isOwned(kPrestigePicture));
  EXPECT_TRUE(shop->isControllable());

  // Prestige spent elsewhere after the catalogue came: the server refuses, and a prestige
  // purchase refused offers no coins.
  execute("UPDATE accounts SET prestige = 100 WHERE acct = ?", CAccountData::instance()->acct);
  shop = openShop();
  ASSERT_NE(shop, nullptr);
  execute("UPDATE accounts SET prestige = 0 WHERE acct = ?", CAccountData::instance()->acct);
  tapRowButton(shop, kPrestigePicture);
  EXPECT_EQ(lastPrompt(), text("PRESTIGE_NO_ENOUGH"));
  EXPECT_EQ(coinsLack(), nullptr);
  EXPECT_TRUE(shop->isControllable());
  EXPECT_FALSE(CHeadImgShop::isOwned(kPrestigePicture));

  execute("UPDATE accounts SET prestige = 100 WHERE acct = ?", CAccountData::instance()->acct);
  shop = openShop();
  ASSERT_NE(shop, nullptr);
  tapRowButton(shop, kPrestigePicture);
  EXPECT_TRUE(CHeadImgShop::isOwned(kPrestigePicture));
  EXPECT_EQ(shopLabel(shop, CHeadImgShop::kPrestigeLabelTag), "0");
  EXPECT_EQ(shopLabel(shop, CHeadImgShop::kCoinLabelTag), "500") << "prestige costs no coins";
}

}  // namespace
}  // namespace net_test

// The coin shop against game-server, bought through the desktop platform's simulated store and
// played by touches: a purchase from the buy button to the server's balance, a replayed receipt,
// a purchase the platform cancels, and a purchase whose app dies after the store paid and before
// the server verified, completed at the next start. After every test the server's coin ledger
// explains every balance.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Game/CGameDataManager.h"
#include "Public/CCButton.h"
#include "account/CLoginUI.h"
#include "app/CGameManager.h"
#include "app/LayerIds.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableView.h"
#include "host/DesktopPlatform.h"
#include "net/AccountRecords.h"
#include "net/CClientNet.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "tests/support/UiInspect.h"
#include "tests/support/server/GameAgainstServer.h"
#include "ui/shop/CCoinsShop.h"
#include "ui/shop/CProcessForIap.h"
#include "ui/shop/CPurchaseController.h"

namespace {

using testing_support::labelText;

// The desktop platform with a store that can also cancel or hand back an old receipt, and a
// hook that runs before the store's answer reaches the game.
class StorePlatform : public host::DesktopPlatform {
 public:
  enum class Store { Pays, Cancels, ReplaysLastReceipt };
  StorePlatform() : DesktopPlatform(host::HostOptions{}) {}
  void buyAsyn(int orderId, const std::string& orderNumber, const std::string& product,
               const std::string& name, const std::string& secondName, float coins, int count,
               BuyCallback done) override {
    bought.push_back(product);
    if (store == Store::Cancels) {
      done({1, ""});
    } else if (store == Store::ReplaysLastReceipt) {
      done({0, lastReceipt});
    } else {
      DesktopPlatform::buyAsyn(orderId, orderNumber, product, name, secondName, coins, count,
                               [this, done](const tagBuyResult& result) {
                                 lastReceipt = result.receipt;
                                 if (beforeAnswer) beforeAnswer();
                                 done(result);
                               });
    }
  }
  Store store = Store::Pays;
  std::vector<std::string> bought;  // the product texts the game asked for
  std::string lastReceipt;
  std::function<void()> beforeAnswer;
};

class CoinShopFlow : public testing_support::GameAgainstServer {
 protected:
  void SetUp() override {
    auto platform = std::make_unique<StorePlatform>();
    platform_ = platform.get();
    PlatformMgr::getInstance().setPlatform(std::move(platform));
    GameAgainstServer::SetUp();
    CPurchaseController::getInst()->resetLaunchState();
  }
  void TearDown() override {
    if (server_) expectLedgerConsistent();
    CNetDelegate::getInst()->setRequestObserver(nullptr);
    GameAgainstServer::TearDown();
  }

  // A first start with a role, then the menu, where a coin button opens the shop.
  CCoinsShop* openShop() {
    if (!firstStartWithARole()) return nullptr;
    DataCenter::setBool(kFlagTutorialDue, false);
    CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MissionSelect);
    if (!waitFor([] { return CLayerManager::getInst()->getLayer(eLT_MissionSelect) != nullptr; }) ||
        !settle())
      return nullptr;
    return shopFromCoinButton();
  }
  CCoinsShop* shopFromCoinButton() {
    CCoinsShop::openFromCoinButton(eLT_MissionSelect);
    CCoinsShop* shop = waitForScreen<CCoinsShop>(eLT_CoinsShop);
    return shop && waitFor([shop] { return shop->isListBuilt(); }) && settle() ? shop : nullptr;
  }
  engine::Node* buyButton(CCoinsShop* shop, unsigned row) {
    engine::TableViewCell* cell = shop->getTable()->cellAtIndex(row);
    return cell ? cell->getChildByTag(CCoinsShop::kBuyButtonTag) : nullptr;
  }
  // Taps the buy button of `row` and waits until the purchase is over on the client.
  void buy(CCoinsShop* shop, unsigned row) {
    engine::Node* button = buyButton(shop, row);
    ASSERT_NE(button, nullptr);
    engine_.tap(testing_support::worldPosition(button));
    ASSERT_NE(CProcessForIap::current(), nullptr) << "the purchase covers the screen at once";
    EXPECT_EQ(CProcessForIap::current()->getText(), text("TIPS_JYCLZ"));
    ASSERT_TRUE(waitFor([] {
      return CPurchaseController::getInst()->getStage() == CPurchaseController::eStage::Idle;
    }));
    ASSERT_TRUE(settle());
  }
  int64_t serverCoins() const {
    return CAccountData::instance()->acctId > 0 ? coinsOf(CAccountData::instance()->acctId) : -1;
  }
  int64_t coinsOf(int accountId) const;
  static std::string shownBalance(CCoinsShop* shop) {
    return labelText(shop->getChildByTag(CCoinsShop::kBalanceTag));
  }
  static bool journalExists() {
    return engine::FileUtils::readFile(CPurchaseController::journalPath()).has_value();
  }

  StorePlatform* platform_ = nullptr;
};

int64_t CoinShopFlow::coinsOf(int accountId) const {
  server::Storage::Lease connection = server_->storage().acquire();
  server::Statement read = connection->prepare("SELECT coin FROM accounts WHERE id = ?");
  read.bind(static_cast<int64_t>(accountId));
  return read.step() ? read.integer(0) : -1;
}

TEST_F(CoinShopFlow, ABuyButtonBuysThePackageAndShowsTheServersBalance) {
  CCoinsShop* shop = openShop();
  ASSERT_NE(shop, nullptr);
  const auto& packages = server_->settings().packages;
  ASSERT_EQ(CCoinsShopData::instance()->list.size(), packages.size());
  EXPECT_EQ(shop->getTable()->getCellCount(), packages.size());
  const int64_t before = serverCoins();
  EXPECT_EQ(shownBalance(shop), std::to_string(before));
  engine::TableViewCell* second = shop->getTable()->cellAtIndex(1);
  ASSERT_NE(second, nullptr);
  // A bonus package shows its badge and its bonus line; a plain one neither.
  EXPECT_TRUE(second->getChildByTag(CCoinsShop::kRowBadgeTag)->isVisible());
  EXPECT_EQ(labelText(second->getChildByTag(CCoinsShop::kRowBonusTag)), "加送330金币");
  EXPECT_FALSE(
      shop->getTable()->cellAtIndex(0)->getChildByTag(CCoinsShop::kRowBadgeTag)->isVisible());
  EXPECT_EQ(labelText(second->getChildByTag(CCoinsShop::kRowPriceTag)), "￥30");

  buy(shop, 1);
  EXPECT_EQ(platform_->bought, std::vector<std::string>{"2"}) << "the goods id reaches the store";
  // The server credits the package with its bonus; the client shows the server's balance.
  EXPECT_EQ(serverCoins(), before + 3300 + 330);
  EXPECT_EQ(CAccountData::instance()->coin, before + 3300 + 330);
  EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->coins, before + 3300 + 330);
  EXPECT_EQ(shownBalance(shop), std::to_string(before + 3300 + 330));
  EXPECT_EQ(lastPrompt(), text("TIPS_GMCG"));
  EXPECT_FALSE(journalExists()) << "a verified receipt leaves the journal";
  // The first-charge state after the purchase, and the overlay gone two seconds after it.
  EXPECT_EQ(CAccountData::instance()->firstRecharge, 1);
  ASSERT_NE(CProcessForIap::current(), nullptr);
  engine_.stepFor(2.1f);
  EXPECT_EQ(CProcessForIap::current(), nullptr);
  EXPECT_TRUE(shop->isControllable());
}

// The shop goes with its scene while the store works: the purchase still ends, credited once,
// and nothing calls the freed shop.
TEST_F(CoinShopFlow, APurchaseOutlivesTheShopThatStartedIt) {
  CCoinsShop* shop = openShop();
  ASSERT_NE(shop, nullptr);
  const int64_t before = serverCoins();
  engine_.tap(testing_support::worldPosition(buyButton(shop, 0)));
  ASSERT_TRUE(waitFor([this] { return !platform_->bought.empty(); }));
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MissionSelect);
  ASSERT_TRUE(waitFor([] {
    return CPurchaseController::getInst()->getStage() == CPurchaseController::eStage::Idle;
  }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_CoinsShop), nullptr);
  EXPECT_EQ(serverCoins(), before + 600);
  EXPECT_EQ(CAccountData::instance()->coin, before + 600);
  EXPECT_FALSE(journalExists());
}

TEST_F(CoinShopFlow, AReplayedReceiptCreditsNothing) {
  CCoinsShop* shop = openShop();
  ASSERT_NE(shop, nullptr);
  buy(shop, 0);
  const int64_t paid = serverCoins();
  engine_.stepFor(2.1f);
  platform_->store = StorePlatform::Store::ReplaysLastReceipt;
  buy(shop, 0);
  EXPECT_EQ(serverCoins(), paid);
  EXPECT_EQ(CAccountData::instance()->coin, paid);
  EXPECT_EQ(lastPrompt(), text("TIPS_GMSB"));
  EXPECT_EQ(CProcessForIap::current(), nullptr) << "a refused receipt closes the overlay";
  EXPECT_FALSE(journalExists()) << "a receipt refused for good is not sent again";
}

TEST_F(CoinShopFlow, APurchaseTheStoreCancelsCreditsNothingAndGivesTheShopBack) {
  CCoinsShop* shop = openShop();
  ASSERT_NE(shop, nullptr);
  platform_->store = StorePlatform::Store::Cancels;
  const int64_t before = serverCoins();
  buy(shop, 0);
  EXPECT_EQ(lastPrompt(), text("TIPS_YHQXCZ"));
  EXPECT_EQ(CProcessForIap::current(), nullptr);
  EXPECT_EQ(serverCoins(), before);
  EXPECT_EQ(CAccountData::instance()->coin, before);
  EXPECT_EQ(shownBalance(shop), std::to_string(before));
  EXPECT_FALSE(journalExists());
  // The shop takes touches again: its back button returns to the screen of the coin button.
  tapIn(shop->getMainMenu(), CCoinsShop::kBackTag);
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_CoinsShop), nullptr);
}

TEST_F(CoinShopFlow, AReceiptPaidBeforeTheAppDiedIsVerifiedAtTheNextStart) {
  CCoinsShop* shop = openShop();
  ASSERT_NE(shop, nullptr);
  const int64_t before = serverCoins();
  // The store pays; from then on nothing the game sends reaches the server, as when the app dies.
  std::vector<CClientNet::tagPostInfo> lost;
  platform_->beforeAnswer = [&lost] {
    CNetDelegate::getInst()->setRequestObserver(
        [&lost](const CClientNet::tagPostInfo& request) { lost.push_back(request); });
  };
  engine_.tap(testing_support::worldPosition(buyButton(shop, 0)));
  ASSERT_TRUE(waitFor([&] { return !lost.empty(); }));
  ASSERT_EQ(lost.front().id(), 1037);
  // The receipt went percent-encoded, and it was on disk before it went.
  const std::string receipt = platform_->lastReceipt;
  ASSERT_NE(receipt.find('|'), std::string::npos);
  EXPECT_NE(lost.front().body.find("receiptdata=" + CNetDelegate::formEncode(receipt)),
            std::string::npos);
  EXPECT_EQ(lost.front().body.find('|'), std::string::npos);
  const std::vector<CPurchaseController::tagJournalEntry> journal =
      CPurchaseController::readJournal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].receipt, receipt);
  EXPECT_EQ(journal[0].goods, 1);
  EXPECT_EQ(serverCoins(), before);

  // The exchange fails: the overlay closes and says the purchase waits; the receipt stays.
  const std::int32_t verification = 1037;
  CNetDelegate::getInst()->handleError(&verification);
  EXPECT_EQ(CProcessForIap::current(), nullptr);
  EXPECT_EQ(lastPrompt(), text("TIPS_GMDYZ"));
  EXPECT_EQ(CPurchaseController::readJournal().size(), 1u);

  // The next start: a fresh controller, the stored login, and the receipt verified once.
  CNetDelegate::getInst()->setRequestObserver(nullptr);
  CPurchaseController::getInst()->resetLaunchState();
  startAgain();
  CLoginUI* login = waitForScreen<CLoginUI>(eLT_Login);
  ASSERT_NE(login, nullptr);
  tapIn(login->getChildByTag(CLoginUI::kStartViewTag), CLoginUI::kStartTag);
  ASSERT_TRUE(waitFor([&] { return serverCoins() == before + 600 && !journalExists(); }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(CAccountData::instance()->coin, before + 600);
  // A later login has nothing left to send.
  CPurchaseController::getInst()->resendJournal();
  EXPECT_EQ(CClientNet::getInst()->inFlight(), 0);
}

}  // namespace

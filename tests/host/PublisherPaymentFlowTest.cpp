// A publisher-channel account (kind 7) buys coins against game-server, played by touches: the
// coin button leads to the payment-type screen; PayPal's price list and its payment page on the
// server's simulated provider; the publisher balance, too low and then enough; a prepaid card
// with an empty number, a wrong card and a right one. The balance shown is always the server's,
// card numbers and passwords never reach the log, and the ledger explains every balance.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "Public/CCButton.h"
#include "Public/Prompt.h"
#include "account/CCreateRoleUI.h"
#include "account/CPondletLoginUI.h"
#include "app/CGameManager.h"
#include "app/CGamingScence.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/TableView.h"
#include "host/DesktopPlatform.h"
#include "net/AccountRecords.h"
#include "net/CClientNet.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiInspect.h"
#include "tests/support/server/GameAgainstServer.h"
#include "ui/shop/CCoinsShop.h"
#include "ui/shop/CPurchaseController.h"
#include "ui/shop/CardPay.h"
#include "ui/shop/FBPay.h"
#include "ui/shop/FBPayVal.h"
#include "ui/shop/MyCardBill.h"

namespace {

using testing_support::labelText;
using testing_support::worldPosition;

host::HostOptions publisherAccount() {
  host::HostOptions options;
  options.accountType = 7;
  options.channel = kPublisherChannel;
  return options;
}

// The desktop platform of a publisher account, counting the pages it opens, with a hook that
// runs before Google Play's answer reaches the game.
class PagePlatform : public host::DesktopPlatform {
 public:
  PagePlatform() : DesktopPlatform(publisherAccount()) {}
  void openURL(const std::string& url, bool exitAfter) override {
    opened.push_back(url);
    DesktopPlatform::openURL(url, exitAfter);
  }
  void googlePlayBuy(const std::string& productId, const std::string& orderNumber,
                     GooglePlayCallback done) override {
    DesktopPlatform::googlePlayBuy(productId, orderNumber,
                                   [this, done](const tagGooglePlayResult& result) {
                                     if (beforeGooglePlayAnswer) beforeGooglePlayAnswer();
                                     done(result);
                                   });
  }
  std::vector<std::string> opened;
  std::function<void()> beforeGooglePlayAnswer;
};

// The payment outcomes posted while it lives (events 43 and 44).
struct PaymentOutcomes : Handler {
  PaymentOutcomes() {
    for (int id : {kEventPaymentDone, kEventPaymentFailed}) EventCenter::subscribe(id, this);
  }
  void handleEvents(int eventId, void*) override { events.push_back(eventId); }
  std::vector<int> events;
};

class PublisherPaymentFlow : public testing_support::GameAgainstServer {
 protected:
  void SetUp() override {
    auto platform = std::make_unique<PagePlatform>();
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

  // A quick publisher registration and a role, then a coin button of the menu.
  FBPay* paymentTypeScreen() {
    start();
    CPondletLoginUI* login = waitForScreen<CPondletLoginUI>(eLT_PondletLogin);
    if (!login) return nullptr;
    tapIn(login->getChildByTag(CLoginUI::kStartViewTag), CLoginUI::kQuickRegisterTag);
    engine::Node* success = login->getChildByTag(CLoginUI::kSuccessPanelTag);
    if (!waitFor([&] { return success->isVisible(); })) return nullptr;
    email_ = login->getCurrentAccount();
    password_ = login->getCurrentPassword();
    tapIn(success, CLoginUI::kEnterTag);
    CCreateRoleUI* role = waitForScreen<CCreateRoleUI>(eLT_CreateRole);
    if (!role || !waitFor([&] { return role->isBuilt() && !nickBox(role)->getText().empty(); }, 60))
      return nullptr;
    tapIn(role->getChildByTag(CCreateRoleUI::kPanelTag), CCreateRoleUI::kConfirmTag);
    if (!waitFor([] {
          return dynamic_cast<CGamingScence*>(CGameManager::getInst()->getCurrentScene()) !=
                 nullptr;
        }))
      return nullptr;
    // From the menu, a coin button of the mission map.
    DataCenter::setBool(kFlagTutorialDue, false);
    CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MissionSelect);
    if (!waitFor([] { return CLayerManager::getInst()->getLayer(eLT_MissionSelect) != nullptr; }) ||
        !settle())
      return nullptr;
    CCoinsShop::openFromCoinButton(eLT_MissionSelect);
    FBPay* screen = waitForScreen<FBPay>(eLT_FBPay);
    EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_MissionSelect), nullptr)
        << "the coin button's screen makes way";
    EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_CoinsShop), nullptr);
    return screen;
  }
  void pressMethod(FBPay* screen, int method) {
    tapIn(screen->getBackground(), FBPay::kMethodTagBase + method);
  }
  // The price list of `method`, shown once its rows have arrived.
  FBPayVal* priceList(FBPay* screen, int method) {
    pressMethod(screen, method);
    FBPayVal* list = waitForScreen<FBPayVal>(eLT_FBPayVal);
    return list && waitFor([list] { return list->getRowCount() > 0; }) && settle() ? list : nullptr;
  }
  void tapRow(FBPayVal* list, unsigned row) {
    engine::TableViewCell* cell = list->getTable()->cellAtIndex(row);
    ASSERT_NE(cell, nullptr);
    tap(cell->getChildByTag(FBPayVal::kRowLabelTag));
  }
  std::string messageShown() {
    Prompt* prompt = Prompt::current();
    if (!prompt) return {};
    engine::Node* label = testing_support::findNode(prompt->getPanel(), [](engine::Node* node) {
      return dynamic_cast<engine::LabelTTF*>(node) != nullptr;
    });
    return labelText(label);
  }
  // Waits for the message pop-up and closes it; its text.
  std::string takeMessage() {
    waitFor([] { return Prompt::current() != nullptr; });
    const std::string shown = messageShown();
    Prompt::freeInstance();
    return shown;
  }
  nlohmann::json simulated(const std::string& path, const std::string& body) {
    httplib::SSLClient client("127.0.0.1", server_->port());
    client.set_ca_cert_path(server_->authorityPath().c_str());
    auto result = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
  }
  int64_t serverCoins() {
    server::Storage::Lease connection = server_->storage().acquire();
    server::Statement read = connection->prepare("SELECT coin FROM accounts WHERE acct = ?");
    read.bind(email_ + "@pondlet");
    return read.step() ? read.integer(0) : -1;
  }
  static std::string shownBalance(engine::Node* screen) {
    return labelText(screen->getChildByTag(CPayScreen::kBalanceTag));
  }
  void typeInto(engine::EditBox* box, const std::string& text) {
    ASSERT_NE(box, nullptr);
    engine_.tap(worldPosition(box));
    while (box->deleteBackward()) {
    }
    box->insertText(text);
  }
  CardPay* openCard(FBPay* screen) {
    pressMethod(screen, FBPay::eM_MyCardCard);
    CardPay* card = CardPay::current();
    return card && waitFor([card] { return !card->getOrderNumber().empty(); }) && settle()
               ? card
               : nullptr;
  }

  void cutOffAfterGooglePlaySold(bool reachedServer);

  std::string email_, password_;
  PagePlatform* platform_ = nullptr;
};

TEST_F(PublisherPaymentFlow, APaymentPageOfThePayPalListIsPaidOnTheProvidersPage) {
  FBPay* types = paymentTypeScreen();
  ASSERT_NE(types, nullptr);
  const int64_t before = serverCoins();
  EXPECT_EQ(shownBalance(types), std::to_string(before));
  FBPayVal* list = priceList(types, FBPay::eM_PayPal);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getRowCount(), server_->settings().payTypePackages.at(10905).size());
  EXPECT_EQ(list->rowLabel(0), "100 coins  (US$0.99)");
  tapRow(list, 0);
  // The page opens on the server's provider, the player pays there and comes back.
  ASSERT_TRUE(waitFor([&] { return serverCoins() == before + 100; }));
  ASSERT_TRUE(waitFor([&] { return shownBalance(list) == std::to_string(before + 100); }));
  EXPECT_EQ(CAccountData::instance()->coin, before + 100);
  ASSERT_EQ(platform_->opened.size(), 1u);
  EXPECT_EQ(platform_->opened[0].rfind(
                "https://127.0.0.1:" + std::to_string(server_->port()) + "/sim/pay/T", 0),
            0u);
}

// Google Play, once its store is ready: the store's purchase data goes to the server, which
// credits the order; the balance shown is the server's.
TEST_F(PublisherPaymentFlow, AGooglePlayPurchaseIsCreditedFromTheStoresPurchaseData) {
  FBPay* types = paymentTypeScreen();
  ASSERT_NE(types, nullptr);
  const int64_t before = serverCoins();
  FBPayVal* list = priceList(types, FBPay::eM_GooglePlay);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->rowLabel(1), "550 coins  (US$4.99)");
  tapRow(list, 1);
  EXPECT_EQ(takeMessage(), text("COIN_PAY_SUCCESS"));
  ASSERT_TRUE(waitFor([&] { return shownBalance(list) == std::to_string(before + 550); }));
  EXPECT_EQ(serverCoins(), before + 550);
}

// Google Play sells, and the app dies before it hears the server's credit: either the purchase
// data never left (`reachedServer` false) or the server credited it and the reply was lost. The
// data waits on disk; at the next start it goes again and the coins arrive exactly once.
void PublisherPaymentFlow::cutOffAfterGooglePlaySold(bool reachedServer) {
  FBPay* types = paymentTypeScreen();
  ASSERT_NE(types, nullptr);
  const int64_t before = serverCoins();
  FBPayVal* list = priceList(types, FBPay::eM_GooglePlay);
  ASSERT_NE(list, nullptr);
  std::vector<CClientNet::tagPostInfo> lost;
  platform_->beforeGooglePlayAnswer = [&lost] {
    CNetDelegate::getInst()->setRequestObserver(
        [&lost](const CClientNet::tagPostInfo& request) { lost.push_back(request); });
  };
  tapRow(list, 1);
  ASSERT_TRUE(waitFor([&] { return !lost.empty(); }));
  ASSERT_EQ(lost.front().id(), 1068);
  const std::vector<CPurchaseController::tagJournalEntry> journal =
      CPurchaseController::readJournal();
  ASSERT_EQ(journal.size(), 1u) << "the purchase data is on disk before it goes";
  EXPECT_TRUE(journal[0].isGooglePlay());
  EXPECT_NE(lost.front().body.find("token=" + CNetDelegate::formEncode(journal[0].receipt)),
            std::string::npos);
  EXPECT_EQ(serverCoins(), before);
  if (reachedServer) {
    const std::string token =
        lost.front().tokenHeader.substr(lost.front().tokenHeader.find(':') + 1);
    ASSERT_EQ(post("/pay/pay_notify_google", lost.front().body, token)["status"], 0);
    ASSERT_EQ(serverCoins(), before + 550);
  }
  const std::int32_t notification = 1068;
  CNetDelegate::getInst()->handleError(&notification);
  EXPECT_EQ(lastPrompt(), text("TIPS_GMDYZ"));
  EXPECT_EQ(CPurchaseController::readJournal().size(), 1u);

  // The next start: a fresh controller, the stored publisher login, the data sent once more.
  PaymentOutcomes outcomes;
  CNetDelegate::getInst()->setRequestObserver(nullptr);
  CPurchaseController::getInst()->resetLaunchState();
  startAgain();
  CPondletLoginUI* login = waitForScreen<CPondletLoginUI>(eLT_PondletLogin);
  ASSERT_NE(login, nullptr);
  tapIn(login->getChildByTag(CLoginUI::kStartViewTag), CLoginUI::kStartTag);
  ASSERT_TRUE(waitFor([&] {
    return !engine::FileUtils::readFile(CPurchaseController::journalPath()).has_value();
  }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(serverCoins(), before + 550);
  EXPECT_EQ(CAccountData::instance()->coin, before + 550);
  EXPECT_EQ(outcomes.events, std::vector<int>{kEventPaymentDone})
      << "credited now or before, the payment is done and nothing is said to have failed";
  CPurchaseController::getInst()->resendJournal();
  EXPECT_EQ(CClientNet::getInst()->inFlight(), 0) << "nothing is left to send";
}

TEST_F(PublisherPaymentFlow, AGooglePlaySaleTheServerNeverHeardOfIsCreditedAtTheNextStart) {
  cutOffAfterGooglePlaySold(false);
}

TEST_F(PublisherPaymentFlow, AGooglePlaySaleWhoseCreditReplyWasLostIsNotCreditedTwice) {
  cutOffAfterGooglePlaySold(true);
}

// Operator billing: the group's products under a rate line, a product's billing order named by
// its id, and the provider's page opened once although the price list under it is still there.
TEST_F(PublisherPaymentFlow, ABillingProductOpensItsPageOnce) {
  FBPay* types = paymentTypeScreen();
  ASSERT_NE(types, nullptr);
  const int64_t before = serverCoins();
  FBPayVal* groups = priceList(types, FBPay::eM_MyCardBilling);
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->getRowCount(), 1u);
  EXPECT_EQ(groups->rowLabel(0), "NT$6");
  tapRow(groups, 0);
  MyCardBill* bill = waitForScreen<MyCardBill>(eLT_MyCardBill);
  ASSERT_NE(bill, nullptr);
  ASSERT_TRUE(settle());
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_FBPayVal), nullptr) << "kept under it";
  EXPECT_EQ(labelText(bill->getBackground()->getChildByTag(MyCardBill::kRateTag)),
            "(NT$6 = 402金幣)");
  engine::TableViewCell* first = bill->getTable()->cellAtIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(labelText(first->getChildByTag(MyCardBill::kRowLabelTag)), "600 coins");
  tap(first->getChildByTag(MyCardBill::kRowLabelTag));
  ASSERT_TRUE(waitFor([&] { return serverCoins() == before + 600; }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(platform_->opened.size(), 1u);
}

TEST_F(PublisherPaymentFlow, ThePublisherBalancePaysOnlyWhenItHoldsThePrice) {
  FBPay* types = paymentTypeScreen();
  ASSERT_NE(types, nullptr);
  const int64_t before = serverCoins();
  FBPayVal* list = priceList(types, FBPay::eM_Publisher);
  ASSERT_NE(list, nullptr);
  tapRow(list, 0);
  EXPECT_EQ(takeMessage(), text("COIN_NO_ENOUGH"));
  EXPECT_EQ(serverCoins(), before);
  ASSERT_EQ(simulated("/sim/pondlet/topup",
                      "email=" + email_ + "&password=" + password_ + "&cents=100")["status"],
            0);
  tapRow(list, 0);
  EXPECT_EQ(takeMessage(), text("COIN_PAY_SUCCESS"));
  ASSERT_TRUE(waitFor([&] { return shownBalance(list) == std::to_string(before + 100); }));
  EXPECT_EQ(serverCoins(), before + 100);
}

TEST_F(PublisherPaymentFlow, APrepaidCardPaysOnlyWhenItsNumberAndPasswordAreRight) {
  testing_support::LogCapture log;
  FBPay* types = paymentTypeScreen();
  ASSERT_NE(types, nullptr);
  const int64_t before = serverCoins();
  CardPay* card = openCard(types);
  ASSERT_NE(card, nullptr);
  // No number: a prompt, and the pop-up waits.
  tap(card->getChildren()
          .front()
          ->getChildByTag(CardPay::kPanelTag)
          ->getChildByTag(CardPay::kOkTag));
  EXPECT_EQ(lastPrompt(), text("QSRZH"));
  ASSERT_EQ(CardPay::current(), card);
  // A card that does not exist: the payment fails and the pop-up closes.
  typeInto(card->getNumberBox(), "MC000000001");
  typeInto(card->getPasswordBox(), "000000");
  tap(card->getChildren()
          .front()
          ->getChildByTag(CardPay::kPanelTag)
          ->getChildByTag(CardPay::kOkTag));
  EXPECT_EQ(takeMessage(), text("COIN_PAY_FAIL"));
  EXPECT_EQ(CardPay::current(), nullptr);
  EXPECT_EQ(serverCoins(), before);
  // A real card of 250 coins.
  const nlohmann::json issued = simulated("/sim/card/issue", "coins=250");
  const std::string number = issued.value("cardno", ""), password = issued.value("cardpwd", "");
  ASSERT_FALSE(number.empty());
  card = openCard(types);
  ASSERT_NE(card, nullptr);
  typeInto(card->getNumberBox(), number);
  typeInto(card->getPasswordBox(), password);
  tap(card->getChildren()
          .front()
          ->getChildByTag(CardPay::kPanelTag)
          ->getChildByTag(CardPay::kOkTag));
  EXPECT_EQ(takeMessage(), text("COIN_PAY_SUCCESS"));
  EXPECT_EQ(CardPay::current(), nullptr);
  ASSERT_TRUE(waitFor([&] { return shownBalance(types) == std::to_string(before + 250); }));
  EXPECT_EQ(serverCoins(), before + 250);
  // Neither the cards nor the form fields that carry them reach the log.
  for (const char* secret : {"cardno", "cardpwd", "MC000000001"})
    EXPECT_FALSE(log.contains(secret)) << secret;
  EXPECT_FALSE(log.contains(number)) << log.text();
  EXPECT_FALSE(log.contains("=" + password)) << log.text();
}

}  // namespace

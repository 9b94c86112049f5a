// The purchase controller's answers to what a store and the network can do besides paying: each
// result code without a receipt says its own text and credits nothing (the server's balance is
// fetched), and a failed exchange of the order or the first-charge state closes the overlay and
// says so instead of leaving the screen covered.
#include <gtest/gtest.h>

#include "Public/CPromptBoxLayer.h"
#include "app/CStringManager.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/shop/CProcessForIap.h"
#include "ui/shop/CPurchaseController.h"

namespace {

using game_screens_test::ScreenFixture;

// A store that keeps the completion for the test to call.
class HeldStore : public shell_test::RecordingPlatform {
 public:
  explicit HeldStore(int channel) : RecordingPlatform(channel, 0) {}
  void buyAsyn(int, const std::string&, const std::string& product, const std::string&,
               const std::string&, float, int, BuyCallback done) override {
    products.push_back(product);
    pending = std::move(done);
  }
  std::vector<std::string> products;
  BuyCallback pending;
};

class PurchaseControllerTest : public ::testing::Test, public ScreenFixture {
 protected:
  void SetUp() override { CPurchaseController::getInst()->resetLaunchState(); }
  void TearDown() override {
    CPurchaseController::getInst()->resetLaunchState();
    CProcessForIap::freeInstance();
  }
  HeldStore* installStore(int channel) {
    auto owned = std::make_unique<HeldStore>(channel);
    HeldStore* raw = owned.get();
    PlatformMgr::getInstance().setPlatform(std::move(owned));
    return raw;
  }
  void answer(int id, const std::string& body) {
    const std::int32_t requestId = id;
    CNetDelegate::getInst()->handleRecv(&requestId, body);
  }
  void fail(int id) {
    const std::int32_t requestId = id;
    CNetDelegate::getInst()->handleError(&requestId);
  }
  static CCoinShopInfo package() {
    CCoinShopInfo info;
    info.goodsId = 3;
    info.num = 8000;
    info.name = "8000 coins";
    info.money = 68;
    return info;
  }
  // Buys the package up to the store's purchase, the order answered.
  void orderAnswered() {
    ASSERT_TRUE(CPurchaseController::getInst()->buyPackage(package()));
    ASSERT_EQ(requests(1018).size(), 1u);
    EXPECT_EQ(requests(1018)[0].body, "goods_id=3&coin_number=8000");
    answer(1018, R"({"status":0,"order_number":"T9","order_id":9,"coin_number":9600})");
  }
  static std::string lastPrompt() {
    CPromptBoxLayer* prompts = CPromptBoxLayer::current();
    return prompts && !prompts->entries().empty()
               ? testing_support::labelText(prompts->entries().back().label)
               : std::string();
  }
  static std::string text(const char* key) { return CStringManager::getInst()->getString(key); }
};

TEST_F(PurchaseControllerTest, AStoreResultWithoutAReceiptCreditsNothingAndSaysWhy) {
  struct Case {
    int channel;
    int code;
    const char* key;  // null: the channel credits on its side and says nothing
  };
  const Case cases[] = {{1000001, 0, "TIPS_GMCLZ"},   {1000001, 1, "TIPS_YHQXCZ"},
                        {1000001, 2, "TIPS_WLLJCCL"}, {1000001, 3, "TIPS_FWDCLSB"},
                        {1000001, 4, "TIPS_CZSB"},    {1000001, 9, "TIPS_GMGCFSCW"},
                        {1010001, 0, nullptr},        {1010001, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channel) + " code " + std::to_string(c.code));
    HeldStore* store = installStore(c.channel);
    CPromptBoxLayer::freeInstance();
    sent.clear();
    CAccountData::instance()->coin = 500;
    orderAnswered();
    ASSERT_TRUE(store->pending);
    EXPECT_EQ(store->products, std::vector<std::string>{"3"}) << "the goods id goes to the store";
    EXPECT_NE(CProcessForIap::current(), nullptr) << "covered while the store works";
    store->pending({c.code, ""});
    harness.stepFrames(2);
    EXPECT_EQ(CProcessForIap::current(), nullptr);
    EXPECT_EQ(lastPrompt(), c.key ? text(c.key) : std::string());
    EXPECT_EQ(CAccountData::instance()->coin, 500) << "nothing is added on the client";
    EXPECT_EQ(requests(1067).size(), 1u) << "the server's balance is fetched";
    EXPECT_EQ(requests(1036).size(), 1u);
    EXPECT_TRUE(requests(1037).empty());
    EXPECT_EQ(CPurchaseController::getInst()->getStage(), CPurchaseController::eStage::Idle);
  }
}

TEST_F(PurchaseControllerTest, AFailedExchangeClosesTheOverlayAndSaysSo) {
  installStore(1000001);
  // The order never arrives.
  ASSERT_TRUE(CPurchaseController::getInst()->buyPackage(package()));
  fail(1018);
  EXPECT_EQ(CProcessForIap::current(), nullptr);
  EXPECT_EQ(lastPrompt(), text("TIPS_WLLJSB"));
  EXPECT_EQ(CPurchaseController::getInst()->getStage(), CPurchaseController::eStage::Idle);
  // A refused order says so too, and nothing reaches the store.
  ASSERT_TRUE(CPurchaseController::getInst()->buyPackage(package()));
  answer(1018, R"({"status":11})");
  EXPECT_EQ(CProcessForIap::current(), nullptr);
  EXPECT_EQ(lastPrompt(), text("TIPS_SCHQDDHSB"));
  // Verified, then the first-charge state is lost on the way.
  HeldStore* store = installStore(1000001);
  sent.clear();
  orderAnswered();
  store->pending({0, "tx|coins_8000|sig"});
  harness.stepFrames(2);
  ASSERT_EQ(requests(1037).size(), 1u);
  answer(1037, R"({"status":0,"coin":8500})");
  EXPECT_EQ(CAccountData::instance()->coin, 8500);
  ASSERT_EQ(requests(1036).size(), 1u);
  ASSERT_NE(CProcessForIap::current(), nullptr);
  fail(1036);
  EXPECT_EQ(CProcessForIap::current(), nullptr);
  EXPECT_EQ(lastPrompt(), text("TIPS_WLLJSB"));
  EXPECT_EQ(CPurchaseController::getInst()->getStage(), CPurchaseController::eStage::Idle);
  EXPECT_TRUE(CPurchaseController::readJournal().empty());
}

}  // namespace

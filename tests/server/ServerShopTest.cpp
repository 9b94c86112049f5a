// Tests of the shop: a purchase from order to credited coins, replayed and mismatched receipts,
// page payments credited only from the provider's signed notice, cards, the publisher balance,
// head pictures, the first-charge award, gifts and tasks.
#include "server/SocialProvider.h"

#include <filesystem>
#include <set>
#include "tests/server/ServerFixture.h"

namespace server_test {

// Runs shop purchases over HTTP against the server of ServerFixture and judges each by its status
// and by the coins in the account afterwards. A purchase takes two steps: order() opens an order
// under a player's token, then a pay notice or the payment page ties a proof of payment to that
// order's number. The proofs come from the server's own "/sim/" routes, which simulated() calls
// without a token. Tests therefore read the balance before the step they judge, and follow a
// success with a repeat to show that it credits once.
class ServerShop : public ServerFixture {
 protected:
  // The path is used as given and no token header is sent, so the route sees no player. No answer
  // at all becomes status -1, and a body that is not JSON becomes a discarded value instead of an
  // exception.
  nlohmann::json simulated(const std::string& path, const std::string& body) {
    auto c = client();
    auto result = c->Post(path.c_str(), body, "application/x-www-form-urlencoded");
    if (!result) return {{"status", -1}};
    return nlohmann::json::parse(result->body, nullptr, false);
  }
  // The two numbers have to agree: goods 1 goes with 600 coins, goods 2 with 3300 and goods 3 with
  // 8000. Bonus coins are left out of the number.
  std::string order(const Player& player, int goods = 1, int coinsNumber = 600) {
    auto reply =
        post("/pay/get_order_number",
             "goods_id=" + std::to_string(goods) + "&coin_number=" + std::to_string(coinsNumber),
             player.token);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the caller goes on, with an empty number if the reply has none.
    EXPECT_EQ(reply["status"], 0) << reply.dump();
    return reply.value("order_number", "");
  }
};

TEST_F(ServerShop, StorePurchaseFromOrderToCreditedCoins) {
  const Player player = newPlayer("buyer");
  const int64_t before = coins(player);
  EXPECT_EQ(post("/game/query_sell_info", " ", player.token)["list"].size(),
            server_->settings().packages.size());
  // Before any purchase the award is closed: the flag is 0 and asking for the award gives 7, the
  // same status as asking for it a second time later.
  EXPECT_EQ(post("/pay/get_first_recharge_info", " ", player.token)["first_recharge"], 0);
  EXPECT_EQ(post("/game/get_fst_recharge_award", " ", player.token)["status"], 7);
  const std::string number = order(player);
  // The purchase names a product and neither player nor order. The receipt is tied to both only
  // when it is sent with the order number in the next request.
  const std::string receipt = simulated("/sim/store/purchase", "product_id=coins_600")["receipt"];
  auto credited = post("/pay/pay_notify_app", "order_number=" + number + "&receiptdata=" + receipt,
                       player.token);
  ASSERT_EQ(credited["status"], 0);
  EXPECT_EQ(credited["coin"], before + 600);
  EXPECT_EQ(coins(player), before + 600);
  // The first money purchase opens the first-charge award, once.
  EXPECT_EQ(post("/pay/get_first_recharge_info", " ", player.token)["first_recharge"], 1);
  EXPECT_EQ(post("/game/get_fst_recharge_award", " ", player.token)["status"], 0);
  EXPECT_EQ(post("/game/get_fst_recharge_award", " ", player.token)["status"], 7);
  // The award was asked for three times and paid once: before the purchase and after the first
  // award it added nothing.
  EXPECT_EQ(coins(player), before + 600 + server_->settings().firstChargeAwardCoins);
}

// Each refusal is set up to have one cause, so that its status tells which rule stopped it: 7 for
// an order already paid, 12 for a receipt that does not fit, 6 for an order of another account and
// 11 for a wrong amount.
TEST_F(ServerShop, ReplayedForgedOrMismatchedReceiptsCreditNothing) {
  const Player player = newPlayer("cheater"), other = newPlayer("victim");
  const std::string receipt = simulated("/sim/store/purchase", "product_id=coins_600")["receipt"];
  const std::string first = order(player);
  EXPECT_EQ(post("/pay/pay_notify_app", "order_number=" + first + "&receiptdata=" + receipt,
                 player.token)["status"],
            0);
  // Both balances are read after the one valid credit, so the comparison at the end covers just
  // the refused requests.
  const int64_t mine = coins(player), theirs = coins(other);
  // The same order again, the same receipt on a new order, on another account's order.
  EXPECT_EQ(post("/pay/pay_notify_app", "order_number=" + first + "&receiptdata=" + receipt,
                 player.token)["status"],
            7);
  // A new order is opened here, so 12 can only come from the used receipt; with the paid order the
  // answer would be 7 as above.
  EXPECT_EQ(post("/pay/pay_notify_app", "order_number=" + order(player) + "&receiptdata=" + receipt,
                 player.token)["status"],
            12);
  const std::string theirOrder = order(other);
  EXPECT_EQ(post("/pay/pay_notify_app", "order_number=" + theirOrder + "&receiptdata=" + receipt,
                 other.token)["status"],
            12);
  // The receipt "x" is no good either, yet the answer is 6 and not 12: whose order it is gets
  // decided before the receipt is judged. The order is still unpaid at this point, since the
  // request above was refused.
  EXPECT_EQ(post("/pay/pay_notify_app", "order_number=" + theirOrder + "&receiptdata=x",
                 player.token)["status"],
            6);
  // A receipt for a cheaper product, or one signed with another key.
  const std::string cheap = simulated("/sim/store/purchase", "product_id=coins_600")["receipt"];
  // The receipt is new, so reuse is not the reason for the refusal: it is for coins_600 while the
  // order is for the 8000 coins of goods 3.
  EXPECT_EQ(post("/pay/pay_notify_app",
                 "order_number=" + order(player, 3, 8000) + "&receiptdata=" + cheap,
                 player.token)["status"],
            12);
  // This is a copy, so changing its key leaves the running server's key alone. The receipt made
  // from it has a transaction id of its own and the right product, which leaves the signature as
  // the only thing wrong.
  server::Settings forger = server_->settings();
  forger.storeKey = "00";
  EXPECT_EQ(post("/pay/pay_notify_app",
                 "order_number=" + order(player) +
                     "&receiptdata=" + server::issueReceipt(forger, "tx-forged", "coins_600"),
                 player.token)["status"],
            12);
  // An order for an amount that is not the goods'.
  EXPECT_EQ(post("/pay/get_order_number", "goods_id=1&coin_number=60000", player.token)["status"],
            11);
  EXPECT_EQ(coins(player), mine);
  EXPECT_EQ(coins(other), theirs);
}

TEST_F(ServerShop, GooglePlayPurchaseTokensAreSingleUseAndMatchTheProduct) {
  const Player player = newPlayer("android"), other = newPlayer("thief");
  // One purchase serves all the notices below; what changes between them is the player, the order
  // and the product named.
  const auto purchase = simulated("/sim/store/purchase", "product_id=coins_600");
  // The token, the JSON and the signature are taken from that purchase each time, so a caller can
  // name a product that the signed data does not contain.
  const auto notify = [&](const Player& who, const std::string& orderNumber,
                          const std::string& product) {
    return post("/pay/pay_notify_google",
                "packageName=game&productId=" + product +
                    "&token=" + purchase["purchase_token"].get<std::string>() +
                    "&originalJson=" + purchase["original_json"].get<std::string>() +
                    "&signature=" + purchase["signature"].get<std::string>() +
                    "&order_number=" + orderNumber,
                who.token)["status"];
  };
  const int64_t before = coins(player);
  // Product and order agree with each other here but not with the purchase, which is for
  // coins_600. The refusal must not use up the token, or the next line could not succeed with it.
  EXPECT_EQ(notify(player, order(player, 3, 8000), "coins_8000"), 12);  // another product
  EXPECT_EQ(notify(player, order(player), "coins_600"), 0);
  EXPECT_EQ(notify(player, order(player), "coins_600"), 12);  // the token again
  EXPECT_EQ(notify(other, order(other), "coins_600"), 12);    // on another account
  EXPECT_EQ(coins(player), before + 600);
  // The other player had an unpaid order of the right product, so only the used token stood in the
  // way.
  EXPECT_EQ(coins(other), before);
}

TEST_F(ServerShop, PagePaymentIsCreditedOnlyByTheProvidersSignedNotice) {
  const Player player = newPlayer("payer");
  const int64_t before = coins(player);
  const std::string number = order(player, 2, 3300);
  // Asking for the page starts the payment and credits nothing: the reply carries an address with
  // the order number in it, and the balance stays as it was until the notice arrives.
  auto page = post("/pay/pay_notify_paypal", "order_number=" + number, player.token);
  ASSERT_EQ(page["status"], 0);
  EXPECT_NE(page["pay_url"].get<std::string>().find("/sim/pay/" + number), std::string::npos);
  EXPECT_EQ(coins(player), before);
  // A notice the provider did not sign.
  EXPECT_EQ(simulated("/sim/pay/notify",
                      "order_number=" + number + "&cents=3000&signature=abc")["status"],
            12);
  // Signed with the running server's settings, over this order number and 3000 cents. The notice
  // has to carry the same two values or the signature would not match.
  const std::string signature = server::signNotice(server_->settings(), number, 3000);
  EXPECT_EQ(simulated("/sim/pay/notify",
                      "order_number=" + number + "&cents=3000&signature=" + signature)["status"],
            0);
  // The same notice again, as a provider may resend it: its signature still holds, but the order
  // is already paid.
  EXPECT_EQ(simulated("/sim/pay/notify",
                      "order_number=" + number + "&cents=3000&signature=" + signature)["status"],
            7);
  // Goods 2 gives 3300 coins and a bonus of 330, so 3630 in all, although the order was placed
  // with 3300.
  EXPECT_EQ(coins(player), before + 3300 + 330);
  EXPECT_EQ(post("/pay/pay_notify_paypal", "order_number=" + number, player.token)["status"], 7);
}

TEST_F(ServerShop, PrepaidCardsAreSingleUse) {
  const Player player = newPlayer("carder");
  auto card = simulated("/sim/card/issue", "coins=1000");
  const std::string cardBody = "&cardno=" + card["cardno"].get<std::string>() +
                               "&cardpwd=" + card["cardpwd"].get<std::string>();
  // This order names no goods, so the card alone decides the amount: the 1000 coins it was issued
  // with.
  const std::string first = post("/pay/get_order_num", " ", player.token)["order_number"];
  const int64_t before = coins(player);
  // A wrong password must use up neither the card nor the order, since the next request pays the
  // same order with the same card.
  EXPECT_EQ(post("/pay/pay_notify_mycard_ingame",
                 "order_number=" + first + "&cardno=" + card["cardno"].get<std::string>() +
                     "&cardpwd=000",
                 player.token)["status"],
            12);
  EXPECT_EQ(post("/pay/pay_notify_mycard_ingame", "order_number=" + first + cardBody,
                 player.token)["status"],
            0);
  // A second order is needed to test the card: on the first one, the paid order itself could be
  // the reason for a refusal.
  const std::string second = post("/pay/get_order_num", " ", player.token)["order_number"];
  EXPECT_EQ(post("/pay/pay_notify_mycard_ingame", "order_number=" + second + cardBody,
                 player.token)["status"],
            12);
  EXPECT_EQ(coins(player), before + 1000);
  // An order for goods is paid only by a card of exactly its value: a cheap card does not buy
  // the largest package.
  const std::string goods = order(player, 3, 8000);
  auto cheap = simulated("/sim/card/issue", "coins=10");
  // The refusal leaves the order open, and the exact card pays it below.
  EXPECT_EQ(post("/pay/pay_notify_mycard_ingame",
                 "order_number=" + goods + "&cardno=" + cheap["cardno"].get<std::string>() +
                     "&cardpwd=" + cheap["cardpwd"].get<std::string>(),
                 player.token)["status"],
            12);
  EXPECT_EQ(coins(player), before + 1000);
  auto exact = simulated("/sim/card/issue", "coins=9600");  // 8000 and the 20 % bonus
  EXPECT_EQ(post("/pay/pay_notify_mycard_ingame",
                 "order_number=" + goods + "&cardno=" + exact["cardno"].get<std::string>() +
                     "&cardpwd=" + exact["cardpwd"].get<std::string>(),
                 player.token)["status"],
            0);
  EXPECT_EQ(coins(player), before + 1000 + 9600);
}

TEST_F(ServerShop, PaymentScreensOrderOnePackageAndBillingNamesItsOrderById) {
  const Player player = newPlayer("channel");
  // The price screens ask for one package of the goods: its coins come from the server's table.
  auto one = post("/pay/get_order_number", "goods_id=2&coin_number=1", player.token);
  ASSERT_EQ(one["status"], 0) << one.dump();
  EXPECT_EQ(one["coin_number"], 3300 + 330);
  // A count of 1 stands for one package, and the full 3300 is accepted too. A 2 is neither, so it
  // is refused and not read as two packages.
  EXPECT_EQ(post("/pay/get_order_number", "goods_id=2&coin_number=2", player.token)["status"], 11);
  // Operator billing: the order of a product, its payment page named by the order's id.
  auto billing = post("/pondlet/get_order_num", "sku=coins_600", player.token);
  ASSERT_EQ(billing["status"], 0);
  // The reply holds both a numeric order_id and a textual order_number. The billing request takes
  // the id in its order_number field, while the page address and the confirmation use the text.
  const std::string id = std::to_string(billing["order_id"].get<int64_t>());
  auto page = post("/pay/pay_notify_mycard_billing", "order_number=" + id, player.token);
  ASSERT_EQ(page["status"], 0) << page.dump();
  EXPECT_NE(page["pay_url"].get<std::string>().find(billing["order_number"].get<std::string>()),
            std::string::npos);
  const Player other = newPlayer("nosy");
  // The account check holds for an order named by its id as well: another player's token gets 6.
  EXPECT_EQ(post("/pay/pay_notify_mycard_billing", "order_number=" + id, other.token)["status"], 6);
  const int64_t before = coins(player);
  EXPECT_EQ(simulated("/sim/pay/confirm",
                      "order_number=" + billing["order_number"].get<std::string>())["status"],
            0);
  EXPECT_EQ(coins(player), before + 600);
}

// Each payment method's price screen asks by its pay-type code and gets its own rows, whose
// goods an order of one package is then bound to at that method's price.
TEST_F(ServerShop, EachPayTypeCodeHasItsOwnPriceList) {
  const Player player = newPlayer("prices");
  struct Case {
    int payType;
    int firstGoods;
    double firstMoney;
    int firstCoins;
    const char* firstProduct;
  };
  // Each row holds the code, then the goods id, price, coins and product expected in the first
  // entry of that code's list. For example 10904 must start with goods 201 at 50.0 for 335 coins.
  const Case cases[] = {{10901, 401, 1.0, 100, "pondlet_100"},
                        {10904, 201, 50.0, 335, "mycard_335"},
                        {10905, 101, 0.99, 100, "paypal_100"},
                        {10907, 301, 10.0, 300, "mol_300"},
                        {10801, 501, 0.99, 100, "gp_coins_100"}};
  // Kept across the loop, so a goods id found in the lists of two methods fails the insert. An
  // order names only the goods id, which must therefore settle the method and its price.
  std::set<int> goodsSeen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payType);
    auto reply =
        post("/pondlet/get_sell_info", "pay_type=" + std::to_string(c.payType), player.token);
    ASSERT_EQ(reply["status"], 0) << reply.dump();
    const auto& list = reply["list"];
    // The length comes from the server's own table; at() throws if the code is not in it.
    ASSERT_EQ(list.size(), server_->settings().payTypePackages.at(c.payType).size());
    EXPECT_EQ(list[0]["goods_id"], c.firstGoods);
    EXPECT_DOUBLE_EQ(list[0]["money"].get<double>(), c.firstMoney);
    EXPECT_EQ(list[0]["num"], c.firstCoins);
    EXPECT_EQ(list[0]["product_id"], c.firstProduct);
    for (const auto& row : list)
      EXPECT_TRUE(goodsSeen.insert(row["goods_id"].get<int>()).second) << "goods of one method";
    // This local hides the fixture's order() helper inside the loop. It asks for one package and
    // must get that row's coins, such as 335 for goods 201.
    auto order = post("/pay/get_order_number",
                      "goods_id=" + std::to_string(c.firstGoods) + "&coin_number=1", player.token);
    ASSERT_EQ(order["status"], 0) << order.dump();
    EXPECT_EQ(order["coin_number"], c.firstCoins);
  }
  // A code without a list is refused with status 2 and does not fall back to another list.
  EXPECT_EQ(post("/pondlet/get_sell_info", "pay_type=10999", player.token)["status"], 2);
  // The simulated store sells a game's goods by their goods id too.
  EXPECT_NE(simulated("/sim/store/purchase", "goods_id=501")["receipt"].get<std::string>().find(
                "|gp_coins_100|"),
            std::string::npos);
}

TEST_F(ServerShop, PublisherBalancePaysOrRefusesWith45) {
  // The publisher's side makes up an email and password. The account is registered by hand and not
  // with newPlayer, because the balance belongs to that email, which the account name must carry
  // before "@pondlet".
  auto quick = post("/pondlet/createTempCustomer", " ");
  const std::string email = quick["customerInfo"]["email"],
                    password = quick["customerInfo"]["password"];
  post("/user/reg", "dev_id=0123456789&acct=" + email + "@pondlet&password=" + password +
                        "&plat_id=7&version=v&platform=Linux&channel_id=2010001");
  const std::string token = post("/user/login", "acct=" + email + "@pondlet&password=" + password +
                                                    "&plat_id=7&uin=&session=")["token"];
  const std::string number =
      post("/pay/get_order_number", "goods_id=1&coin_number=600", token)["order_number"];
  // The balance is still empty, hence 45. The order must survive this, as the same number is paid
  // after the top-up of 1000 cents.
  EXPECT_EQ(post("/pay/pay_notify_pondlet", "order_number=" + number, token)["status"], 45);
  simulated("/sim/pondlet/topup", "email=" + email + "&password=" + password + "&cents=1000");
  EXPECT_EQ(post("/pay/pay_notify_pondlet", "order_number=" + number, token)["status"], 0);
  EXPECT_EQ(post("/user/get_user_coin", " ", token)["coin"],
            server_->settings().startingCoins + 600);
}

TEST_F(ServerShop, AFreePictureIsWornWithoutBuying) {
  startServer([](server::Settings& s) { s.pictures[5].type = 1; });  // picture 1005 is free
  const Player player = newPlayer("freebie");
  EXPECT_EQ(post("/pic/change_pic", "pic_id=1005", player.token)["status"], 0);
  EXPECT_EQ(post("/user/query_by_acct", "acct=freebie", player.token)["pic_id"], 1005);
  // Two pictures belong to a new account under the usual settings; the free one makes three.
  EXPECT_EQ(post("/pic/get_pic_list", " ", player.token)["own_pics"].size(), 3u);
  EXPECT_EQ(post("/pic/change_pic", "pic_id=1006", player.token)["status"], 6);  // bought ones
}

TEST_F(ServerShop, HeadPicturesAreBoughtByTypeAndAddToScores) {
  const Player player = newPlayer("dresser");
  auto list = post("/pic/get_pic_list", " ", player.token);
  ASSERT_EQ(list["status"], 0);
  // A new account starts with two pictures, which is why the total at the end is three after one
  // successful purchase.
  EXPECT_EQ(list["own_pics"].size(), 2u);
  EXPECT_EQ(post("/pic/buy_pic", "pic_id=1002", player.token)["coin"],
            server_->settings().startingCoins - 200);
  // Each refusal has its own status: 7 for a picture already owned, 4 for too little prestige, 6
  // for one that needs a purchase first and 5 for an unknown id.
  EXPECT_EQ(post("/pic/buy_pic", "pic_id=1002", player.token)["status"], 7);
  EXPECT_EQ(post("/pic/buy_pic", "pic_id=1018", player.token)["status"], 4);  // prestige lacking
  EXPECT_EQ(post("/pic/buy_pic", "pic_id=1017", player.token)["status"], 6);  // needs a purchase
  EXPECT_EQ(post("/pic/buy_pic", "pic_id=4242", player.token)["status"], 5);
  EXPECT_EQ(post("/pic/change_pic", "pic_id=1002", player.token)["status"], 0);
  // Picture 1003 was not bought, so it cannot be worn.
  EXPECT_EQ(post("/pic/change_pic", "pic_id=1003", player.token)["status"], 6);
  auto totals = post("/pic/get_own_pic_total", " ", player.token);
  EXPECT_EQ(totals["user_pic_total"].size(), 3u);
}

TEST_F(ServerShop, TasksPayOnlyWhatTheServersProgressReached) {
  const Player player = newPlayer("tasker");
  auto list = post("/task/get_task_list", " ", player.token);
  // The list counts from 0 and task types from 1: entry 0 is the type claimed below as
  // task_type=1.
  EXPECT_EQ(list["complete_tasks"][0]["count"], 1);  // one login day
  // The field task_count_result is a string that holds JSON itself, so it has to be parsed a
  // second time.
  EXPECT_EQ(
      nlohmann::json::parse(post("/page/attack_reward_page", " ", player.token)["task_count_result"]
                                .get<std::string>())["task_count"],
      1);
  const int64_t before = coins(player);
  // One login day is reached and three are claimed, so nothing is paid. The next valid claim is
  // for count 1, and repeating it gets the same 11.
  EXPECT_EQ(post("/task/give_task_reward", "task_type=1&count=3", player.token)["status"], 11);
  EXPECT_EQ(post("/task/give_task_reward", "task_type=4&count=50", player.token)["status"], 6);
  EXPECT_EQ(post("/task/give_task_reward", "task_type=1&count=1", player.token)["status"], 0);
  EXPECT_EQ(post("/task/give_task_reward", "task_type=1&count=1", player.token)["status"], 11);
  // The first index is the task type, the second the step within it from 0, so this is the amount
  // for one login day. The four claims together paid it once.
  EXPECT_EQ(coins(player), before + server_->settings().taskAmounts[1][0]);
  EXPECT_EQ(post("/task/facebook_daily_share", "nil", player.token)["status"], 0);
  EXPECT_EQ(post("/task/facebook_daily_share", "nil", player.token)["status"], 7);
  // Two shares were sent and the second was refused, so the count stays at 1.
  EXPECT_EQ(post("/task/get_task_list", " ", player.token)["complete_tasks"][6]["count"], 1);
}

TEST_F(ServerShop, GiftsAreTheAccountsOwnAndTakenOnce) {
  const Player player = newPlayer("gifted"), other = newPlayer("other");
  auto gifts = post("/user/get_gift", " ", player.token);
  ASSERT_EQ(gifts["list"].size(), 1u);  // the welcome gift
  EXPECT_EQ(gifts["list"][0]["number"], server_->settings().welcomeGiftCoins);
  // The id arrives as a number and goes back as form text; gain_id is compared as a number again.
  const std::string id = std::to_string(gifts["list"][0]["id"].get<int64_t>());
  // Another account gets 5, the same answer as for a gift already taken, and the gift stays there
  // for its owner.
  EXPECT_EQ(post("/user/gain_gift", "id=" + id, other.token)["status"], 5);
  const int64_t before = coins(player);
  EXPECT_EQ(post("/user/gain_gift", "id=" + id, player.token)["gain_id"], std::stoll(id));
  EXPECT_EQ(post("/user/gain_gift", "id=" + id, player.token)["status"], 5);
  EXPECT_EQ(coins(player), before + server_->settings().welcomeGiftCoins);
  EXPECT_TRUE(post("/user/get_gift", " ", player.token)["list"].empty());
}

TEST_F(ServerShop, ScreenshotUploadIsBoundedAndStoredUnderTheDataFolder) {
  newPlayer("shooter");
  // The account is named by a form field and no token is sent. The second part carries a file name
  // and a content type, as a form's file upload does.
  auto upload = [&](const std::string& acct, const std::string& content) {
    auto c = client();
    httplib::MultipartFormDataItems items = {{"acct", acct, "", ""},
                                             {"image", content, "screenshot.jpg", "image/jpeg"}};
    auto result = c->Post("/api/upload/screenshot", items);
    return result ? nlohmann::json::parse(result->body, nullptr, false)
                  : nlohmann::json{{"status", -1}};
  };
  // The four bytes are the usual start of a JPEG file; the rest is filler, so it is the start that
  // lets the content pass as a picture.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(1000, 'j');
  auto stored = upload("shooter", jpeg);
  ASSERT_EQ(stored["status"], 0);
  const std::string path = stored["image_path"];
  // The returned path serves twice: below the data folder it finds the file on disk, and as a
  // request path it fetches the same bytes back.
  EXPECT_TRUE(std::filesystem::exists(folder_.path() + "data" + path));
  auto c = client();
  auto served = c->Get(path.c_str());
  ASSERT_TRUE(served);
  EXPECT_EQ(served->body, jpeg);
  EXPECT_EQ(upload("nobody", jpeg)["status"], 26);
  // This comes within ten seconds of the stored upload and still gets 2, not 8: the content is
  // judged before the waiting time.
  EXPECT_EQ(upload("shooter", "not a picture at all")["status"], 2);
  EXPECT_EQ(upload("shooter", jpeg)["status"], 8);  // one upload per account in ten seconds
  // Moves the server's clock past the ten seconds without waiting. Otherwise the last upload could
  // be refused for coming too soon, and its non-zero status would say nothing about the missing
  // table.
  server_->advanceClock(11);
  // Two marker bytes and uploadMaxBytes of filler make the content two bytes longer than the
  // limit.
  EXPECT_EQ(upload("shooter", std::string("\xFF\xD8", 2) +
                                  std::string(server_->settings().uploadMaxBytes, 'x'))["status"],
            2);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM uploads"), 1);
  // A picture whose row cannot be stored leaves no file behind.
  scalar("DROP TABLE uploads");
  EXPECT_NE(upload("shooter", jpeg)["status"], 0);
  // Counts the entries of the folder: the one left is the first upload's file, so the failed one
  // was removed or not written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path() + "data/uploads"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(ServerShop, PaymentPageOfTheServerItselfPaysTheOrderOnce) {
  const Player player = newPlayer("pager");
  const int64_t before = coins(player);
  const std::string number = order(player);
  const std::string url =
      post("/pay/pay_notify_mol", "order_number=" + number, player.token)["pay_url"];
  auto c = client();
  // The address is cut down to its path from "/sim/" on, because the client is already bound to
  // the server. Without "/sim/" in it, substr would throw.
  auto page = c->Get(url.substr(url.find("/sim/")).c_str());
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find(number), std::string::npos);
  EXPECT_EQ(simulated("/sim/pay/confirm", "order_number=" + number)["status"], 0);
  // The second confirmation finds the order paid and gets 7, so the balance below rises by 600 and
  // not 1200.
  EXPECT_EQ(simulated("/sim/pay/confirm", "order_number=" + number)["status"], 7);
  EXPECT_EQ(coins(player), before + 600);
  EXPECT_EQ(post("/vitality/get_recover_vitality_count", " ", player.token)["count"], 1);
  EXPECT_EQ(post("/game/add_vitality", " ", player.token)["status"], 6);  // vitality is full
}

TEST_F(ServerShop, SimulatedProvidersCanBeSwitchedOff) {
  startServer([](server::Settings& s) { s.simulatedProviders = false; });
  auto c = client();
  // Sent directly and not through simulated(), which returns only the parsed body and would lose
  // the HTTP status. The 404 is that status, not a "status" field in JSON.
  auto result =
      c->Post("/sim/store/purchase", "product_id=coins_600", "application/x-www-form-urlencoded");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 404);
}

}  // namespace server_test

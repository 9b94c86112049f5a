// ShopHandlers: coins spent by transcode, the coin shop, orders and every way of paying for them
// (store receipts, Google Play purchases, prepaid cards, the publisher balance, payment pages),
// the first-charge award, vitality purchases and head pictures.
#include "server/Crypto.h"
#include "server/Game.h"
#include "server/Shop.h"
#include "server/SocialProvider.h"

#include <httplib.h>

#include <algorithm>

namespace server {

namespace {

// The first roll costs 100; after that the price starts low and climbs by 5 per roll up to 150.
// One roll made gives 45 + 5 = 50, two give 55, and from 21 rolls on (45 + 105) it stays at 150.
int rollPrice(int64_t rollsMade) {
  return rollsMade == 0 ? 100 : static_cast<int>(std::min<int64_t>(45 + 5 * rollsMade, 150));
}

// Indexed by the relives already made, so it may be read only after checking that the count is
// below 3.
const int kReliveMatchPrices[] = {150, 250, 350};
// Shares no amount with the relive prices above. payCoin tells the two kinds of purchase apart by
// the amount alone, so a price added to both lists would be ambiguous.
const int kMissionTimePrices[] = {100, 200, 400};

// Whether the coins are the price of one, two or three of the tools open to the account.
bool toolSumPossible(Call& call, int64_t coins) {
  // The inner loops start one past the outer index, so a tool counts at most once per purchase.
  // With prices 30, 50 and 80, the amounts 80, 110 and 160 pass, but 60 does not, because 30 would
  // be needed twice.
  std::vector<int> prices;
  for (const Tool* tool : toolsOpenTo(call, call.accountId)) prices.push_back(tool->coin);
  const size_t n = prices.size();
  for (size_t a = 0; a < n; ++a) {
    if (prices[a] == coins) return true;
    for (size_t b = a + 1; b < n; ++b) {
      if (prices[a] + prices[b] == coins) return true;
      for (size_t c = b + 1; c < n; ++c)
        if (prices[a] + prices[b] + prices[c] == coins) return true;
    }
  }
  return false;
}

// The client sends both the kind of purchase and the amount. The amount is never taken on trust:
// each branch works out the price from the account's counters or open tools and refuses a mismatch
// before coins are touched.
nlohmann::json payCoin(Call& call) {
  const int transcode = static_cast<int>(call.number("transcode", 1001, 1004));
  const int64_t coins = call.number("coins", 0, 1000000);
  Statement read = call.db.prepare("SELECT rolls, relives FROM accounts WHERE id = ?");
  read.bind(call.accountId);
  read.step();
  const int64_t rolls = read.integer(0), relives = read.integer(1);
  const std::string reference = "transcode " + std::to_string(transcode);
  int64_t balance = 0;
  if (transcode == 1001 || transcode == 1003) {
    // The count read above excludes the roll being bought, which is also what queryPays quotes.
    // With 3 rolls made, 60 must be sent; the update then makes the next price 65.
    if (coins != rollPrice(rolls)) throw Refusal{status::amountMismatch};
    balance = changeCoins(call, call.accountId, -coins, "strengthen roll", reference);
    call.db
        .prepare(
            "UPDATE accounts SET rolls = rolls + 1, total_rolls = total_rolls + 1 WHERE id = ?")
        .bind(call.accountId)
        .run();
  } else if (transcode == 1002) {
    // The count is tested first because it guards the array index. Only the price of the very next
    // relive matches: after one relive that is 250, and 150 is refused.
    const bool matchRelive = relives < 3 && coins == kReliveMatchPrices[relives];
    // Mission time has no counter, so each of its three prices is accepted at any moment.
    const bool missionTime = std::find(std::begin(kMissionTimePrices), std::end(kMissionTimePrices),
                                       coins) != std::end(kMissionTimePrices);
    if (!matchRelive && !missionTime) throw Refusal{status::amountMismatch};
    balance = changeCoins(call, call.accountId, -coins, "relive", reference);
    // Only a match relive moves the counter. Buying mission time must leave the next relive price
    // as it was.
    if (matchRelive)
      call.db.prepare("UPDATE accounts SET relives = relives + 1 WHERE id = ?")
          .bind(call.accountId)
          .run();
  } else {
    // Zero is refused by itself, since a tool priced at 0 would otherwise make it a possible sum.
    if (coins == 0 || !toolSumPossible(call, coins)) throw Refusal{status::amountMismatch};
    balance = changeCoins(call, call.accountId, -coins, "tools", reference);
  }
  return {{"status", status::ok}, {"coin", balance}};
}

// Quotes what payCoin will accept next, from the same counters and price tables, so the two must
// change together. A 0 for 1002 means that the three match relives are used up; 1004 has no single
// price because it depends on the tools chosen.
nlohmann::json queryPays(Call& call) {
  // The value is read but not used: the reply lists the same codes whichever one was asked for.
  call.optionalNumber("transcode", 0, 0, 1 << 30);
  Statement read = call.db.prepare("SELECT rolls, relives FROM accounts WHERE id = ?");
  read.bind(call.accountId);
  read.step();
  const int64_t relives = read.integer(1);
  return {{"status", status::ok},
          {"trans_detail",
           {{{"trans_code", 1001}, {"pays", rollPrice(read.integer(0))}},
            {{"trans_code", 1002}, {"pays", relives < 3 ? kReliveMatchPrices[relives] : 0}},
            {{"trans_code", 1004}, {"pays", 0}}}}};
}

// Integer division drops the fraction: 10 % of 55 coins is 5. Packages of another discount type
// get no bonus.
int bonusOf(const CoinPackage& package) {
  return package.discountType == 2 ? package.coins * package.discountPer / 100 : 0;
}

// The result is not rounded: 4.99 at 20 % off is 3.992. payByPublisher turns it into whole cents
// when it debits.
double priceOf(const CoinPackage& package) {
  return package.discountType == 1 ? package.money * (1.0 - package.discountPer / 100.0)
                                   : package.money;
}

// Sends price and coins before any discount, together with the discount itself, so the client sees
// the plain figures. payValues sends the final ones instead, which is why orderForGoods accepts a
// coin count with or without the bonus.
nlohmann::json coinShop(Call& call) {
  nlohmann::json list = nlohmann::json::array();
  for (const CoinPackage& p : call.settings.packages)
    list.push_back({{"goods_id", p.goodsId},
                    {"money", p.money},
                    {"num", p.coins},
                    {"name", p.name},
                    {"discount_type", p.discountType},
                    {"discount_per", p.discountPer},
                    {"product_id", p.productId}});
  return {{"status", status::ok}, {"list", list}};
}

// The price list of one payment method: its own list for the publisher's pay-type codes;
// the small codes of older clients get the coin shop's packages as before.
nlohmann::json payValues(Call& call) {
  const int payType = static_cast<int>(call.optionalNumber("pay_type", 0, 0, 99999));
  const auto own = call.settings.payTypePackages.find(payType);
  // A large code without a list of its own is refused rather than given the coin shop's prices,
  // which may be in another currency. Small codes, and a request without a code, fall through to
  // the shop's packages.
  if (own == call.settings.payTypePackages.end() && payType > 1000)
    throw Refusal{status::badRequest};
  // Both choices are existing vectors of the same type, so this binds to the settings without
  // copying a list.
  const std::vector<CoinPackage>& packages =
      own != call.settings.payTypePackages.end() ? own->second : call.settings.packages;
  nlohmann::json list = nlohmann::json::array();
  for (const CoinPackage& p : packages)
    list.push_back({{"goods_id", p.goodsId},
                    {"money", priceOf(p)},
                    {"name", p.name},
                    {"num", p.coins + bonusOf(p)},
                    {"product_id", p.productId}});
  return {{"status", status::ok}, {"list", list}};
}

// Lists only the coin shop's packages, the same ones orderForSku searches, so a listed sku can be
// ordered.
nlohmann::json billingSkus(Call& call) {
  nlohmann::json products = nlohmann::json::array();
  for (const CoinPackage& p : call.settings.packages)
    products.push_back({{"sku", p.productId}, {"title", p.name}, {"price", priceOf(p)}});
  return {
      {"status", status::ok},
      {"response", {{{"title", "Operator billing"}, {"code", "BILL"}, {"products", products}}}}};
}

// Counts only uncredited orders of one account; paying for an order frees its place.
constexpr int kOpenOrdersPerHour = 20;

// Writes the coins, price and product into the order row, so a later change of the settings does
// not alter an order already made. Without a package the row has goods id 0 and 0 coins, and the
// amount comes from the card that pays it.
nlohmann::json createOrder(Call& call, const CoinPackage* package, const char* channel) {
  // Orders are rows the client can make at will; an hour's open ones are bounded.
  Statement open = call.db.prepare(
      "SELECT COUNT(*) FROM orders WHERE acct_id = ? AND status = 0 AND created > ?");
  // A window sliding back from now, not a clock hour. With 19 open orders in it one more is
  // accepted; with 20 the request is refused.
  open.bind(call.accountId).bind(call.now - 3600);
  open.step();
  if (open.integer(0) >= kOpenOrdersPerHour) throw Refusal{status::tooOften};
  std::string number = randomHex(10);
  number.insert(0, 1, 'T');
  const int64_t coins = package ? package->coins + bonusOf(*package) : 0;
  // The new row's id goes back as order_id. billingPage looks an order up by that id, while the
  // other payment requests use the order number.
  Statement insert = call.db.prepare(
      "INSERT INTO orders (order_number, acct_id, goods_id, coins, money, product_id, "
      "channel, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
  insert.bind(number)
      .bind(call.accountId)
      .bind(package ? package->goodsId : 0)
      .bind(coins)
      .bind(package ? priceOf(*package) : 0.0)
      .bind(package ? package->productId : std::string())
      .bind(channel)
      .bind(call.now);
  insert.step();
  return {{"status", status::ok},
          {"order_number", number},
          {"order_id", insert.integer(0)},
          {"coin_number", coins}};
}

nlohmann::json orderForGoods(Call& call) {
  const int goodsId = static_cast<int>(call.number("goods_id", 0, 1 << 30));
  const int64_t coinNumber = call.number("coin_number", 0, 1LL << 40);
  // Searches the payment methods' lists as well as the shop. For a package of 1000 coins with a 10
  // % bonus, the counts 1, 1000 and 1100 pass the check below.
  const CoinPackage* package = findPackage(call.settings, goodsId);
  if (!package) throw Refusal{status::notFound};
  // The coin shop names the package's coins (with or without the bonus), the payment screens a
  // count of one package; anything else is not this goods.
  if (coinNumber != 1 && coinNumber != package->coins &&
      coinNumber != package->coins + bonusOf(*package))
    throw Refusal{status::amountMismatch};
  return createOrder(call, package, "shop");
}

// No package is given: what the order is worth is known only once payByCard has read the card.
nlohmann::json orderForCard(Call& call) { return createOrder(call, nullptr, "card"); }

nlohmann::json orderForSku(Call& call) {
  const std::string sku = call.text("sku", 64);
  for (const CoinPackage& package : call.settings.packages)
    if (package.productId == sku) return createOrder(call, &package, "billing");
  throw Refusal{status::notFound};
}

// The client's order: it must be the requester's own and still open.
Order ownOpenOrder(Call& call, const Order& order) {
  // Ownership is checked before status, so a request for someone else's order gets the same answer
  // whether or not it has been paid.
  if (order.accountId != call.accountId) throw Refusal{status::notAllowed};
  if (order.status != 0) throw Refusal{status::alreadyDone};
  return order;
}

Order ownOpenOrder(Call& call) {
  return ownOpenOrder(call, findOrder(call, call.text("order_number", 64)));
}

// The receipt passes three gates: it must verify, it must name the order's product, and it must
// not have been used before. Only then does creditOrder mark the order and add the coins.
nlohmann::json verifyAppReceipt(Call& call) {
  const Order order = ownOpenOrder(call);
  const std::string receiptData = call.text("receiptdata", 4096);
  const auto receipt = verifyReceipt(call.settings, receiptData);
  // Without the product comparison, a genuine receipt for a cheap package could pay for an order
  // of a dearer one.
  if (!receipt || receipt->productId != order.productId) throw Refusal{status::badReceipt};
  call.db
      .prepare(
          "INSERT INTO used_receipts (receipt_hash, order_id) VALUES (?, ?) "
          "ON CONFLICT DO NOTHING")
      .bind(sha256Hex(receiptData))
      .bind(order.id)
      .run();
  // The insert skips a hash that is already stored instead of failing, so zero changed rows means
  // the receipt was used before.
  if (call.db.changes() == 0) throw Refusal{status::badReceipt};
  const int64_t balance = creditOrder(call, order, receipt->transactionId);
  return {{"status", status::ok}, {"coin", balance}};
}

nlohmann::json verifyGooglePurchase(Call& call) {
  call.optionalText("packageName", 256);
  const std::string productId = call.text("productId", 64);
  const std::string token = call.text("token", 512);
  const std::string originalJson = call.text("originalJson", 2048);
  const std::string signature = call.text("signature", 512);
  const Order order = ownOpenOrder(call);
  // The signature covers the exact text received, so it is checked before parsing; JSON written
  // out again could differ in its bytes.
  if (!equalConstantTime(hmacSha256Hex(call.settings.storeKey, originalJson), signature))
    throw Refusal{status::badReceipt};
  // With exceptions turned off, malformed text yields a discarded value. That is not an object, so
  // the check below refuses it; is_object must stay first there because value() throws on anything
  // else.
  const nlohmann::json purchase = nlohmann::json::parse(originalJson, nullptr, false);
  if (!purchase.is_object() || purchase.value("productId", "") != order.productId ||
      productId != order.productId || purchase.value("purchaseToken", "") != token ||
      !purchase.contains("orderId") || !purchase["orderId"].is_string())
    throw Refusal{status::badReceipt};
  // The hash is taken over the purchase token, not the JSON, so the same purchase in differently
  // written JSON is still recognised. The prefix keeps these hashes apart from the app receipts in
  // the same table.
  call.db
      .prepare(
          "INSERT INTO used_receipts (receipt_hash, order_id) VALUES (?, ?) "
          "ON CONFLICT DO NOTHING")
      .bind(sha256Hex("google|" + token))
      .bind(order.id)
      .run();
  if (call.db.changes() == 0) throw Refusal{status::badReceipt};
  const int64_t balance = creditOrder(call, order, purchase["orderId"].get<std::string>());
  return {{"status", status::ok}, {"coin", balance}};
}

nlohmann::json payByCard(Call& call) {
  const Order order = ownOpenOrder(call);
  const std::string cardno = call.text("cardno", 64);
  const std::string password = call.text("cardpwd", 64);
  Statement read =
      call.db.prepare("SELECT password_hash, coins, used_by FROM cards WHERE cardno = ?");
  read.bind(cardno);
  // An unknown card, a used card and a wrong password get the same refusal, so the reply does not
  // reveal which it was. step() must come first, as there is no row to read without it.
  if (!read.step() || !read.isNull(2) || !checkPassword(password, read.text(0)))
    throw Refusal{status::badReceipt};
  const int64_t coins = read.integer(1);
  // Repeats the unused condition in the update itself: if two requests both read the card as free,
  // only one changes the row, and the other is refused below.
  call.db.prepare("UPDATE cards SET used_by = ? WHERE cardno = ? AND used_by IS NULL")
      .bind(order.id)
      .bind(cardno)
      .run();
  if (call.db.changes() == 0) throw Refusal{status::badReceipt};
  // A card order carries no goods: the card's value is what is credited. An order for goods is
  // paid only by a card worth exactly its coins.
  if (order.goodsId != 0 && coins != order.coins) throw Refusal{status::badReceipt};
  // The card's coins are passed as an override because a card order is stored with 0 coins.
  const int64_t balance = creditOrder(call, order, "card-" + cardno, coins);
  return {{"status", status::ok}, {"coin", balance}};
}

nlohmann::json payByPublisher(Call& call) {
  const Order order = ownOpenOrder(call);
  Statement read = call.db.prepare("SELECT acct FROM accounts WHERE id = ?");
  read.bind(call.accountId);
  read.step();
  const std::string acct = read.text(0);
  const std::string suffix = "@pondlet";
  // The length test refuses a name that is nothing but the suffix. It also runs before the
  // subtraction, which would wrap around for a shorter name.
  if (acct.size() <= suffix.size() ||
      acct.compare(acct.size() - suffix.size(), suffix.size(), suffix) != 0)
    throw Refusal{status::notAllowed};
  const std::string email = acct.substr(0, acct.size() - suffix.size());
  // Adding half a cent before truncating rounds to the nearest cent: 3.992 becomes 399, and a
  // product that lands just under 499 still gives 499.
  const int64_t cents = static_cast<int64_t>(order.money * 100 + 0.5);
  // Checking and debiting in one statement means that simultaneous payments cannot take the
  // balance below zero. No changed row means either too little balance or no provider account of
  // that name.
  call.db
      .prepare(
          "UPDATE provider_accounts SET balance = balance - ? WHERE email = ? AND balance >= ?")
      .bind(cents)
      .bind(email)
      .bind(cents)
      .run();
  if (call.db.changes() == 0) throw Refusal{status::providerBalance};
  const int64_t balance = creditOrder(call, order, "pondlet-" + order.number);
  return {{"status", status::ok}, {"coin", balance}};
}

// Page payments: the reply only says where to pay; the coins come with the provider's notice.
std::string payUrl(Call& call, const Order& order) {
  return "https://" + call.server.settings().host + ":" + std::to_string(call.server.port()) +
         "/sim/pay/" + order.number;
}

nlohmann::json paymentPage(Call& call) {
  return {{"status", status::ok}, {"pay_url", payUrl(call, ownOpenOrder(call))}};
}

// Operator billing names its order by the order id (the decimal text of the billing order's
// "order_id"), not by its number.
nlohmann::json billingPage(Call& call) {
  const int64_t id = call.number("order_number", 1, 1LL << 50);
  Statement read = call.db.prepare("SELECT order_number FROM orders WHERE id = ?");
  read.bind(id);
  if (!read.step()) throw Refusal{status::notFound};
  // The id is just a number the client sends, so the order is loaded in full and checked for
  // ownership before its address is given out.
  const Order order = ownOpenOrder(call, findOrder(call, read.text(0)));
  return {{"status", status::ok}, {"pay_url", payUrl(call, order)}};
}

nlohmann::json userCoin(Call& call) {
  return {{"status", status::ok}, {"coin", coinsOf(call, call.accountId)}};
}

nlohmann::json firstChargeInfo(Call& call) {
  Statement read =
      call.db.prepare("SELECT first_recharge, first_award_taken FROM accounts WHERE id = ?");
  read.bind(call.accountId);
  read.step();
  return {{"status", status::ok},
          {"first_recharge", read.integer(0)},
          {"get_fst_rge_award", read.integer(1)}};
}

// The update is both the test and the claim, so two requests at once cannot both be paid. It needs
// first_recharge, set by creditOrder, and matches no row when there has been no purchase or the
// award is taken.
nlohmann::json firstChargeAward(Call& call) {
  call.db
      .prepare(
          "UPDATE accounts SET first_award_taken = 1 WHERE id = ? AND first_recharge = 1 "
          "AND first_award_taken = 0")
      .bind(call.accountId)
      .run();
  if (call.db.changes() == 0) throw Refusal{status::alreadyDone};
  const int64_t balance = changeCoins(call, call.accountId, call.settings.firstChargeAwardCoins,
                                      "first-charge award", "");
  return {{"status", status::ok}, {"coin", balance}};
}

// Rows are kept per day, so the count starts from 0 on a new day without anything being reset.
int purchasesToday(Call& call) {
  Statement read =
      call.db.prepare("SELECT count FROM vitality_purchases WHERE acct_id = ? AND day = ?");
  read.bind(call.accountId).bind(call.day());
  return read.step() ? static_cast<int>(read.integer(0)) : 0;
}

// Returns the number of the next purchase, not how many were made: 1 when none was bought today.
nlohmann::json vitalityCount(Call& call) {
  return {{"status", status::ok}, {"count", purchasesToday(call) + 1}};
}

nlohmann::json buyVitality(Call& call) {
  const int bought = purchasesToday(call);
  if (bought >= call.settings.vitalityPurchasesPerDay) throw Refusal{status::tooOften};
  // Checked before any coins are taken, so nobody pays for a point that would exceed the maximum.
  if (currentVitality(call, call.accountId).points >= call.settings.vitalityMax)
    throw Refusal{status::notAllowed};
  // Grows with each purchase of the day. With the default base and step of 20, the first costs 20,
  // the third 60 and the tenth 200.
  const int price = call.settings.vitalityPriceBase + bought * call.settings.vitalityPriceStep;
  const int64_t balance = changeCoins(call, call.accountId, -price, "vitality",
                                      "purchase " + std::to_string(bought + 1));
  // The day's first purchase inserts the row and later ones raise its count, which purchasesToday
  // reads for the limit and the price.
  call.db
      .prepare(
          "INSERT INTO vitality_purchases (acct_id, day, count) VALUES (?, ?, 1) "
          "ON CONFLICT (acct_id, day) DO UPDATE SET count = vitality_purchases.count + 1")
      .bind(call.accountId)
      .bind(call.day())
      .run();
  addVitality(call, call.accountId, 1);
  const Vitality vitality = currentVitality(call, call.accountId);
  return {{"status", status::ok},
          {"coin", balance},
          {"vitality", vitality.points},
          {"vitality_seconds", vitality.secondsToNext}};
}

// Returns a pointer into the settings, or null for an unknown id.
const HeadPicture* findPicture(const Settings& settings, int id) {
  for (const HeadPicture& picture : settings.pictures)
    if (picture.id == id) return &picture;
  return nullptr;
}

// The one configured price is reported as coins for type 2 and as prestige for type 4. The other
// types show 0 in both fields.
nlohmann::json pictureList(Call& call) {
  nlohmann::json all = nlohmann::json::array();
  for (const HeadPicture& p : call.settings.pictures)
    all.push_back({{"id", p.id},
                   {"type", p.type},
                   {"coin", p.type == 2 ? p.price : 0},
                   {"prestige", p.type == 4 ? p.price : 0},
                   {"addition", p.addition},
                   {"name", p.name},
                   {"describe", p.describe}});
  nlohmann::json own = nlohmann::json::array();
  Statement read =
      call.db.prepare("SELECT pic_id FROM owned_pics WHERE acct_id = ? ORDER BY pic_id");
  read.bind(call.accountId);
  while (read.step()) own.push_back({{"pic_id", read.integer(0)}});
  Statement prestige = call.db.prepare("SELECT prestige FROM accounts WHERE id = ?");
  prestige.bind(call.accountId);
  prestige.step();
  return {{"status", status::ok},
          {"user_prestige", prestige.integer(0)},
          {"all_pics", all},
          {"own_pics", own}};
}

nlohmann::json buyPicture(Call& call) {
  const int id = static_cast<int>(call.number("pic_id", 0, 1 << 30));
  const HeadPicture* picture = findPicture(call.settings, id);
  if (!picture) throw Refusal{status::notFound};
  Statement owned = call.db.prepare("SELECT 1 FROM owned_pics WHERE acct_id = ? AND pic_id = ?");
  owned.bind(call.accountId).bind(id);
  // Comes before the payment branches, so a picture already owned is not charged again.
  if (owned.step()) throw Refusal{status::alreadyDone};
  Statement account = call.db.prepare("SELECT prestige, first_recharge FROM accounts WHERE id = ?");
  account.bind(call.accountId);
  account.step();
  const int64_t prestige = account.integer(0);
  const bool firstRecharge = account.integer(1) != 0;
  // Each type has its own condition. Type 1 matches no branch and costs nothing, and type 3 is
  // likewise free once the account has made a money purchase.
  if (picture->type == 2) {
    changeCoins(call, call.accountId, -picture->price, "head picture", std::to_string(id));
  } else if (picture->type == 4) {
    // Prestige is spent here, not just compared with a threshold. A shortage of it is reported
    // with the same status as a shortage of coins.
    if (prestige < picture->price) throw Refusal{status::notEnoughCoins};
    addPrestige(call, call.accountId, -picture->price);
  } else if (picture->type == 3 && !firstRecharge) {
    throw Refusal{status::notAllowed};
  }
  call.db.prepare("INSERT INTO owned_pics (acct_id, pic_id) VALUES (?, ?)")
      .bind(call.accountId)
      .bind(id)
      .run();
  // Read again because, depending on the type, the coins, the prestige or neither has changed.
  Statement after = call.db.prepare("SELECT coin, prestige FROM accounts WHERE id = ?");
  after.bind(call.accountId);
  after.step();
  return {{"status", status::ok}, {"coin", after.integer(0)}, {"prestige", after.integer(1)}};
}

nlohmann::json pictureTotals(Call& call) {
  nlohmann::json list = nlohmann::json::array();
  Statement read =
      call.db.prepare("SELECT pic_id FROM owned_pics WHERE acct_id = ? ORDER BY pic_id");
  read.bind(call.accountId);
  while (read.step()) {
    const HeadPicture* picture = findPicture(call.settings, static_cast<int>(read.integer(0)));
    // An owned picture that is no longer in the settings is left out here, though pictureList
    // still returns its id.
    if (picture) list.push_back({{"pic_id", picture->id}, {"addition", picture->addition}});
  }
  return {{"status", status::ok}, {"user_pic_total", list}};
}

}  // namespace

// The shop's packages are searched first, then the payment methods' lists in ascending order of
// code. The first match wins, so an id used twice would hide the later package.
const CoinPackage* findPackage(const Settings& settings, int goodsId) {
  for (const CoinPackage& package : settings.packages)
    if (package.goodsId == goodsId) return &package;
  for (const auto& [code, list] : settings.payTypePackages)
    for (const CoinPackage& package : list)
      if (package.goodsId == goodsId) return &package;
  return nullptr;
}

// Does not check whose order it is; handlers acting for a client pass the result through
// ownOpenOrder. The column numbers below follow the order of the SELECT.
Order findOrder(Call& call, const std::string& orderNumber) {
  Statement read = call.db.prepare(
      "SELECT id, order_number, acct_id, goods_id, coins, money, product_id, status FROM orders "
      "WHERE order_number = ?");
  read.bind(orderNumber);
  if (!read.step()) throw Refusal{status::notFound};
  Order order;
  order.id = read.integer(0);
  order.number = read.text(1);
  order.accountId = read.integer(2);
  order.goodsId = static_cast<int>(read.integer(3));
  order.coins = read.integer(4);
  order.money = read.real(5);
  order.productId = read.text(6);
  order.status = static_cast<int>(read.integer(7));
  return order;
}

int64_t creditOrder(Call& call, const Order& order, const std::string& transactionId,
                    int64_t coinsOverride) {
  // This looks at a copy read earlier, which may be out of date. The status condition in the
  // update below is what finally decides that an order is credited once.
  if (order.status != 0) throw Refusal{status::alreadyDone};
  Statement used = call.db.prepare("SELECT 1 FROM orders WHERE store_txn = ?");
  used.bind(transactionId);
  if (used.step()) throw Refusal{status::badReceipt};
  // Any override from 0 up replaces the order's coins, and a result of 0 is refused below. The
  // update stores the amount used, so a card order's row changes from 0 to the card's value.
  const int64_t coins = coinsOverride >= 0 ? coinsOverride : order.coins;
  call.db
      .prepare(
          "UPDATE orders SET status = 1, store_txn = ?, credited = ?, coins = ? "
          "WHERE id = ? AND status = 0")
      .bind(transactionId)
      .bind(call.now)
      .bind(coins)
      .bind(order.id)
      .run();
  if (call.db.changes() == 0) throw Refusal{status::alreadyDone};
  if (coins <= 0) throw Refusal{status::badReceipt};
  // The coins go to the order's account rather than the caller's, since a payment provider's
  // notice also ends up here.
  const int64_t balance = changeCoins(call, order.accountId, coins, "purchase", order.number);
  // Repeating this on later purchases changes nothing. The flag opens the first-charge award and
  // the type 3 pictures.
  call.db.prepare("UPDATE accounts SET first_recharge = 1 WHERE id = ?")
      .bind(order.accountId)
      .run();
  return balance;
}

// Appends to the routes already in the list. Each entry requires a login, which the handlers rely
// on when they use call.accountId without checking it.
void addShopRoutes(std::vector<Route>& routes) {
  routes.insert(routes.end(),
                {
                    {"/game/paycoin", Auth::required, payCoin},
                    {"/game/querypays", Auth::required, queryPays},
                    {"/game/query_sell_info", Auth::required, coinShop},
                    {"/pondlet/get_sell_info", Auth::required, payValues},
                    {"/pondlet/get_billing_sku", Auth::required, billingSkus},
                    {"/pondlet/get_order_num", Auth::required, orderForSku},
                    {"/pay/get_order_number", Auth::required, orderForGoods},
                    {"/pay/get_order_num", Auth::required, orderForCard},
                    {"/pay/pay_notify_app", Auth::required, verifyAppReceipt},
                    {"/pay/pay_notify_google", Auth::required, verifyGooglePurchase},
                    {"/pay/pay_notify_mycard_ingame", Auth::required, payByCard},
                    {"/pay/pay_notify_pondlet", Auth::required, payByPublisher},
                    {"/pay/pay_notify_paypal", Auth::required, paymentPage},
                    {"/pay/pay_notify_mycard_payment", Auth::required, paymentPage},
                    {"/pay/pay_notify_mol_wallet", Auth::required, paymentPage},
                    {"/pay/pay_notify_mol", Auth::required, paymentPage},
                    {"/pay/pay_notify_mycard_billing", Auth::required, billingPage},
                    {"/user/get_user_coin", Auth::required, userCoin},
                    {"/pay/get_first_recharge_info", Auth::required, firstChargeInfo},
                    {"/game/get_fst_recharge_award", Auth::required, firstChargeAward},
                    {"/vitality/get_recover_vitality_count", Auth::required, vitalityCount},
                    {"/game/add_vitality", Auth::required, buyVitality},
                    {"/pic/get_pic_list", Auth::required, pictureList},
                    {"/pic/buy_pic", Auth::required, buyPicture},
                    {"/pic/get_own_pic_total", Auth::required, pictureTotals},
                });
}

}  // namespace server

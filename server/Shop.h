// Shop: crediting of orders, shared by the client's payment requests (store receipts, cards,
// the publisher balance) and the simulated provider's signed notices.
#pragma once

#include "server/GameServer.h"

#include <string>

namespace server {

struct Order {
  int64_t id = 0;
  std::string number;
  int64_t accountId = 0;
  int goodsId = 0;
  int64_t coins = 0;
  double money = 0;
  std::string productId;
  int status = 0;  // 0 open, 1 credited
};

// The goods of `goodsId`: a coin shop package or a row of a payment method's price list (they
// share one space of ids); null when there is none.
const CoinPackage* findPackage(const Settings& settings, int goodsId);
// The order by number, or notFound.
Order findOrder(Call& call, const std::string& orderNumber);
// Credits an open order once: marks it credited with the transaction id (unique across all
// orders), adds its coins through the ledger and records the first money purchase. Refuses a
// credited order with alreadyDone and a used transaction id with badReceipt. Returns the balance.
int64_t creditOrder(Call& call, const Order& order, const std::string& transactionId,
                    int64_t coinsOverride = -1);

}  // namespace server

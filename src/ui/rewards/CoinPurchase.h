// CoinPurchase: the one rule every coin button of the reward screens follows to open a money
// purchase. The coin shop itself (layer 15) and the payment-type screen (layer 41) live in
// ui/shop/.
#pragma once

// The coin buttons' rule, kept in CCoinsShop::openFromCoinButton: the publisher's account kinds
// (6, 7) pay through the payment-type screen, which replaces `ownLayer`; every other kind gets
// the coin shop while `ownLayer` is hidden.
void openCoinPurchase(int ownLayer);

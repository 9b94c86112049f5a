// CoinPurchase: see CoinPurchase.h.
#include "ui/rewards/CoinPurchase.h"

#include "ui/shop/CCoinsShop.h"

// Forwards a coin button's press, with its screen's layer, to CCoinsShop.
void openCoinPurchase(int ownLayer) { CCoinsShop::openFromCoinButton(ownLayer); }

// CoinPurchase: the one rule every coin button of the reward screens follows to open a money
// purchase, and the hand-over of a screen's input to the coin shop when coins are short. The
// coin shop itself (layer 15) and the payment-type screen (layer 41) live in ui/shop/.
#pragma once

class CBaseUI;

// The publisher's account kinds (6, 7) pay through the payment-type screen, which replaces
// `ownLayer`; every other kind gets the coin shop while `ownLayer` is hidden.
void openCoinPurchase(int ownLayer);
// Coins are short on `screen`: it stops taking input and the coin shop opens over it with the
// screen as its delegate; the shop's closing message (531) must give the input back.
void openCoinShopOver(CBaseUI* screen);

// CoinPurchase: see CoinPurchase.h.
#include "ui/rewards/CoinPurchase.h"

#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "app/Platform.h"

void openCoinPurchase(int ownLayer) {
  CLayerManager* layers = CLayerManager::getInst();
  const int kind = PlatformMgr::getInstance().getPlatform()->getAccountType();
  if (kind == 6 || kind == 7) {
    layers->showUI(eLT_FBPay, true);
    layers->showUI(ownLayer, false);
    return;
  }
  layers->showUI(ownLayer, false);
  layers->showUI(eLT_CoinsShop, true);
}

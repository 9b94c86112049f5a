// CLayerManager: screens by layer id (see CLayerManager.h).
#include "app/CLayerManager.h"

#include <vector>

#include "Public/Overlays.h"
#include "app/CBaseUI.h"
#include "app/CPlaceholderUI.h"
#include "engine/core/Log.h"

namespace {

// The class name of each screen id; the screens not written yet are placeholders under it.
const char* screenName(int id) {
  switch (id) {
    case 1:
      return "CLoginUI";
    case 2:
      return "CPondletLoginUI";
    case 3:
      return "CCreateRoleUI";
    case 4:
      return "CRankChallenge";
    case 5:
      return "CUI01_02";
    case 6:
      return "CUI01_03";
    case 7:
      return "CUI01_04";
    case 8:
      return "CUI01_05";
    case 9:
      return "CUI01_06";
    case 10:
      return "CUI01_07";
    case 12:
      return "CUI01_11";
    case 13:
      return "CMsgBoard";
    case 14:
      return "CPersonalInfo";
    case 15:
      return "CCoinsShop";
    case 16:
      return "CEventsPost";
    case 17:
      return "CFirstCharge";
    case 18:
      return "CHelpDocumentUI";
    case 19:
      return "CHeadImgShop";
    case 20:
      return "CRank";
    case 21:
      return "RankStateLayer";
    case 22:
      return "CRewardOrder";
    case 23:
      return "CollectedWord";
    case 25:
      return "CGameLoadingUI";
    case 26:
      return "CUI02_01";
    case 27:
      return "ScoreCount";
    case 28:
      return "CUI02_03";
    case 29:
      return "CUI02_04";
    case 30:
      return "CUI02_05";
    case 31:
      return "CUI02_06";
    case 32:
      return "CUI02_07";
    case 33:
      return "CUI02_08";
    case 35:
      return "CUI02_11";
    case 36:
      return "CUI02_12";
    case 37:
      return "CUI02_13";
    case 39:
      return "OpinionsBoard";
    case 41:
      return "FBPay";
    case 42:
      return "FBPayVal";
    case 43:
      return "MyCardBill";
    default:
      return nullptr;
  }
}

}  // namespace

CLayerManager* CLayerManager::getInst() {
  static CLayerManager manager;
  return &manager;
}

void CLayerManager::registerScreen(int id, ScreenFactory factory) {
  factories_[id] = std::move(factory);
}

CBaseUI* CLayerManager::createUI(int id) {
  if (auto found = factories_.find(id); found != factories_.end() && found->second) {
    return found->second();
  }
  if (id == eLT_Empty) return CBaseUI::create();
  if (id == eLT_GameLoading) return CLoadingPlaceholderUI::create();
  if (const char* name = screenName(id)) return CPlaceholderUI::create(name);
  return nullptr;
}

CBaseUI* CLayerManager::getLayer(int id) {
  if (!currentScene_) return nullptr;
  return dynamic_cast<CBaseUI*>(currentScene_->getChildByTag(id));
}

void CLayerManager::removeLayer(int id) {
  if (!currentScene_) return;
  if (engine::Node* child = currentScene_->getChildByTag(id)) {
    currentScene_->removeChild(child, true);
  }
}

void CLayerManager::lostControll(int id) {
  if (CBaseUI* screen = getLayer(id)) screen->lostControll();
}

void CLayerManager::onControll(int id) {
  if (CBaseUI* screen = getLayer(id)) screen->onControll();
}

void CLayerManager::dispath(int id, int type, void* data) {
  if (CBaseUI* screen = getLayer(id)) screen->dispath(type, data);
}

void CLayerManager::showUI(int id, bool show, int zOrder, CBaseUI* delegate) {
  if (!currentScene_) return;
  closeTransientOverlays();
  if (id < kFirstLayerId || id > kLastLayerId) id = eLT_RankChallenge;
  currentLayerTag_ = id;

  CBaseUI* screen = getLayer(id);
  if (!screen) {
    if (!show) return;
    screen = createUI(id);
    // Ids that name no screen (11, 24, 34, 38, 40) stop here: there is nothing to show.
    if (!screen) {
      engine::log("CLayerManager::showUI: no screen for id %d", id);
      return;
    }
    currentScene_->addChild(screen, zOrder, id);
  }
  screen->show(show);
  if (show) {
    shownLayers_.insert(id);
    screen->setDispathDegalete(delegate);
  } else {
    shownLayers_.erase(id);
  }
}

void CLayerManager::popLayer(int id, bool show) {
  if (show) {
    // Copied first: a screen that loses control may hide another.
    const std::vector<int> shown(shownLayers_.begin(), shownLayers_.end());
    for (int shownId : shown) lostControll(shownId);
    showUI(id, true, 0, nullptr);
    shownLayers_.insert(id);
  } else {
    shownLayers_.erase(id);
    const std::vector<int> shown(shownLayers_.begin(), shownLayers_.end());
    for (int shownId : shown) onControll(shownId);
  }
}

// CLayerManager: screens by layer id (see CLayerManager.h).
#include "app/CLayerManager.h"

#include <vector>

#include "Public/Overlays.h"
#include "app/CBaseUI.h"
#include "app/ScreenTable.h"
#include "engine/core/Log.h"

// Keeps screens as tagged children of the current scene and reaches them by that tag. createUI
// asks a registered factory first and the screen table second, and showUI adds the result to the
// scene and records its id as shown. popLayer walks that shown set to take control from the
// screens in it or give it back. With no current scene, lookups give null and showUI and
// removeLayer do nothing.
CLayerManager* CLayerManager::getInst() {
  static CLayerManager manager;
  return &manager;
}

void CLayerManager::registerScreen(int id, ScreenFactory factory) {
  factories_[id] = std::move(factory);
}

CBaseUI* CLayerManager::createUI(int id) {
  // An id registered with an empty function counts as unregistered and falls through to the table.
  if (auto found = factories_.find(id); found != factories_.end() && found->second) {
    return found->second();
  }
  const tagScreenRow* row = findScreen(id);
  if (!row) return nullptr;
  return row->create ? row->create() : nullptr;
}

CBaseUI* CLayerManager::getLayer(int id) {
  if (!currentScene_) return nullptr;
  // A child under this tag that is not a CBaseUI gives null, just like a missing one.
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
    // A screen that does not exist is not created just to be hidden.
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
    // Erased before the copy, so the leaving screen is not told to regain control: with 3, 7 and
    // 12 shown, popping 7 calls onControll for 3 and 12.
    shownLayers_.erase(id);
    const std::vector<int> shown(shownLayers_.begin(), shownLayers_.end());
    for (int shownId : shown) onControll(shownId);
  }
}

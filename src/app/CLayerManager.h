// CLayerManager: creates, shows, hides and addresses every screen of the current scene by its
// layer id (LayerIds.h). A screen is the child of the current scene layer whose tag is its id;
// the manager keeps the ids of the screens shown, in increasing order, and outlives the scenes.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "app/LayerIds.h"

namespace engine {
class Node;
}
class CBaseUI;

class CLayerManager {
 public:
  using ScreenFactory = std::function<CBaseUI*()>;

  static CLayerManager* getInst();

  virtual ~CLayerManager() = default;
  virtual engine::Node* getCurSence() { return currentScene_; }
  virtual void setCurSence(engine::Node* scene) { currentScene_ = scene; }
  virtual int getCurLayerTag() { return currentLayerTag_; }
  virtual void setCurLayerTag(int tag) { currentLayerTag_ = tag; }

  // Shows (creating it when absent) or hides screen `id`; an id outside 1 … 44 means 4.
  void showUI(int id, bool show, int zOrder = 0, CBaseUI* delegate = nullptr);
  // With `show`: every shown screen loses control, then `id` is shown on top. Without: `id`
  // leaves the shown set and every remaining screen regains control (it is not hidden).
  void popLayer(int id, bool show);
  // The screen with tag `id` in the current scene, or null.
  CBaseUI* getLayer(int id);
  void removeLayer(int id);
  void lostControll(int id);
  void onControll(int id);
  void dispath(int id, int type, void* data);
  // The screen of `id` as the screen table says (ScreenTable.h), or null for the ids that name
  // no screen.
  CBaseUI* createUI(int id);
  // Forgets the current scene.
  void reset() { currentScene_ = nullptr; }

  const std::set<int>& getShownLayers() const { return shownLayers_; }
  // Makes createUI build `factory`'s screen for `id` instead of the table's (a test's stand-in).
  void registerScreen(int id, ScreenFactory factory);

 private:
  CLayerManager() = default;
  engine::Node* currentScene_ = nullptr;  // the current scene layer; it unregisters on its exit
  int currentLayerTag_ = -1;
  std::set<int> shownLayers_;
  std::map<int, ScreenFactory> factories_;
};

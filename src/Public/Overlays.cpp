// Overlays: the shared parent and the closing of every overlay (see Overlays.h).
#include "Public/Overlays.h"

#include <algorithm>
#include <vector>

#include "Public/CCButton.h"
#include "Public/CCTipsLayer.h"
#include "Public/CProcessLayer.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/CSysTipsLayer.h"
#include "Public/Prompt.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"

namespace {

// Set only while CGameManager builds and hands over a new scene (it then keeps it alive).
engine::Scene* incomingScene = nullptr;

// The scene a player sees of `scene`: the incoming one of a fade.
engine::Scene* shownPart(engine::Scene* scene) {
  if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
    return transition->getInScene();
  }
  return scene;
}

}  // namespace

void setIncomingScene(engine::Scene* scene) { incomingScene = scene; }

engine::Node* overlayParent() {
  engine::Director& director = engine::Director::getInstance();
  // The scene under construction wins over one handed over earlier in this frame: it replaces it.
  if (incomingScene) return incomingScene;
  if (engine::Scene* next = director.getNextScene()) return shownPart(next);
  return shownPart(director.getRunningScene());
}

namespace {
std::vector<void (*)()>& transientOverlays() {
  static std::vector<void (*)()> closers;
  return closers;
}
}  // namespace

void registerTransientOverlay(void (*freeInstance)()) {
  auto& closers = transientOverlays();
  if (freeInstance && std::find(closers.begin(), closers.end(), freeInstance) == closers.end()) {
    closers.push_back(freeInstance);
  }
}

void closeTransientOverlays() {
  CPromptBoxLayer::freeInstance();
  for (auto* close : transientOverlays()) close();
}

void closeAllOverlays() {
  closeTransientOverlays();
  CProcessLayer::freeInstance();
  CCTipsLayer::freeInstance();
  CSysTipsLayer::freeInstance();
  Prompt::freeInstance();
}

void putButtonsInFront(engine::Node* overlay) {
  for (engine::Node* child : overlay->getChildren()) {
    if (auto* button = dynamic_cast<CCButton*>(child)) button->registerAgain();
    putButtonsInFront(child);
  }
}

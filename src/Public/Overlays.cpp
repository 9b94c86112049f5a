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

engine::Node* overlayParent() {
  engine::Scene* running = engine::Director::getInstance().getRunningScene();
  if (auto* transition = dynamic_cast<engine::TransitionScene*>(running)) {
    return transition->getInScene();
  }
  return running;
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

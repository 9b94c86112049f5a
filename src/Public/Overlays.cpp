// Overlays: the shared parent and the closing of every overlay (see Overlays.h).
#include "Public/Overlays.h"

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

void closeAllOverlays() {
  CPromptBoxLayer::freeInstance();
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

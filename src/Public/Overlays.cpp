// Overlays: the shared parent and the closing of every overlay (see Overlays.h).
#include "Public/Overlays.h"

#include <algorithm>
#include <vector>

#include "Public/CCButton.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/ui/Scale9Sprite.h"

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

using Closer = void (*)();

// Each closer once, in the order first met.
void addOnce(std::vector<Closer>& closers, Closer close) {
  if (close && std::find(closers.begin(), closers.end(), close) == closers.end()) {
    closers.push_back(close);
  }
}

std::vector<Closer>& transientOverlays() {
  static std::vector<Closer> closers;
  return closers;
}

std::vector<Closer>& everyOverlay() {
  static std::vector<Closer> closers;
  return closers;
}

}  // namespace

void rememberOverlay(Closer free) { addOnce(everyOverlay(), free); }

void registerTransientOverlay(Closer freeInstance) { addOnce(transientOverlays(), freeInstance); }

// Copies are walked: a closing overlay may open or register another.
void closeTransientOverlays() {
  const std::vector<Closer> closers = transientOverlays();
  for (Closer close : closers) close();
}

void closeAllOverlays() {
  closeTransientOverlays();
  const std::vector<Closer> closers = everyOverlay();
  for (Closer close : closers) close();
}

void takeEveryTouch(engine::Layer* layer, int priority) {
  layer->setTouchMode(engine::Layer::TouchMode::OneByOne);
  layer->setTouchPriority(priority);
  layer->setSwallowsTouches(true);
  layer->setTouchEnabled(true);
}

engine::Node* takeEveryTouchOverShade(engine::Layer* layer, int priority) {
  takeEveryTouch(layer, priority);
  engine::Scale9Sprite* shade = engine::Scale9Sprite::create("tutorial_tips_bg.png");
  shade->setContentSize({640, 960});
  shade->setPosition(320, 480);
  layer->addChild(shade);
  return shade;
}

void putButtonsInFront(engine::Node* overlay) {
  for (engine::Node* child : overlay->getChildren()) {
    if (auto* button = dynamic_cast<CCButton*>(child)) button->registerAgain();
    putButtonsInFront(child);
  }
}

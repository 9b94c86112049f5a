// Overlays: what the five single-instance overlays share. Each sits on the running scene (on
// the incoming one while a transition runs) and keeps its one instance in a process-wide
// pointer that it clears itself when it goes, so no pointer outlives the scene that owned it.
#pragma once

#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

// The node the overlays are added to: the scene that replaces the running one at the end of
// this frame when there is one (an overlay raised while the next state's scene is built, such
// as the waiting indicator of its first request, belongs to that scene), else the running
// scene; null when no scene runs.
engine::Node* overlayParent();
// The scene being built to replace the running one, set by the game state change while it
// builds the scene and hands it to the director, and cleared (null) before it returns.
void setIncomingScene(engine::Scene* scene);

// Notes a slot's free() for closeAllOverlays; noting it again changes nothing.
void rememberOverlay(void (*free)());

// The one instance of overlay T: opened on the running scene at T::kZOrder, removed by free(),
// and forgotten by the overlay's own destructor, so the pointer never outlives the layer. A
// slot that has opened once is closed by closeAllOverlays, wherever its overlay is written.
template <class T>
class OverlaySlot {
 public:
  static T* get() { return open_; }
  // A new T on the running scene, kept as the instance; null when no scene runs or T fails.
  template <class... Args>
  static T* open(Args&&... args) {
    engine::Node* parent = overlayParent();
    if (!parent) return nullptr;
    T* layer = engine::createObject<T>(std::forward<Args>(args)...);
    if (!layer) return nullptr;
    parent->addChild(layer, T::kZOrder);
    open_ = layer;
    rememberOverlay(&OverlaySlot<T>::free);
    return layer;
  }
  static void free() {
    T* layer = open_;
    open_ = nullptr;
    if (layer) layer->removeFromParent(true);
  }
  static void forget(const T* layer) {
    if (open_ == layer) open_ = nullptr;
  }

 private:
  static inline T* open_ = nullptr;
};
// Closes every overlay (the state is changing and the running scene is about to go).
void closeAllOverlays();
// Closes the overlays that any new screen replaces: those registered below.
void closeTransientOverlays();
// Overlays that a new screen replaces (the prompt box, the purchase progress of the coin shop)
// register their freeInstance, so that a new screen and a state change close them. Registering
// twice changes nothing.
void registerTransientOverlay(void (*freeInstance)());
// Makes `layer` a modal overlay: it takes every single touch at `priority` and lets none through.
void takeEveryTouch(engine::Layer* layer, int priority);
// takeEveryTouch over the pop-ups' full-window shade "tutorial_tips_bg.png", which is returned
// to hold the pop-up's panel.
engine::Node* takeEveryTouchOverShade(engine::Layer* layer, int priority);
// Serves the overlay's buttons before the overlay's own swallowing handler of equal priority.
void putButtonsInFront(engine::Node* overlay);

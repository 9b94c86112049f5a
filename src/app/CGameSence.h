// CGameSence: the scene layer of one game state. Every screen of the state is its child; it
// registers itself with the layer manager as the current scene and unregisters when it goes, so
// nothing ever addresses the screens of a scene that has been replaced.
#pragma once

#include "engine/core/Scene.h"
#include "net/EventCenter.h"

class CGameSence : public engine::Layer, public Handler {
 public:
  CGameSence() = default;
  ~CGameSence() override;
  bool init() override;

  // A system pause (the application came back from the background), the matching resume, and
  // the scene's own messages; all do nothing here.
  virtual void pause() {}
  virtual void resume() {}
  virtual void dispath(int type, void* data) {}

  void onExit() override;

 protected:
  // Makes this the layer that screens are added to.
  void registerAsCurrent();
  // The client version for display ("Arial" 30, black, its left middle at (10, 20)).
  engine::Node* versionLabel();

 private:
  void unregisterAsCurrent();
};

// MissionScene: a mission board in the desktop window (`game --mission N`), played by hand or
// by the autoplayer (`--autoplay`): the map file "mission%02d.dat" on the board rules, with the
// missions' scrolling (the window stops once the last row is in view) and their win check
// every half second. A stand-in until the game's own mission view is reached from the host.
#pragma once

#include "Game/CNodeView.h"

namespace engine {
class Scene;
}

namespace host {

class Autoplayer;

class MissionPreview : public CNodeView {
 public:
  static MissionPreview* create(int mission);
  bool initWithMission(int mission);
  void update(float dt) override;

  bool isWon() const { return won_; }
  bool isLost() const;

 private:
  void checkOutGamePass(float dt);
  bool won_ = false;
};

// A scene holding the mission view (tag 38) and, with `autoplay`, the autoplayer (tag 39) on
// one layer; null when the map cannot be loaded.
engine::Scene* createMissionScene(int mission, bool autoplay);
// Runs it; false when nothing could run.
bool runMissionScene(int mission, bool autoplay);

}  // namespace host

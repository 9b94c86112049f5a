// ScreenWalker: with --autoplay, the host's stand-in for a player on the screens around the
// boards (the boards themselves are the autoplayer's). It walks a new player's road by touches:
// the login screen's start button, the role creation's confirm once a nickname is there, the
// tutorial's skip button, the newest open mission on the mission map, and the result screen's
// next (or retry) button. So a headless `make run` shows the first-run screens and then plays.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace host {

class ScreenWalker {
 public:
  // Called once a frame; looks at the screens twice a second and taps at most one button.
  void step(float dt);
  // What the walker tapped last ("login start", "mission 2", …), for the log and the tests.
  const std::string& lastTap() const { return lastTap_; }
  int taps() const { return taps_; }

  static constexpr float kLookInterval = 0.5f;

 private:
  bool tap(engine::Node* button, const std::string& what);

  float sinceLook_ = 0;
  std::string lastTap_;
  int taps_ = 0;
};

}  // namespace host

// TutorialPlayer: plays the first-run tutorial as a new player would, for the tests that go
// through it: follows each pointer the script shows with the gesture it teaches, taps on past
// stories and tips, clears the board once it is handed over, and lets the script run out.
#pragma once

#include <functional>

#include "engine/core/Types.h"

class CTutorialView;

namespace testing_support {

class EngineHarness;

class TutorialPlayer {
 public:
  explicit TutorialPlayer(EngineHarness& harness) : harness_(harness) {}

  // The tutorial view of the current game scene, or null.
  static CTutorialView* view();
  // Follows the script up to the hand-over (signal 11); returns the pointers followed.
  int followThePointers();
  // Called with the script's signal each time a step waits for the player, before the player
  // acts on it, up to the hand-over and in the closing tips (the gallery takes a picture there).
  void setStepObserver(std::function<void(int signal)> observer) {
    observer_ = std::move(observer);
  }
  // After the hand-over: flags every closed mine and slides over every closed safe cell in the
  // window, top rows first, until the board is cleared or nothing is left to do.
  void clearTheBoard();
  // Taps on through the closing tips until the script has ended.
  void finishTheScript();

 private:
  engine::Vec2 areaCentre() const;

  EngineHarness& harness_;
  std::function<void(int)> observer_;
};

}  // namespace testing_support

// ConsumeGuideLayer: the first-time guide of the strengthen screen (CUI01_07) before a rank
// challenge. It darkens the screen except a pulsing window over the control of each step, and
// lets through only the touch that the step asks for: a welcome dialog, the first tool, the
// roll button twice with a look at the reels after each roll, then the start button.
#pragma once

#include <functional>

#include "engine/core/Scene.h"

namespace engine {
class Sprite;
class Menu;
}  // namespace engine
class CMaskLayer;

class ConsumeGuideLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 1987;
  // Served before the screen's menus, which it lets a touch reach only through its window.
  static constexpr int kTouchPriority = -300;
  static constexpr int kLastStep = 6;
  enum { kDialogTag = 1, kPointerTag = 2, kOkTag = 3, kOutlineTag = 4 };

  // `finished` is called once, when the guide removes itself after its last step.
  using Finished = std::function<void()>;
  static ConsumeGuideLayer* create(Finished finished) {
    return engine::createObject<ConsumeGuideLayer>(std::move(finished));
  }
  using engine::Layer::init;
  bool init(Finished finished);

  // Shows the first step (once; later calls do nothing).
  void run();
  // The screen has shown a roll's grade: a step that waits for it may go on.
  void gradeShown();
  // −1 before run().
  int getStep() const { return step_; }
  bool isWaitingForGrade() const { return !gradeShown_; }

  bool onTouchBegan(engine::Touch* touch) override;

 private:
  void showStep(int step);
  void okPressed();
  void redraw();
  void finish();

  CMaskLayer* mask_ = nullptr;         // a child
  engine::Node* pulse_ = nullptr;      // a child that only carries the window's pulsing scale
  engine::Sprite* pointer_ = nullptr;  // a child
  engine::Sprite* title_ = nullptr;    // a child of the pointer
  Finished finished_;
  int step_ = -1;
  bool gradeShown_ = false;
  bool done_ = false;
};

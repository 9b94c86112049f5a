// CCButton: the game's own button. A node with one picture per state (1 normal, 8 pressed,
// 4 disabled) that takes touches itself at its own priority, so a button can sit above or below
// menus and overlays. A press dragged off the button is abandoned; a disabled button claims
// nothing, so the touch reaches whatever lies beneath.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

class CCButton : public engine::Node, public engine::TargetedTouchDelegate {
 public:
  using Callback = std::function<void(engine::Ref* sender)>;

  static constexpr unsigned kStateNormal = 1;
  static constexpr unsigned kStateDisabled = 4;
  static constexpr unsigned kStatePressed = 8;
  static constexpr int kImageTag = 1000002;
  static constexpr int kLabelTag = 1000003;
  static constexpr int kImageZOrder = 1;
  static constexpr int kLabelZOrder = 2;

  CCButton() = default;
  // Each picture is tried as a picture file, then as a sheet frame name; empty names give no
  // picture for that state.
  static CCButton* buttonWithFiles(Callback callback, const std::string& normal,
                                   const std::string& selected, const std::string& disabled,
                                   int touchPriority);
  using engine::Node::init;
  bool init(Callback callback, const std::string& normal, const std::string& selected,
            const std::string& disabled, int touchPriority) {
    return initWithFile(std::move(callback), normal, selected, disabled, touchPriority);
  }
  bool initWithFile(Callback callback, const std::string& normal, const std::string& selected,
                    const std::string& disabled, int touchPriority);

  void setState(unsigned state);
  unsigned getState() const { return state_; }
  // Replaces the picture of `state`; the button takes its size, and a new normal picture shows
  // at once.
  void setImageForState(engine::Node* image, unsigned state);
  engine::Node* getImageForState(unsigned state) const;
  int getIdx() const { return idx_; }
  void setIdx(int idx) { idx_ = idx; }
  void setCallback(Callback callback) { callback_ = std::move(callback); }
  int getTouchPriority() const { return touches_.getPriority(); }
  bool isPressed() const { return pressed_; }
  bool isDisabled() const { return disabled_; }
  // The caption label, or null.
  engine::Node* getLabel() const { return getChildByTag(kLabelTag); }

  // Serves the button before the handlers of its own priority that registered earlier (the
  // overlay that holds it, which swallows every touch). A press under way goes on.
  void registerAgain() { touches_.moveToFront(); }

  void onEnter() override;
  void onExit() override;
  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void onTouchCancelled(engine::Touch* touch) override;

 private:
  bool containsTouch(const engine::Touch* touch) const;
  void showImage(engine::Node* image);

  Callback callback_;
  unsigned state_ = kStateNormal;
  bool disabled_ = false;
  bool pressed_ = false;
  engine::TouchRegistration touches_{this, nullptr, -128, true};
  std::map<unsigned, engine::RefPtr<engine::Node>> stateImages_;
  int idx_ = 0;
};

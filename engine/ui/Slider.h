// Slider: a track, a progress bar over it from the left and a thumb, for a value between a
// minimum and a maximum. A touch on the slider (its track, or the thumb where it overhangs)
// moves the value to the finger, and dragging follows it; every change of the value calls the
// change callback once.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine {

class Sprite;
class ProgressTimer;

class Slider : public Node, public TargetedTouchDelegate {
 protected:
  Slider() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  using Callback = std::function<void(Slider* sender, float value)>;
  static constexpr int kDefaultTouchPriority = -128;

  static Slider* create(const std::string& trackFile, const std::string& progressFile,
                        const std::string& thumbFile);
  bool initWithFiles(const std::string& trackFile, const std::string& progressFile,
                     const std::string& thumbFile);

  // Setting a minimum above the maximum raises the maximum to it (and the other way round).
  void setMinimumValue(float minimum);
  void setMaximumValue(float maximum);
  float getMinimumValue() const { return minimum_; }
  float getMaximumValue() const { return maximum_; }
  // Clamped to [minimum, maximum].
  void setValue(float value);
  float getValue() const { return value_; }
  void setValueChangedCallback(Callback callback) { callback_ = std::move(callback); }
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setTouchPriority(int priority) { touches_.setPriority(priority); }
  int getTouchPriority() const { return touches_.getPriority(); }
  Sprite* getThumb() const { return thumb_; }
  ProgressTimer* getProgress() const { return progress_; }

  void onEnter() override;
  void onExit() override;
  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

 protected:
  void onChildRemoved(Node* child) override;

 private:
  float valueAt(Vec2 worldPoint) const;
  void updateLook();

  ProgressTimer* progress_ = nullptr;  // children (with the track), forgotten when removed
  Sprite* thumb_ = nullptr;
  float minimum_ = 0;
  float maximum_ = 1;
  float value_ = 0;
  Callback callback_;
  bool enabled_ = true;
  TouchRegistration touches_{this, nullptr, kDefaultTouchPriority, true};
  int touchId_ = -1;
};

}  // namespace engine

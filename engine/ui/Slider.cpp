// Slider: value from touch position along the track, drawn as bar and thumb.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Turns touches and direct calls into one clamped number and shows it through two child nodes.
// Each touch handler that takes its finger passes the world point through valueAt into setValue,
// which stores the result, redraws through updateLook and then tells the callback. touchId_ names
// the single finger being followed and is -1 when there is none. Touches are registered only
// between onEnter and onExit.
Slider* Slider::create(const std::string& trackFile, const std::string& progressFile,
                       const std::string& thumbFile) {
  Slider* slider = createObject<Slider>();
  return slider && slider->initWithFiles(trackFile, progressFile, thumbFile) ? slider : nullptr;
}

bool Slider::initWithFiles(const std::string& trackFile, const std::string& progressFile,
                           const std::string& thumbFile) {
  setAnchorPoint({0.5f, 0.5f});
  Sprite* track = Sprite::create(trackFile);
  Size size = track->getContentSize();
  setContentSize(size);
  track->setAnchorPoint({0, 0});
  addChild(track);
  progress_ = ProgressTimer::create(Sprite::create(progressFile));
  progress_->setType(ProgressTimer::Type::Bar);
  progress_->setMidpoint({0, 0.5f});
  progress_->setBarChangeRate({1, 0});
  progress_->setPosition(size.width / 2, size.height / 2);
  addChild(progress_);
  thumb_ = Sprite::create(thumbFile);
  addChild(thumb_);
  // Cascading lets the grey that setEnabled puts on the slider, and its opacity, reach the three
  // pictures.
  for (Node* child :
       {static_cast<Node*>(track), static_cast<Node*>(progress_), static_cast<Node*>(thumb_)}) {
    child->setCascadeOpacityEnabled(true);
    child->setCascadeColorEnabled(true);
  }
  updateLook();
  return true;
}

// The child pointers are plain, so they are cleared here; updateLook and onTouchBegan test them
// for null.
void Slider::onChildRemoved(Node* child) {
  if (child == progress_) progress_ = nullptr;
  if (child == thumb_) thumb_ = nullptr;
}

void Slider::setMinimumValue(float minimum) {
  minimum_ = minimum;
  maximum_ = std::max(maximum_, minimum_);
  // setValue returns early when the value still fits the new range, so updateLook must run
  // separately: value 0.5 in 0..1 sits at half, but in 0..2 at a quarter.
  setValue(value_);
  updateLook();
}

void Slider::setMaximumValue(float maximum) {
  maximum_ = maximum;
  minimum_ = std::min(minimum_, maximum_);
  setValue(value_);
  updateLook();
}

void Slider::setValue(float value) {
  float clamped = std::clamp(value, minimum_, maximum_);
  if (clamped == value_) return;
  value_ = clamped;
  updateLook();
  if (callback_) {
    // The slider is kept alive and the callback copied, because the callback may release the
    // slider or install another callback while it runs.
    RefPtr<Slider> keep(this);
    Callback callback = callback_;
    callback(this, value_);
  }
}

void Slider::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Forgets the finger, so the rest of a drag in progress is ignored even if the slider is enabled
  // again.
  touchId_ = -1;
  setColor(enabled ? colors::white : colors::gray);
}

void Slider::updateLook() {
  float span = maximum_ - minimum_;
  float fraction = span > 0 ? (value_ - minimum_) / span : 0;
  const Size& size = getContentSize();
  if (progress_) progress_->setPercentage(fraction * 100);
  if (thumb_) thumb_->setPosition(size.width * fraction, size.height / 2);
}

// With width 200 and range 10..20, x = 50 gives 0.25 and so 12.5; x = -30 is clamped to 10.
float Slider::valueAt(Vec2 worldPoint) const {
  float width = getContentSize().width;
  float x = convertToNodeSpace(worldPoint).x;
  // A collapsed slider keeps its value.
  if (!std::isfinite(x)) return value_;
  float fraction = width > 0 ? std::clamp(x / width, 0.0f, 1.0f) : 0;
  return minimum_ + fraction * (maximum_ - minimum_);
}

void Slider::onEnter() {
  Node::onEnter();
  touches_.setActive(true);
}

void Slider::onExit() {
  touches_.setActive(false);
  touchId_ = -1;
  Node::onExit();
}

bool Slider::onTouchBegan(Touch* touch) {
  if (!enabled_ || touchId_ >= 0 || !isRunning() || !isShownAt(touch->getLocation())) return false;
  Vec2 local = convertToNodeSpace(touch->getLocation());
  const Size& size = getContentSize();
  Rect area{0, 0, size.width, size.height};
  // The thumb may stand out of the track; touching it counts too.
  bool onThumb = thumb_ && thumb_->getBoundingBox().containsPoint(local);
  if (!area.containsPoint(local) && !onThumb) return false;
  // Set before setValue, so that a callback which disables the slider can still clear it.
  touchId_ = touch->getId();
  setValue(valueAt(touch->getLocation()));
  return true;
}

void Slider::onTouchMoved(Touch* touch) {
  if (touch->getId() != touchId_) return;
  setValue(valueAt(touch->getLocation()));
}

void Slider::onTouchEnded(Touch* touch) {
  if (touch->getId() != touchId_) return;
  // Cleared first, so the callback for the final position already finds the slider free.
  touchId_ = -1;
  setValue(valueAt(touch->getLocation()));
}

void Slider::onTouchCancelled(Touch* touch) {
  if (touch->getId() == touchId_) touchId_ = -1;
}

}  // namespace engine

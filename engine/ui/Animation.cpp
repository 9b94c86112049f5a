// Animation and Animate: frame lists and the action that plays them.
#include "engine/ui/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Sprite.h"

namespace engine {

// Builds frame lists and plays them on a sprite as a timed action. Animation holds the frames,
// delay and loop count, AnimationCache keeps animations under names, and Animate turns the
// progress passed to update() into a slot number and shows that slot's frame. startWithTarget()
// has to run before update(): it forgets the slot of an earlier run and saves the frame that
// stop() puts back. The duration is computed once in init(), so later changes to the Animation do
// not alter the length of an existing Animate.
Animation* Animation::create() { return createObject<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
  Animation* animation = createObject<Animation>();
  if (!animation) return nullptr;
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  animation->setDelayPerUnit(delayPerUnit);
  animation->setLoops(loops);
  return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
  // A null frame is dropped, so it takes no slot and adds nothing to the duration.
  if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
  addSpriteFrame(SpriteFrame::create(file));
}

void Animation::addSpriteFrameWithFrameName(const std::string& frameName) {
  addSpriteFrame(SpriteFrameCache::getInstance().frameOrPlaceholder(frameName));
}

AnimationCache& AnimationCache::getInstance() {
  static AnimationCache cache;
  return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  // A name already in use gets the new animation; a null one leaves the old entry in place.
  if (animation) animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
  auto found = animations_.find(name);
  return found == animations_.end() ? nullptr : found->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

Animate* Animate::create(Animation* animation) { return createObject<Animate>(animation); }

bool Animate::init(Animation* animation) {
  // The other methods dereference animation_ without a check, so null is refused here.
  if (!animation) return false;
  animation_ = animation;
  // Four frames at 0.25 s with 2 loops give 1 s x 2 = 2 s.
  return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

Action* Animate::clone() const { return create(animation_.get()); }

Action* Animate::reverse() const {
  // The order is reversed in a new Animation, so others playing the current one are not disturbed.
  std::vector<SpriteFrame*> frames;
  for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it)
    frames.push_back(it->get());
  Animation* reversed = Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(),
                                                          animation_->getLoops());
  reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return create(reversed);
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // -1 equals no slot, so the first update() sets a frame even for slot 0.
  lastShown_ = -1;
  originalFrame_.reset();
  auto* sprite = dynamic_cast<Sprite*>(target);
  if (sprite && animation_->getRestoreOriginalFrame()) originalFrame_ = sprite->getSpriteFrame();
}

void Animate::stop() {
  // A node being destroyed is no longer a Sprite here, so nothing is restored on a dead sprite.
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (sprite && originalFrame_) sprite->setSpriteFrame(originalFrame_.get());
  originalFrame_.reset();
  ActionInterval::stop();
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  const auto& frames = animation_->getFrames();
  // With no frames the clamp below would have an upper bound of -1 and the modulo would divide by
  // zero.
  if (!sprite || frames.empty()) return;
  auto count = static_cast<long>(frames.size());
  auto loops = static_cast<long>(animation_->getLoops());
  // Slots are (loop, frame) pairs counted from the start; the small margin keeps a frame that
  // is due exactly now from being shown one step late through rounding.
  double slots = static_cast<double>(t) * static_cast<double>(count * loops);
  // With 3 frames and 2 loops, t = 0.5 gives slot 3, the first frame of the second loop; t = 1
  // gives 6, clamped to 5 so that the last frame stays.
  long slot = std::clamp(static_cast<long>(std::floor(slots + 1e-4)), 0L, count * loops - 1);
  if (slot == lastShown_) return;
  lastShown_ = slot;
  sprite->setSpriteFrame(frames[static_cast<std::size_t>(slot % count)].get());
}

}  // namespace engine

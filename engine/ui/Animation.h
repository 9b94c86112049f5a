// Animation and Animate: a list of sprite frames shown one after another, each for
// `delayPerUnit` seconds, `loops` times; Animate is the action that plays one on a sprite and,
// when asked, puts the sprite's original frame back when it ends or is stopped.
// AnimationCache keeps animations by name.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/ui/SpriteFrame.h"

namespace engine {

class Sprite;

class Animation : public Ref {
 public:
  Animation() = default;
  static Animation* create();
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                           float delayPerUnit = 0, unsigned loops = 1);
  bool init() { return true; }

  void addSpriteFrame(SpriteFrame* frame);
  // A frame of the whole picture `file` (the placeholder when it is missing).
  void addSpriteFrameWithFileName(const std::string& file);
  // A frame of the frame cache (the placeholder when it is missing).
  void addSpriteFrameWithFrameName(const std::string& frameName);
  const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

  void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  // 0 counts as 1.
  void setLoops(unsigned loops) { loops_ = loops; }
  unsigned getLoops() const { return loops_ ? loops_ : 1; }
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
  // One pass over the frames.
  float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

 private:
  std::vector<RefPtr<SpriteFrame>> frames_;
  float delayPerUnit_ = 0;
  unsigned loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

class AnimationCache {
 public:
  static AnimationCache& getInstance();
  void addAnimation(Animation* animation, const std::string& name);
  Animation* getAnimation(const std::string& name) const;
  void removeAnimation(const std::string& name);

 private:
  AnimationCache() = default;
  std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

// Frame i of a pass shows from i x delay after the pass began; the last frame stays when the
// action ends unless the original frame is restored.
class Animate : public ActionInterval {
 public:
  Animate() = default;
  static Animate* create(Animation* animation);
  bool init(Animation* animation);
  Action* clone() const override;
  Action* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Animation* getAnimation() const { return animation_.get(); }

 private:
  RefPtr<Animation> animation_;
  RefPtr<SpriteFrame> originalFrame_;
  long lastShown_ = -1;  // loop x frames + frame of the last frame set
};

}  // namespace engine

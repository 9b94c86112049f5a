// CCButton: a button with its own touch priority (see CCButton.h).
#include "Public/CCButton.h"

#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFrame.h"

namespace {

// A null result makes initWithFile leave that state out of stateImages_, and setState then answers
// the state by scale alone.
engine::Node* pictureNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  if (engine::FileUtils::getInstance().isFileExist(name)) return engine::Sprite::create(name);
  if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().findSpriteFrame(name)) {
    return engine::Sprite::createWithSpriteFrame(frame);
  }
  // Missing content shows the placeholder, so the button still has a size to press.
  return engine::Sprite::create(name);
}

}  // namespace

CCButton* CCButton::buttonWithFiles(Callback callback, const std::string& normal,
                                    const std::string& selected, const std::string& disabled,
                                    int touchPriority) {
  return engine::createObject<CCButton>(std::move(callback), normal, selected, disabled,
                                        touchPriority);
}

bool CCButton::initWithFile(Callback callback, const std::string& normal,
                            const std::string& selected, const std::string& disabled,
                            int touchPriority) {
  if (!engine::Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  callback_ = std::move(callback);
  touches_.setPriority(touchPriority);
  if (engine::Node* image = pictureNamed(normal)) stateImages_[kStateNormal] = image;
  if (engine::Node* image = pictureNamed(selected)) stateImages_[kStatePressed] = image;
  if (engine::Node* image = pictureNamed(disabled)) stateImages_[kStateDisabled] = image;
  // Without a normal picture the button sets no size here and shows nothing until setImageForState
  // supplies one. CList builds its head buttons from empty names in this way.
  if (engine::Node* image = getImageForState(kStateNormal)) {
    setContentSize(image->getContentSize());
    showImage(image);
  }
  state_ = kStateNormal;
  disabled_ = false;
  return true;
}

engine::Node* CCButton::getImageForState(unsigned state) const {
  auto found = stateImages_.find(state);
  return found == stateImages_.end() ? nullptr : found->second.get();
}

// Keeps at most one state picture attached, the child tagged kImageTag. The outgoing picture is
// only detached: stateImages_ still holds a reference, so it can be shown again later. The centre
// is worked out from the button's content size, so callers set that size first.
void CCButton::showImage(engine::Node* image) {
  if (engine::Node* current = getChildByTag(kImageTag)) {
    if (current == image) return;
    current->setVisible(false);
    removeChild(current, false);
  }
  image->setVisible(true);
  image->setAnchorPoint({0.5f, 0.5f});
  engine::Size size = getContentSize();
  image->setPosition(size.width / 2, size.height / 2);
  addChild(image, kImageZOrder, kImageTag);
}

void CCButton::setState(unsigned state) {
  state_ = state;
  disabled_ = state == kStateDisabled;
  if (engine::Node* image = getImageForState(state)) {
    showImage(image);
    setScale(1);
  } else {
    setScale(state == kStatePressed ? 0.9f : 1.0f);
  }
}

void CCButton::setImageForState(engine::Node* image, unsigned state) {
  if (!image) return;
  engine::Node* previous = getImageForState(state);
  // This has to be worked out before the map entry is overwritten, because the assignment may
  // release the last reference to the previous picture.
  const bool previousShown = previous && getChildByTag(kImageTag) == previous;
  stateImages_[state] = image;
  setContentSize(image->getContentSize());
  // A replaced picture that is on show gives way at once, whatever its state.
  if (state == kStateNormal || previousShown) showImage(image);
}

void CCButton::onEnter() {
  engine::Node::onEnter();
  touches_.setActive(true);
}

void CCButton::onExit() {
  touches_.setActive(false);
  // A press cannot outlive the button's time on stage: with the flag cleared, a late touch end
  // runs no callback.
  pressed_ = false;
  engine::Node::onExit();
}

// The touch point is measured from the anchor, which initWithFile puts in the centre, so the
// rectangle reaches half the size to each side of zero.
bool CCButton::containsTouch(const engine::Touch* touch) const {
  engine::Vec2 local = convertToNodeSpaceAR(touch->getLocation());
  engine::Size size = getContentSize();
  float width = size.width * getScaleX();
  float height = size.height * getScaleY();
  return engine::Rect(-width / 2, -height / 2, width, height).containsPoint(local);
}

bool CCButton::onTouchBegan(engine::Touch* touch) {
  if (!isShownAt(touch->getLocation()) || disabled_ || !containsTouch(touch)) return false;
  pressed_ = true;
  setState(kStatePressed);
  return true;
}

void CCButton::onTouchMoved(engine::Touch* touch) {
  if (containsTouch(touch)) return;
  if (state_ != kStateNormal) setState(kStateNormal);
  // Only onTouchBegan sets this flag, so sliding back onto the button does not revive the press.
  pressed_ = false;
}

void CCButton::onTouchEnded(engine::Touch* touch) {
  // A button that was disabled during the press keeps its disabled look here and runs no callback.
  if (!pressed_ || disabled_) {
    pressed_ = false;
    return;
  }
  // The normal state returns before the callback runs, so a state the callback sets, such as
  // disabled, is not overwritten afterwards.
  if (state_ != kStateNormal) setState(kStateNormal);
  pressed_ = false;
  if (containsTouch(touch) && callback_) {
    engine::RefPtr<CCButton> keep = this;  // the callback may remove the button
    callback_(this);
    // Posted after the callback and only for a completed click on a button that has one. The
    // reference in keep means the sender still exists even if the callback removed it.
    engine::NotificationCenter::getInstance().postNotification("BUTTON_CLICK", this);
  }
}

void CCButton::onTouchCancelled(engine::Touch*) {
  setState(kStateNormal);
  pressed_ = false;
}

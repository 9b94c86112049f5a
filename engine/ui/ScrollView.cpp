// ScrollView: dragging, clamping, bouncing back and clipping of a scrolled container.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <utility>

#include "engine/ui/ClipNode.h"

namespace engine {
namespace {
// Scrolls by moving one child, the container, behind a window of the view's content size; the
// container's position is itself the content offset. Drags, the wheel, animations and direct calls
// all end in applyOffset(), which moves the container and reports the move. clampedOffset() gives
// the place where content may rest; a drag may pass it when bouncing is on, and releaseTouch()
// then brings the content back with a timer scheduled under this name. Methods use container_
// unchecked, so one that is removed is replaced by an empty node.
const std::string kScrollTimer = "engine.scrollview.animation";
}

ScrollView* ScrollView::create(Size viewSize, Node* container) {
  ScrollView* view = createObject<ScrollView>();
  return view && view->initWithViewSize(viewSize, container) ? view : nullptr;
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0, 0});
  setContentSize(viewSize);
  setContainer(container ? container : Node::create());
  return true;
}

void ScrollView::setViewSize(Size size) {
  setContentSize(size);
  // A larger window moves the limits, so an offset that was inside may now lie past an end.
  applyOffset(clampedOffset(getContentOffset()));
}

void ScrollView::setContainer(Node* container) {
  if (!container || container == container_) return;
  // Forgotten first, so that its removal does not look like a loss to make good.
  if (Node* old = std::exchange(container_, nullptr)) removeChild(old, true);
  container_ = container;
  container_->setIgnoreAnchorPointForPosition(false);
  // With the anchor at the bottom left, the position is that of the container's lower left corner,
  // which the limits in minContainerOffset() rest on.
  container_->setAnchorPoint({0, 0});
  container_->setPosition(0, 0);
  addChild(container_);
}

void ScrollView::setContainerSize(Size size) {
  container_->setContentSize(size);
  applyOffset(clampedOffset(getContentOffset()));
}

void ScrollView::onChildRemoved(Node* child) {
  if (child != container_) return;
  container_ = nullptr;
  setContainer(Node::create());
}

Size ScrollView::getContainerSize() const { return container_->getContentSize(); }

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

// The offset at which the top right corners of content and window meet. A window 100 high over
// content 300 high gives -200: y runs from -200, showing the top, to 0, showing the bottom. A
// positive value means the content is smaller than the window.
Vec2 ScrollView::minContainerOffset() const {
  const Size& view = getContentSize();
  const Size& content = container_->getContentSize();
  return {view.width - content.width * container_->getScaleX(),
          view.height - content.height * container_->getScaleY()};
}

Vec2 ScrollView::clampedOffset(Vec2 offset) const {
  Vec2 low = minContainerOffset();
  // Content narrower than the window stays at its left edge; shorter content at its top.
  float x = low.x > 0 ? 0 : std::clamp(offset.x, low.x, 0.0f);
  // A window of 100 over content of 60 gives low.y 40, which lifts the content to the top. The
  // test also keeps std::clamp from getting a lower bound above its upper one.
  float y = low.y > 0 ? low.y : std::clamp(offset.y, low.y, 0.0f);
  return {x, y};
}

void ScrollView::applyOffset(Vec2 offset) {
  // An unchanged offset ends here, so the delegate hears only of real moves, and hears of them
  // after the container has moved.
  if (offset == container_->getPosition()) return;
  container_->setPosition(offset);
  onScrolled();
  if (scrollDelegate_) scrollDelegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kBounceSeconds);
    return;
  }
  // A running animation would otherwise move the container again at its next step.
  stopAnimatedScroll();
  applyOffset(bounceable_ ? offset : clampedOffset(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
  // Handled without a timer, since stepAnimatedScroll() divides by the duration.
  if (seconds <= 0) {
    setContentOffset(offset);
    return;
  }
  animationFrom_ = getContentOffset();
  animationTo_ = offset;
  animationSeconds_ = seconds;
  animationElapsed_ = 0;
  // A new goal during an animation keeps the timer: start, goal and clock were reset above, so the
  // motion goes on from the present offset.
  if (!animating_) {
    animating_ = true;
    schedule([this](float dt) { stepAnimatedScroll(dt); }, kScrollTimer);
  }
}

void ScrollView::stopAnimatedScroll() {
  if (!animating_) return;
  animating_ = false;
  unschedule(kScrollTimer);
}

void ScrollView::stepAnimatedScroll(float dt) {
  animationElapsed_ += dt;
  float t = std::min(1.0f, animationElapsed_ / animationSeconds_);
  // Half the time covers 1 - 0.5 * 0.5 = 0.75 of the way.
  float eased = 1 - (1 - t) * (1 - t);  // slows down as it arrives
  applyOffset(animationFrom_ + (animationTo_ - animationFrom_) * eased);
  if (t >= 1) stopAnimatedScroll();
}

void ScrollView::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  if (!enabled) releaseTouch();
}

void ScrollView::onEnter() {
  Node::onEnter();
  touches_.setActive(true);
}

void ScrollView::onExit() {
  touches_.setActive(false);
  // This may schedule a bounce, so stopAnimatedScroll() has to come after it to take the timer
  // away again.
  releaseTouch();
  stopAnimatedScroll();
  Node::onExit();
}

void ScrollView::visit(VisitState& state) {
  if (!isVisible()) return;
  if (!clipping_) {
    Node::visit(state);
    return;
  }
  AffineTransform world = state.parentTransform * getNodeToParentTransform();
  const Size& view = getContentSize();
  visitClipped(*this, state, world.apply(Rect{0, 0, view.width, view.height}));
}

bool ScrollView::showsChildrenAt(Vec2 worldPoint) const {
  // Without clipping, children outside the window are drawn as well, so they count as shown there.
  return !clipping_ || containsWorldPoint(worldPoint);
}

bool ScrollView::containsWorldPoint(Vec2 worldPoint) const {
  Vec2 local = convertToNodeSpace(worldPoint);
  const Size& view = getContentSize();
  return Rect(0, 0, view.width, view.height).containsPoint(local);
}

bool ScrollView::onTouchBegan(Touch* touch) {
  // One finger at a time: further touches are turned down until releaseTouch() clears dragging_.
  if (!touchEnabled_ || dragging_ || !isRunning()) return false;
  if (!isShownAt(touch->getLocation()) || !containsWorldPoint(touch->getLocation())) return false;
  // The content halts under the finger; if that is past an end, releaseTouch() brings it back.
  stopAnimatedScroll();
  dragging_ = true;
  touchMoved_ = false;
  touchId_ = touch->getId();
  touchStart_ = touchLast_ = convertToNodeSpace(touch->getLocation());
  return true;
}

bool ScrollView::scrollByWheel(Vec2 worldPoint, Vec2 delta) {
  if (!touchEnabled_ || dragging_ || !isRunning()) return false;
  if (!isShownAt(worldPoint) || !containsWorldPoint(worldPoint)) return false;
  if (direction_ == Direction::Vertical) delta.x = 0;
  if (direction_ == Direction::Horizontal) delta.y = 0;
  stopAnimatedScroll();
  // Clamped even when bouncing is on, because a wheel has no release that would bring the content
  // back.
  applyOffset(clampedOffset(getContentOffset() + delta));
  return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
  if (!dragging_ || touch->getId() != touchId_) return;
  // Measured in the view's space, not the container's, so moving the container does not shift the
  // points being compared.
  Vec2 point = convertToNodeSpace(touch->getLocation());
  // While the view is collapsed (its pop-up shrinking away) a finger has no place in it.
  if (!point.isFinite()) return;
  if (!touchMoved_) {
    // touchLast_ stays at the start until the slop is passed, so the first delta covers the whole
    // way and no travel is lost.
    if (point.distance(touchStart_) < kTapSlop) return;
    touchMoved_ = true;
  }
  Vec2 delta = point - touchLast_;
  touchLast_ = point;
  if (direction_ == Direction::Vertical) delta.x = 0;
  if (direction_ == Direction::Horizontal) delta.y = 0;
  Vec2 current = getContentOffset();
  Vec2 wanted = current + delta;
  Vec2 inside = clampedOffset(wanted);
  if (!bounceable_) {
    wanted = inside;
  } else {
    // Past the ends the container follows the finger at half speed.
    if (wanted.x != inside.x) wanted.x = current.x + delta.x * 0.5f;
    // Each axis is judged alone. With tall content at y 0 and a delta of 10, wanted.y is 10 and
    // inside.y is 0, so y becomes 5.
    if (wanted.y != inside.y) wanted.y = current.y + delta.y * 0.5f;
  }
  applyOffset(wanted);
}

void ScrollView::onTouchEnded(Touch* touch) {
  if (!dragging_ || touch->getId() != touchId_) return;
  releaseTouch();
}

void ScrollView::onTouchCancelled(Touch* touch) {
  if (!dragging_ || touch->getId() != touchId_) return;
  releaseTouch();
}

// Shared by a lifted or cancelled touch, by switching touches off and by leaving the scene;
// without a drag it does nothing.
void ScrollView::releaseTouch() {
  if (!dragging_) return;
  dragging_ = false;
  touchId_ = -1;
  Vec2 inside = clampedOffset(getContentOffset());
  if (!(inside == getContentOffset())) {
    if (isRunning())
      setContentOffsetInDuration(inside, kBounceSeconds);
    else
      applyOffset(inside);
  }
}

}  // namespace engine

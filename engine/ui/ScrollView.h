// ScrollView: a window of `viewSize` onto a larger container that the player drags by touch,
// vertically, horizontally or both. The container's position is the content offset; it stays
// between the minimum offset (its far end at the window's far edge) and 0, or, when bounceable,
// may be pulled past them while dragged and slides back on release. Content smaller than the
// window sits at its top left. Drawing is clipped to the window. Touches are taken as a
// targeted, non-swallowing handler (so buttons inside, served earlier, keep working).
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView* view) {}
  virtual void scrollViewDidZoom(ScrollView* view) {}
};

class ScrollView : public Node, public TargetedTouchDelegate {
 protected:
  ScrollView() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  enum class Direction { Horizontal, Vertical, Both };
  // Movement of a touch, in points, below which it still counts as a tap.
  static constexpr float kTapSlop = 8;
  static constexpr float kBounceSeconds = 0.2f;

  // A null container makes an empty one.
  static ScrollView* create(Size viewSize, Node* container = nullptr);
  bool initWithViewSize(Size viewSize, Node* container);

  void setViewSize(Size size);
  Size getViewSize() const { return getContentSize(); }
  Node* getContainer() const { return container_; }
  // The old container leaves the view. Removing the container from outside (or all the view's
  // children) leaves an empty one in its place.
  void setContainer(Node* container);
  // The container's content size (what is scrolled over).
  void setContainerSize(Size size);
  Size getContainerSize() const;

  void setContentOffset(Vec2 offset, bool animated = false);
  void setContentOffsetInDuration(Vec2 offset, float seconds);
  Vec2 getContentOffset() const;
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const { return {0, 0}; }
  // `offset` moved inside the allowed range.
  Vec2 clampedOffset(Vec2 offset) const;

  // Virtual, as are setDelegate: a table view lays itself out again, and takes a table
  // delegate, when told through a ScrollView pointer.
  virtual void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }
  void setBounceable(bool bounceable) { bounceable_ = bounceable; }
  bool isBounceable() const { return bounceable_; }
  void setClippingToBounds(bool clipping) { clipping_ = clipping; }
  bool isClippingToBounds() const { return clipping_; }
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchPriority(int priority) { touches_.setPriority(priority); }
  int getTouchPriority() const { return touches_.getPriority(); }
  void setSwallowsTouches(bool swallows) { touches_.setSwallowsTouches(swallows); }
  virtual void setDelegate(ScrollViewDelegate* delegate) { scrollDelegate_ = delegate; }
  ScrollViewDelegate* getDelegate() const { return scrollDelegate_; }
  bool isDragging() const { return dragging_; }
  // The present touch has moved beyond a tap.
  bool isTouchMoved() const { return touchMoved_; }

  void onEnter() override;
  void onExit() override;
  void visit(VisitState& state) override;

  // A mouse wheel turned over the view (a desktop's form of a drag): the content moves as a
  // finger dragged by `delta` points along the view's direction would move it, kept in range, when
  // the view would take a touch at `worldPoint` and none is dragging it. True when it took it.
  bool scrollByWheel(Vec2 worldPoint, Vec2 delta);

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

 protected:
  // After every change of the offset, before the delegate hears of it.
  virtual void onScrolled() {}
  bool containsWorldPoint(Vec2 worldPoint) const;
  bool showsChildrenAt(Vec2 worldPoint) const override;
  // A removed container is replaced by an empty one: the view always has one to scroll.
  void onChildRemoved(Node* child) override;

 private:
  void releaseTouch();
  void stopAnimatedScroll();
  void stepAnimatedScroll(float dt);
  void applyOffset(Vec2 offset);

  Node* container_ = nullptr;  // child; never null after init
  Direction direction_ = Direction::Both;
  bool bounceable_ = true;
  bool clipping_ = true;
  bool touchEnabled_ = true;
  TouchRegistration touches_{this, nullptr, 0, false};
  ScrollViewDelegate* scrollDelegate_ = nullptr;

  bool dragging_ = false;
  bool touchMoved_ = false;
  int touchId_ = -1;
  Vec2 touchStart_;  // node space
  Vec2 touchLast_;

  bool animating_ = false;
  Vec2 animationFrom_;
  Vec2 animationTo_;
  float animationSeconds_ = 0;
  float animationElapsed_ = 0;
};

}  // namespace engine

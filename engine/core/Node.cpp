// Node: the scene graph's element. Hierarchy and z order, the node-to-parent transform, space
// conversions, cascading opacity and colour, the enter/exit life cycle and the walk into the
// frame's draw list. Timers and actions go to the director's scheduler and action manager.
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

namespace engine {

// Keeps a tree of retained children and turns it into draw calls. Setters only mark the transform
// or the child order as stale; the work is done when a transform is read or the children are
// listed or drawn. Entering the running scene spreads from parent to child and resumes each node's
// timers and actions, exiting pauses them, and cleanup removes them. Child lists can change during
// these callbacks, so the loops over them use indexes or a list taken aside. World transforms are
// not cached but multiplied up the parent chain on request.
Node::Node() = default;

Node* Node::create() { return createObject<Node>(); }

bool Node::init() { return true; }

// A child held elsewhere may outlive this node, so its parent pointer is cleared before the
// release. This node's own timers and actions are then removed, as their callbacks hold a raw
// pointer to it.
Node::~Node() {
  // Children are released first so that their own clean-up still finds the director.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  Director& director = Director::getInstance();
  director.getActionManager().removeAllActionsFromTarget(this);
  director.getScheduler().unscheduleAllForTarget(this);
}

Scheduler& Node::scheduler() const { return Director::getInstance().getScheduler(); }

ActionManager& Node::actionManager() const { return Director::getInstance().getActionManager(); }

std::string Node::debugDescription() const {
  char text[96];
  std::snprintf(text, sizeof text, "node tag=%d children=%zu", tag_, children_.size());
  return text;
}

// --- hierarchy ---------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

// The shorter forms end in the three-argument addChild, which is virtual, so a class overriding
// that one sees these calls too. A null child passes through with default values and is reported
// there.
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder, int tag) {
  if (!child) {
    log("Node::addChild: null child ignored");
    return;
  }
  if (child->parent_) {
    log("Node::addChild: the child already has a parent; ignored");
    return;
  }
  if (child == this) {
    log("Node::addChild: a node cannot be its own child; ignored");
    return;
  }
  child->tag_ = tag;
  insertChild(child, zOrder);
  // Under a running parent the child enters at once. Otherwise it waits for the parent's onEnter,
  // which walks the children.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::insertChild(Node* child, int zOrder) {
  child->retain();
  // Appending in z order keeps the list sorted without a sort; only an out-of-order z marks it.
  if (!children_.empty() && children_.back()->zOrder_ > zOrder) childrenDirty_ = true;
  child->zOrder_ = zOrder;
  // The arrival number decides the order among children of equal z. With z values 0 and 5 in the
  // list, adding another 5 keeps the order, while adding 3 marks the list for sorting.
  child->arrival_ = nextArrival_++;
  child->parent_ = this;
  children_.push_back(child);
}

// Exit callbacks and cleanup run while the child is still attached, so they can reach their
// parent. onChildRemoved runs after it is detached but before the release, which may destroy it.
void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) return;
  if (running_ && child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The exit callbacks may have moved things around; look again.
  found = std::find(children_.begin(), children_.end(), child);
  // A callback may already have removed the child, and with it this node's reference. Releasing
  // again would drop a reference that belongs to someone else.
  if (found == children_.end()) return;
  children_.erase(found);
  child->parent_ = nullptr;
  onChildRemoved(child);
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) {
    removeChild(child, cleanup);
  } else {
    log("Node::removeChildByTag: no child with tag %d", tag);
  }
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Node*> leaving;
  // Taking the whole list aside lets children added during the callbacks stay. It also makes a
  // nested removeChild on a leaving child find nothing and return, so each child is released once.
  leaving.swap(children_);
  childrenDirty_ = false;
  // A node told of a lost part may put a fresh one in its place (a scroll view's container).
  for (Node* child : leaving) {
    if (running_ && child->running_) {
      child->onExitTransitionDidStart();
      child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    onChildRemoved(child);
    child->release();
  }
}

// The parent gives up its reference here, which may destroy this node; a caller without a
// reference of its own must not touch it afterwards.
void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only and returns the first match in the current list order, so a tag
// shared by siblings does not pick out one of them reliably.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

// Returns the live list, not a copy: adding or removing children while iterating over it
// invalidates the iterators.
const std::vector<Node*>& Node::getChildren() const {
  sortChildrenIfNeeded();
  return children_;
}

void Node::sortChildrenIfNeeded() const {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    // Lower z comes first, and equal z falls back to arrival, so a child moved by reorderChild
    // lands after its peers even though its place in the list has not changed.
    return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->parent_ != this) return;
  // A reordered child counts as newly arrived: it goes on top of its new z peers.
  child->arrival_ = nextArrival_++;
  child->zOrder_ = zOrder;
  childrenDirty_ = true;
}

void Node::setZOrder(int zOrder) {
  // The parent has to assign a new arrival number and mark its list for sorting. Without a parent
  // the value is just stored, and addChild(child) uses it later.
  if (parent_) {
    parent_->reorderChild(this, zOrder);
  } else {
    zOrder_ = zOrder;
  }
}

// --- geometry ----------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
  position_ = position;
  // Only this node's own matrix becomes stale. Descendants need no mark because their world
  // transforms are multiplied afresh on each request.
  transformDirty_ = true;
}

void Node::setAnchorPoint(Vec2 anchor) {
  anchor_ = anchor;
  transformDirty_ = true;
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchor_ = ignore;
  transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
  transformDirty_ = true;
}

void Node::setScale(float scale) {
  scaleX_ = scaleY_ = scale;
  transformDirty_ = true;
}

void Node::setScaleX(float scale) {
  scaleX_ = scale;
  transformDirty_ = true;
}

void Node::setScaleY(float scale) {
  scaleY_ = scale;
  transformDirty_ = true;
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformDirty_ = true;
}

// Returns the cached matrix until a setter marks it stale. The cache members are mutable so that
// this can stay a const read.
AffineTransform Node::getNodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  Vec2 anchor = getAnchorPointInPoints();
  Vec2 position = position_;
  // Moving the position by the anchor offset puts the unscaled, unrotated node's bottom-left
  // corner at position_, while scaling and turning still happen about the anchor.
  if (ignoreAnchor_) position += anchor;
  // The cached angle starts at 0 with cosine 1 and sine 0, so a node that is never turned needs no
  // trigonometry.
  if (rotation_ != trigRotation_) {
    float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    cosine_ = std::cos(radians);
    sine_ = std::sin(radians);
    trigRotation_ = rotation_;
  }
  float cosine = cosine_;
  float sine = sine_;
  // Scale about the anchor, turn clockwise about it, then put the anchor at `position`.
  AffineTransform t;
  // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0: the x axis turns to point
  // down, which is clockwise with y going up.
  t.a = scaleX_ * cosine;
  t.b = -scaleX_ * sine;
  t.c = scaleY_ * sine;
  t.d = scaleY_ * cosine;
  // The translation is what remains after the anchor has been scaled and turned. For a 100x50 node
  // with anchor (0.5, 0.5), position (200, 100) and scale 2, the anchor is at (50, 25) and tx, ty
  // become 100 and 50, so the anchor lands on (200, 100).
  t.tx = position.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = position.y - (t.b * anchor.x + t.d * anchor.y);
  transform_ = t;
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
  return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Each ancestor is multiplied on the left, so a point goes through the node's own transform
  // first and the root's last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

// Subtracting the anchor makes it the origin: in a 100x50 node anchored at its centre, the node
// point (50, 25) becomes (0, 0).
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// --- colour ------------------------------------------------------------------------------

uint8_t Node::displayedOpacity(uint8_t parentOpacity) const {
  if (!cascadeOpacity_) return opacity_;
  // Multiplied as unsigned and rounded to the nearest step by the added 127: 128 under a parent of
  // 129 gives 16639 / 255 = 65. A parent at 255 leaves the value unchanged.
  return static_cast<uint8_t>((static_cast<unsigned>(opacity_) * parentOpacity + 127) / 255);
}

Color3B Node::displayedColor(const Color3B& parentColor) const {
  if (!cascadeColor_) return color_;
  auto mix = [](uint8_t own, uint8_t parent) {
    return static_cast<uint8_t>((static_cast<unsigned>(own) * parent + 127) / 255);
  };
  return {mix(color_.r, parentColor.r), mix(color_.g, parentColor.g), mix(color_.b, parentColor.b)};
}

// --- actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) {
    log("Node::runAction: null action ignored");
    return nullptr;
  }
  // On a node that is paused or not yet running, the action is added paused and waits for resume,
  // which onEnter calls.
  actionManager().addAction(action, this, paused_ || !running_);
  return action;
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
  return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- timers ------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
  // Pausing the target first keeps the new update from firing before the node enters. The callback
  // holds a raw this, which is why the destructor unschedules it.
  if (paused_ || !running_) scheduler().pauseTarget(this);
  scheduler().scheduleUpdate(
      this, priority, [this](float dt) { update(dt); }, this);
  updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
  scheduler().unscheduleUpdate(this);
  updateScheduled_ = false;
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
  if (paused_ || !running_) scheduler().pauseTarget(this);
  scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, this);
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay) {
  if (paused_ || !running_) scheduler().pauseTarget(this);
  scheduler().scheduleOnce(std::move(callback), this, key, delay, this);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }

void Node::unscheduleAllCallbacks() {
  scheduler().unscheduleAllForTarget(this);
  updateScheduled_ = false;
}

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

// Affects this node alone; its children go on. The flag also makes timers and actions added later
// start paused.
void Node::pause() {
  paused_ = true;
  scheduler().pauseTarget(this);
  actionManager().pauseTarget(this);
}

void Node::resume() {
  paused_ = false;
  scheduler().resumeTarget(this);
  actionManager().resumeTarget(this);
}

// --- life cycle --------------------------------------------------------------------------

// Children are walked by index: a callback may add or remove siblings.
void Node::onEnter() {
  // Set before the walk, so a child added by a callback is entered by addChild at once; the
  // running_ check in the loop then keeps it from entering twice.
  running_ = true;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (!children_[i]->running_) children_[i]->onEnter();
  }
  // Starts whatever was scheduled before entering. It also clears an earlier pause(), so a node
  // that should stay paused must be paused again after it enters.
  resume();
}

void Node::onEnterTransitionDidFinish() {
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->onExitTransitionDidStart();
}

void Node::onExit() {
  pause();
  // Cleared before the children exit, so a child added by one of their callbacks is not entered
  // into a scene that is leaving.
  running_ = false;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i]->running_) children_[i]->onExit();
  }
}

// Works on the whole subtree whether or not it is running, and removes timers and actions for
// good, where onExit only pauses them.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

// --- drawing -----------------------------------------------------------------------------

void Node::visit(VisitState& state) {
  // A hidden node takes its whole subtree out of the draw list.
  if (!visible_) return;
  AffineTransform world = state.parentTransform * getNodeToParentTransform();
  visitChildrenAndSelf(state, world, displayedOpacity(state.parentOpacity),
                       displayedColor(state.parentColor));
}

void Node::visitChildrenAndSelf(VisitState& state, const AffineTransform& world, uint8_t opacity,
                                const Color3B& color) {
  sortChildrenIfNeeded();
  // Children receive this node's displayed values, so cascading multiplies down the tree. A node
  // with cascading off passes on its own opacity and colour, cutting its parent's out for
  // everything below.
  VisitState inner{state.list, world, opacity, color};
  std::size_t i = 0;
  // The split relies on the sorted order. With z values -2, -1, 0 and 3, the loop stops at index
  // 2, the node draws itself, and the children at 0 and 3 follow on top.
  for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(inner);
  draw(*state.list, world, Color4B{color.r, color.g, color.b, opacity});
  for (; i < children_.size(); ++i) children_[i]->visit(inner);
}

bool Node::isShownAt(Vec2 worldPoint) const {
  if (!visible_) return false;
  // Only ancestors are asked about clipping, since showsChildrenAt concerns a node's children and
  // not the node itself.
  for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    if (!ancestor->visible_ || !ancestor->showsChildrenAt(worldPoint)) return false;
  }
  return true;
}

}  // namespace engine

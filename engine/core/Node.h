// Node: one element of the scene graph. A parent owns (retains) its children; position, anchor,
// scale, rotation and flips make its transform; visiting a node appends its drawing to the frame's
// draw list, children with negative z first, then the node, then the rest, by z then arrival.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Types.h"
#include "engine/render/DrawList.h"

namespace engine {

class Action;
class ActionManager;

// What a parent hands down while the scene graph is walked into a draw list.
struct VisitState {
  DrawList* list = nullptr;
  AffineTransform parentTransform;  // parent-to-world
  uint8_t parentOpacity = 255;      // displayed opacity of the parent (for cascading)
  Color3B parentColor = colors::white;
};

class Node : public Ref {
 public:
  static Node* create();
  virtual bool init();
  ~Node() override;

  // --- hierarchy -------------------------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, int tag);
  // Removing stops the child's actions and timers when `cleanup` is true. Every removal, by
  // whichever call, ends in onChildRemoved.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  Node* getChildByTag(int tag) const;
  // Children in drawing order (z, then order of arrival).
  const std::vector<Node*>& getChildren() const;
  std::size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  void reorderChild(Node* child, int zOrder);

  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  int getZOrder() const { return zOrder_; }
  void setZOrder(int zOrder);
  void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }
  const std::string& getName() const { return name_; }
  void setName(const std::string& name) { name_ = name; }

  // --- geometry --------------------------------------------------------------------------
  void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
  void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
  // The anchor is a fraction of the content size: (0.5, 0.5) is the centre.
  virtual void setAnchorPoint(Vec2 anchor);
  Vec2 getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const;
  // When set, the node's position places its bottom-left corner, whatever the anchor (layers,
  // scenes); the anchor still centres scaling and rotation.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }
  void setScale(float scale);
  void setScaleX(float scale);
  void setScaleY(float scale);
  // The x scale alone: for a node scaled unevenly ask getScaleX() and getScaleY().
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise.
  void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  // True when this node and every ancestor are visible and no clipping ancestor cuts
  // `worldPoint` away. Touch targets ask it, so that a button scrolled out of a list's window
  // or hidden behind a clip edge cannot be pressed where it is not drawn.
  bool isShownAt(Vec2 worldPoint) const;
  // False where this node cuts its children's drawing away (clipping nodes override it).
  virtual bool showsChildrenAt(Vec2 worldPoint) const { return true; }

  AffineTransform getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // The same, measured from the anchor point instead of the bottom-left corner.
  Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
  Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
  // The content rectangle in the parent's space.
  Rect getBoundingBox() const;

  // --- colour ----------------------------------------------------------------------------
  virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(const Color3B& color) { color_ = color; }
  const Color3B& getColor() const { return color_; }
  // With cascading on, the node's displayed opacity (colour) is its own times its parent's.
  void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }

  // --- actions ---------------------------------------------------------------------------
  // Starts `action` on this node (the node retains it while it runs) and returns it.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;

  // --- timers ----------------------------------------------------------------------------
  // update(dt) every frame while the node is running.
  void scheduleUpdate(int priority = 0);
  void unscheduleUpdate();
  virtual void update(float dt) {}
  // `callback` every `interval` seconds (0: every frame), `repeat` more times after the first
  // (kRepeatForever: without end), the first call after `delay`. A key names the timer; a
  // second schedule with the same key changes its interval.
  void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                unsigned repeat = kRepeatForever, float delay = 0);
  void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;
  // Timers and actions of this node stop advancing until resumed.
  void pause();
  void resume();

  // --- life cycle ------------------------------------------------------------------------
  // onEnter when the node joins the running scene (timers and actions then run), onExit when it
  // leaves it; onEnterTransitionDidFinish once a transition into its scene has ended.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops every action and timer of this node and its children.
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- drawing ---------------------------------------------------------------------------
  // Walks this node and its children into `state.list`.
  virtual void visit(VisitState& state);
  // Appends this node's own drawing (not its children's). `world` is node-to-world.
  virtual void draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) {}
  uint8_t displayedOpacity(uint8_t parentOpacity) const;
  Color3B displayedColor(const Color3B& parentColor) const;

  Scheduler& scheduler() const;
  ActionManager& actionManager() const;

  // A short description of what the node shows, for tests and logs. Nodes that show something
  // (a picture, a sheet frame, a text) override it; a plain node gives its class-free summary.
  virtual std::string debugDescription() const;

 protected:
  // Nodes are made by create() (or engine::createObject<T>()): `Node n;` does not compile.
  Node();
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

  // Called when `child` has just left this node, while it is still alive. A node that keeps
  // pointers to parts of itself forgets them here: `item->removeAllChildren()` must not leave
  // an item that draws or updates a freed picture.
  virtual void onChildRemoved(Node* child) {}
  void sortChildrenIfNeeded() const;
  void visitChildrenAndSelf(VisitState& state, const AffineTransform& world, uint8_t opacity,
                            const Color3B& color);

 private:
  void insertChild(Node* child, int zOrder);

  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable bool childrenDirty_ = false;
  unsigned arrival_ = 0;  // order of arrival among siblings, for stable z sorting
  unsigned nextArrival_ = 0;
  int tag_ = -1;
  int zOrder_ = 0;
  void* userData_ = nullptr;
  std::string name_;

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1;
  float scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  mutable bool transformDirty_ = true;
  mutable AffineTransform transform_;
  // sin/cos of the last rotation seen: moves and scales of a turned node need no trigonometry.
  mutable float trigRotation_ = 0;
  mutable float sine_ = 0;
  mutable float cosine_ = 1;

  uint8_t opacity_ = 255;
  Color3B color_ = colors::white;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;

  bool running_ = false;
  bool paused_ = false;  // pause() without a later resume(); new timers and actions wait too
  bool updateScheduled_ = false;
};

}  // namespace engine

// Scene, Layer, ColorLayer: the top of the scene graph. A scene is what the director runs; a
// layer fills the design area and usually takes touches and keys; a colour layer also paints it.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine {

// The root of what the director shows: design-sized, its position at the bottom-left corner.
class Scene : public Node {
 protected:
  Scene() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static Scene* create();
  bool init() override;
};

// A design-sized node whose position places its bottom-left corner. It can take touches (one
// at a time, or all touches at once) and the back and menu keys; it registers with the touch
// dispatcher while it is running and enabled.
class Layer : public Node,
              public TargetedTouchDelegate,
              public MultiTouchDelegate,
              public KeyDelegate {
 protected:
  Layer() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  using TouchMode = engine::TouchMode;

  static Layer* create();
  bool init() override;

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // A touch the layer follows when the mode changes is cancelled.
  void setTouchMode(TouchMode mode) { touches_.setMode(mode); }
  TouchMode getTouchMode() const { return touches_.getMode(); }
  // Lower numbers are served first. A touch claimed before a change still ends here.
  void setTouchPriority(int priority) { touches_.setPriority(priority); }
  int getTouchPriority() const { return touches_.getPriority(); }
  // Swallowing (one-by-one mode): a touch this layer claims goes to no one else.
  void setSwallowsTouches(bool swallows) { touches_.setSwallowsTouches(swallows); }
  bool isSwallowsTouches() const { return touches_.isSwallowsTouches(); }
  void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return keypadEnabled_; }

  // The default takes nothing; subclasses claim what they want.
  bool onTouchBegan(Touch* touch) override { return false; }

  void onEnter() override;
  void onExit() override;

 private:
  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
  bool keyRegistered_ = false;
  TouchRegistration touches_{this, this, 0, true};
};

// A layer painted with one colour at its opacity (a SolidRect of its content size).
class ColorLayer : public Layer {
 protected:
  ColorLayer() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static ColorLayer* create(const Color4B& color);
  static ColorLayer* create(const Color4B& color, float width, float height);
  bool init() override;
  bool init(const Color4B& color);
  bool init(const Color4B& color, float width, float height);

  void draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) override;
  std::string debugDescription() const override;
};

}  // namespace engine

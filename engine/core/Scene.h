// Scene, Layer, ColorLayer: the top of the scene graph. A scene is what the director runs; a
// layer fills the design area and usually takes touches and keys; a colour layer also paints it.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine {

// The root of what the director shows: design-sized, its position at the bottom-left corner.
class Scene : public Node {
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
 public:
  enum class TouchMode { OneByOne, AllAtOnce };

  static Layer* create();
  bool init() override;

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchMode(TouchMode mode);
  TouchMode getTouchMode() const { return touchMode_; }
  // Lower numbers are served first.
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  // Swallowing (one-by-one mode): a touch this layer claims goes to no one else.
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return swallows_; }
  void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return keypadEnabled_; }

  // The default takes nothing; subclasses claim what they want.
  bool onTouchBegan(Touch* touch) override { return false; }

  void onEnter() override;
  void onExit() override;

 protected:
  virtual void registerWithTouchDispatcher();
  void unregisterFromTouchDispatcher();

 private:
  void refreshTouchRegistration();
  void updateTouchRegistration(bool running);
  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
  bool swallows_ = true;
  bool touchRegistered_ = false;
  bool keyRegistered_ = false;
  TouchMode touchMode_ = TouchMode::OneByOne;
  int touchPriority_ = 0;
};

// A layer painted with one colour at its opacity (a SolidRect of its content size).
class ColorLayer : public Layer {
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

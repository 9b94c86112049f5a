// Scene, Layer, ColorLayer: design-sized roots, touch and key registration, a filled rectangle.
#include "engine/core/Scene.h"

#include <cstdio>

#include "engine/core/Director.h"

namespace engine {

// Sizes scenes and layers to the director's window and ties a layer's touch and key registration
// to its time on stage. The setters store what is wanted and act at once only on a running layer;
// onEnter() applies the stored wishes and onExit() withdraws the registrations but keeps the
// wishes for the next entry. A colour layer adds a rectangle to the draw list on top of that.
Scene* Scene::create() { return createObject<Scene>(); }

bool Scene::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance().getWinSize());
  return true;
}

Layer* Layer::create() { return createObject<Layer>(); }

bool Layer::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance().getWinSize());
  return true;
}

void Layer::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  touches_.setActive(touchEnabled_ && isRunning());
}

void Layer::setKeypadEnabled(bool enabled) {
  keypadEnabled_ = enabled;
  auto& dispatcher = TouchDispatcher::getInstance();
  // keyRegistered_ records what the dispatcher was last told, so enabling twice adds the layer
  // once and disabling an unregistered layer removes nothing.
  if (keypadEnabled_ && isRunning() && !keyRegistered_) {
    dispatcher.addKeyDelegate(this);
    keyRegistered_ = true;
  } else if (!keypadEnabled_ && keyRegistered_) {
    dispatcher.removeKeyDelegate(this);
    keyRegistered_ = false;
  }
}

// The layer registers before its children enter: children that take touches at the layer's own
// priority (the buttons of a swallowing dialog) register after it and so are served before it.
void Layer::onEnter() {
  touches_.setActive(touchEnabled_);
  Node::onEnter();
  // Goes through the setter with the stored flag, and after Node::onEnter(), because the setter
  // registers only when isRunning() is true.
  setKeypadEnabled(keypadEnabled_);
}

void Layer::onExit() {
  touches_.setActive(false);
  if (keyRegistered_) {
    TouchDispatcher::getInstance().removeKeyDelegate(this);
    keyRegistered_ = false;
  }
  Node::onExit();
}

ColorLayer* ColorLayer::create(const Color4B& color) { return createObject<ColorLayer>(color); }

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
  return createObject<ColorLayer>(color, width, height);
}

bool ColorLayer::init() { return init(Color4B{0, 0, 0, 0}); }

bool ColorLayer::init(const Color4B& color) {
  Size win = Director::getInstance().getWinSize();
  return init(color, win.width, win.height);
}

bool ColorLayer::init(const Color4B& color, float width, float height) {
  // Layer::init() sets the window size, so it has to come before the caller's own size is set.
  if (!Layer::init()) return false;
  // The colour is split here: {255, 0, 0, 128} becomes red with opacity 128.
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
  setContentSize({width, height});
  return true;
}

void ColorLayer::draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) {
  if (displayed.a == 0) return;
  DrawCommand& command = list.add(DrawKind::SolidRect);
  command.transform = world;
  command.size = getContentSize();
  command.color = displayed;
}

std::string ColorLayer::debugDescription() const {
  char text[96];
  const Color3B& c = getColor();
  // With three-digit values the text is 35 characters long, well within the buffer.
  std::snprintf(text, sizeof text, "color layer %u,%u,%u opacity=%u", c.r, c.g, c.b, getOpacity());
  return text;
}

}  // namespace engine

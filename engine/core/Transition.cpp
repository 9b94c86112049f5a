// Transition scenes: the fade between two scenes, driven by the scheduler like any node.
#include "engine/core/Transition.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Director.h"

namespace engine {

bool TransitionScene::initWithDuration(float seconds, Scene* incoming) {
  if (!incoming || !Scene::init()) return false;
  in_ = incoming;
  duration_ = std::max(0.0f, seconds);
  return true;
}

float TransitionScene::getProgress() const {
  return duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  auto& dispatcher = TouchDispatcher::getInstance();
  wasDispatchEnabled_ = dispatcher.isDispatchEnabled();
  dispatcher.setDispatchEnabled(false);
  if (out_) out_->onExitTransitionDidStart();
  in_->onEnter();
  elapsed_ = 0;
  scheduleUpdate();
}

void TransitionScene::update(float dt) {
  elapsed_ += dt;
  if (elapsed_ >= duration_ && !finishing_) {
    finishing_ = true;
    // The director swaps in the incoming scene at the end of this frame. A replacement asked
    // for earlier in this frame wins: the director ends this transition before it anyway.
    Director& director = Director::getInstance();
    if (!director.getNextScene()) director.replaceScene(in_.get());
  }
}

void TransitionScene::onExit() {
  Scene::onExit();
  TouchDispatcher::getInstance().setDispatchEnabled(wasDispatchEnabled_);
  if (out_) {
    RefPtr<Scene> leaving = std::move(out_);
    if (leaving->isRunning()) leaving->onExit();
    leaving->cleanup();
  }
  in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  // Never cleans the incoming scene: it lives on as the running one.
  if (out_) {
    out_->cleanup();
    out_.reset();
  }
}

std::string TransitionScene::debugDescription() const {
  char text[64];
  std::snprintf(text, sizeof text, "transition %.0f%%", getProgress() * 100);
  return text;
}

TransitionFade* TransitionFade::create(float seconds, Scene* incoming, Color3B color) {
  return createObject<TransitionFade>(seconds, incoming, color);
}

bool TransitionFade::init(float seconds, Scene* incoming, Color3B color) {
  if (!initWithDuration(seconds, incoming)) return false;
  color_ = color;
  return true;
}

void TransitionFade::visit(VisitState& state) {
  float progress = getProgress();
  Scene* shown = progress < 0.5f ? out_.get() : in_.get();
  if (shown) shown->visit(state);
  float cover = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
  DrawCommand& command = state.list->add(DrawKind::SolidRect);
  command.transform = state.parentTransform;
  command.size = getContentSize();
  command.color = Color4B{color_.r, color_.g, color_.b,
                          static_cast<uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255 + 0.5f)};
}

}  // namespace engine

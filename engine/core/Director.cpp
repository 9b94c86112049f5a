// Director: the running scene, the frame loop (scheduler tick, scene change, walk into the draw
// list, renderer, autorelease pool) and the show-all mapping of the design area to the frame.
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/core/Transition.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Drives the game frame by frame around two scene references: running_, the scene on stage, and
// next_, the one waiting for it. While a scene is running, a change is only queued in next_, and
// mainLoop carries it out between the scheduler step and the drawing. A fade takes the stage as a
// scene of its own, and both setNextScene and end close it through finishTransition before going
// further. The view mapping is recomputed from its two sizes whenever either one is set, and the
// renderer receives it with each draw list.
constexpr Size kDefaultDesign{640, 960};
}

Rect ViewMapping::viewport() const {
  return {letterboxOrigin, Size{designSize.width * scale, designSize.height * scale}};
}

// The inverse of designToFrame: the letterbox offset comes off before the division by the scale. A
// scale of zero or less would make that division meaningless, so the point is returned unchanged.
Vec2 ViewMapping::frameToDesign(Vec2 framePoint) const {
  if (scale <= 0) return framePoint;
  return (framePoint - letterboxOrigin) / scale;
}

Vec2 ViewMapping::designToFrame(Vec2 designPoint) const {
  return designPoint * scale + letterboxOrigin;
}

ViewMapping ViewMapping::showAll(Size frame, Size design) {
  ViewMapping view;
  view.frameSize = frame;
  view.designSize = design;
  if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0) return view;
  // Show-all: one scale that fits the whole design inside the frame, centred.
  view.scale = std::min(frame.width / design.width, frame.height / design.height);
  // The axis that did not set the scale has room left over, split evenly on both sides. A 640x960
  // design in a 750x1334 frame gets min(1.171875, 1.39) = 1.171875, is 1125 pixels high and starts
  // at (0, 104.5).
  view.letterboxOrigin = {(frame.width - design.width * view.scale) / 2,
                          (frame.height - design.height * view.scale) / 2};
  return view;
}

Director& Director::getInstance() {
  static Director director;
  return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()) {
  view_.frameSize = kDefaultDesign;
  view_.designSize = kDefaultDesign;
  updateView();
  // The raw pointer in the callback stays valid because the director owns the action manager and
  // does not replace it. It also serves as the scheduler's key for this update.
  ActionManager* actions = actionManager_.get();
  scheduler_->scheduleUpdate(actions, Scheduler::kSystemPriority,
                             [actions](float dt) { actions->update(dt); });
}

Director::~Director() = default;

Scheduler& Director::getScheduler() { return *scheduler_; }

ActionManager& Director::getActionManager() { return *actionManager_; }

// Negative scales become 0, so time can be frozen but not run backwards.
void Director::setTimeScale(float scale) { scheduler_->setTimeScale(std::max(0.0f, scale)); }

float Director::getTimeScale() const { return scheduler_->getTimeScale(); }

// --- scenes ------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    log("Director::runWithScene: null scene ignored");
    return;
  }
  // With a scene already on stage this turns into a plain replacement without a fade, which waits
  // for the next scene change in mainLoop.
  if (running_) {
    replaceScene(scene);
    return;
  }
  // The scene is made the running one before its callbacks, so code in onEnter that asks for the
  // running scene finds it.
  running_ = scene;
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene, float fadeSeconds, Color3B fadeColor) {
  if (!scene) {
    log("Director::replaceScene: null scene ignored");
    return;
  }
  // Nothing is on stage to fade from, so the scene starts at once and the fade arguments are not
  // used.
  if (!running_) {
    next_.reset();
    runWithScene(scene);
    return;
  }
  // If no fade can be created, the change still happens, as a direct one. In both cases the new
  // request overwrites one still waiting in next_, so the last call in a frame wins.
  if (fadeSeconds > 0) {
    if (TransitionFade* fade = TransitionFade::create(fadeSeconds, scene, fadeColor)) {
      next_ = fade;
      return;
    }
  }
  next_ = scene;
}

Scene* Director::getRunningScene() const { return running_.get(); }

Scene* Director::getNextScene() const { return next_.get(); }

bool Director::isInTransition() const {
  return dynamic_cast<TransitionScene*>(running_.get()) != nullptr ||
         dynamic_cast<TransitionScene*>(next_.get()) != nullptr;
}

// The incoming scene takes the stage before the transition exits. Overwriting running_ drops the
// director's reference to the transition, hence the local one that holds it through onExit and
// cleanup.
void Director::finishTransition(TransitionScene* transition) {
  RefPtr<Scene> keep = running_;  // the transition, alive until its exit is done
  running_ = transition->getInScene();
  transition->onExit();
  transition->cleanup();
}

void Director::setNextScene() {
  // The request is taken out of next_ first, so a replaceScene made from an enter or exit callback
  // below is kept as a new request for the following frame.
  RefPtr<Scene> next = std::move(next_);
  if (auto* transition = dynamic_cast<TransitionScene*>(running_.get())) {
    // A transition under way ends before anything else takes the stage (its natural end asks
    // for its own incoming scene).
    finishTransition(transition);
    // The requested scene is already on stage after finishTransition; going on would make it exit
    // and enter again.
    if (next.get() == running_.get()) return;
  }
  if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
    // The outgoing scene stays on stage under the transition and exits at its end.
    transition->setOutScene(running_.get());
    running_ = next;
    running_->onEnter();
    return;
  }
  if (running_) {
    // The local reference keeps the old scene alive through its exit calls and cleanup, and is
    // dropped before the new scene enters.
    RefPtr<Scene> leaving = std::move(running_);
    leaving->onExitTransitionDidStart();
    leaving->onExit();
    leaving->cleanup();
  }
  running_ = next;
  if (running_) {
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
  }
}

void Director::end() {
  next_.reset();
  // Finishing the transition puts its incoming scene in running_, so the block below then takes
  // that scene down too.
  if (auto* transition = dynamic_cast<TransitionScene*>(running_.get())) {
    finishTransition(transition);
  }
  if (running_) {
    RefPtr<Scene> leaving = std::move(running_);
    // A scene that is not running skips the exit callbacks but still gets its cleanup.
    if (leaving->isRunning()) {
      leaving->onExitTransitionDidStart();
      leaving->onExit();
    }
    leaving->cleanup();
  }
}

// --- frame loop --------------------------------------------------------------------------

void Director::mainLoop(float dt) {
  if (!animating_) return;
  // The observer gets dt before the time scale is applied, and also while paused, but not while
  // the loop is stopped.
  if (frameObserver_ != nullptr) frameObserver_->frameStarting(dt);
  inFrame_ = true;
  if (paused_) {
    scheduler_->runHandedOverWork();
  } else {
    scheduler_->update(dt);
  }
  // The change comes after the scheduler step and before the walk, so the new scene is drawn in
  // this same frame.
  if (next_) setNextScene();
  drawList_.clear();
  if (running_) {
    VisitState state;
    state.list = &drawList_;
    running_->visit(state);
  }
  Renderer::getInstance().drawFrame(drawList_, view_);
  ++frames_;
  inFrame_ = false;
  // Draining comes last so that objects autoreleased during the frame outlive its update and
  // drawing.
  AutoreleasePool::getInstance().drain();
}

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() { animating_ = true; }

// --- design resolution -------------------------------------------------------------------

void Director::setFrameSize(Size frame) {
  view_.frameSize = frame;
  updateView();
}

void Director::setDesignResolutionSize(Size design) {
  if (design.width <= 0 || design.height <= 0) {
    log("Director::setDesignResolutionSize: %gx%g is not a size; ignored", design.width,
        design.height);
    return;
  }
  view_.designSize = design;
  updateView();
}

void Director::updateView() { view_ = ViewMapping::showAll(view_.frameSize, view_.designSize); }

Size Director::getVisibleSize() const { return view_.designSize; }

Vec2 Director::getVisibleOrigin() const { return {}; }

// --- tests -------------------------------------------------------------------------------

void Director::reset() {
  // Scenes leave first, while the scheduler and action manager still hold their entries, and only
  // then is the rest cleared.
  end();
  TouchDispatcher::getInstance().removeAllDelegates();
  TouchDispatcher::getInstance().setDispatchEnabled(true);
  actionManager_->removeAllActions();
  scheduler_->unscheduleAll();
  scheduler_->setTimeScale(1);
  // unscheduleAll also removed the action manager's own update, so it is registered again as in
  // the constructor; without it no action would advance.
  ActionManager* actions = actionManager_.get();
  scheduler_->scheduleUpdate(actions, Scheduler::kSystemPriority,
                             [actions](float dt) { actions->update(dt); });
  paused_ = false;
  animating_ = true;
  animationInterval_ = 1.0 / 60;
  frames_ = 0;
  view_ = ViewMapping{};
  view_.frameSize = kDefaultDesign;
  view_.designSize = kDefaultDesign;
  updateView();
  drawList_.clear();
  // Releasing one object can autorelease another; drain until nothing is left.
  for (int round = 0; round < 16 && AutoreleasePool::getInstance().size() > 0; ++round) {
    AutoreleasePool::getInstance().drain();
  }
}

}  // namespace engine

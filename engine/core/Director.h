// Director: owns the running scene and the frame loop. Each frame it advances the scheduler
// (timers, actions) by dt times the time scale, walks the scene into the draw list for the
// renderer, then drains the autorelease pool. The host feeds real time; tests feed fixed steps.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/DrawList.h"

namespace engine {

class ActionManager;
class Scene;
class Scheduler;
class TransitionScene;

// How the design area maps to the frame (window) under the show-all policy: the whole design is
// visible, scaled by one factor, letter-boxed and centred.
struct ViewMapping {
  Size frameSize;         // pixels of the window or device
  Size designSize;        // 640 x 960
  float scale = 1;        // frame pixels per design unit
  Vec2 letterboxOrigin;   // frame pixels of the design area's bottom-left corner
  Rect viewport() const;  // the design area in frame pixels
  Vec2 frameToDesign(Vec2 framePoint) const;  // frame pixels (origin bottom left) to design
  Vec2 designToFrame(Vec2 designPoint) const;
  // The mapping of `design` into `frame`; scale 1 at the origin for an empty frame.
  static ViewMapping showAll(Size frame, Size design);
  bool operator==(const ViewMapping&) const = default;
};

// Hears each frame's step just before the frame runs, so that the same steps can be given again
// later: a replay recorder listens here.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void frameStarting(float dt) = 0;
};

class Director {
 public:
  static Director& getInstance();

  // One observer at a time (null: none); it must outlive its registration.
  void setFrameObserver(FrameObserver* observer) { frameObserver_ = observer; }
  FrameObserver* getFrameObserver() const { return frameObserver_; }

  // --- scenes ---
  void runWithScene(Scene* scene);
  // Replaces the running scene at the end of this frame; the old one is released with all its
  // nodes. With `fadeSeconds` > 0 the change goes through a fade to `fadeColor` and back.
  void replaceScene(Scene* scene, float fadeSeconds = 0, Color3B fadeColor = colors::black);
  Scene* getRunningScene() const;
  // Ends the run: the running scene exits and is released.
  void end();

  // --- frame loop ---
  // One frame of `dt` real seconds (ignored while the loop is stopped).
  void mainLoop(float dt);
  void pause();  // timers and actions stop; drawing and work handed over from threads go on
  void resume();
  bool isPaused() const { return paused_; }
  void stopAnimation();  // the frame loop stops (the host stops calling mainLoop)
  void startAnimation();
  bool isAnimating() const { return animating_; }
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  unsigned long frameCount() const { return frames_; }
  // True while mainLoop runs: input given then belongs to the frame under way, not the next.
  bool isInFrame() const { return inFrame_; }

  // --- design resolution ---
  void setFrameSize(Size frame);
  void setDesignResolutionSize(Size design);  // show-all policy
  const ViewMapping& getView() const { return view_; }
  Size getWinSize() const { return view_.designSize; }
  // The part of the design space visible in the frame, and its origin.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;

  Scheduler& getScheduler();
  ActionManager& getActionManager();
  // Multiplies every dt handed to timers and actions.
  void setTimeScale(float scale);
  float getTimeScale() const;

  // The draw list of the last frame (tests read it).
  const DrawList& lastDrawList() const { return drawList_; }

  // Puts the director back as at start (tests): scenes released, pool drained, time scale 1.
  void reset();

  // The scene that will replace the running one at the end of this frame, if any.
  Scene* getNextScene() const;
  // True while a fade between two scenes is under way.
  bool isInTransition() const;

  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

 private:
  friend class TransitionScene;
  Director();
  void setNextScene();
  void finishTransition(TransitionScene* transition);
  void updateView();

  // Declared before the scenes so that they outlive them: nodes unschedule themselves on the way
  // out.
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  bool paused_ = false;
  bool animating_ = true;
  double animationInterval_ = 1.0 / 60;
  unsigned long frames_ = 0;
  bool inFrame_ = false;
  FrameObserver* frameObserver_ = nullptr;
  ViewMapping view_;
  DrawList drawList_;
  RefPtr<Scene> running_;
  RefPtr<Scene> next_;
};

}  // namespace engine

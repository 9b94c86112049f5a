// Transition scenes: what the director runs while one scene gives way to another. The incoming
// scene enters when the transition starts; the outgoing one exits, is cleaned up and released
// when it ends. Touches are not delivered while a transition runs.
#pragma once

#include "engine/core/Scene.h"

namespace engine {

class TransitionScene : public Scene {
 protected:
  TransitionScene() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  Scene* getInScene() const { return in_.get(); }
  Scene* getOutScene() const { return out_.get(); }
  float getDuration() const { return duration_; }
  // Elapsed share of the duration, 0 to 1.
  float getProgress() const;

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void update(float dt) override;
  std::string debugDescription() const override;

  // The director hands over the scene that was running when the transition takes the stage.
  void setOutScene(Scene* scene) { out_ = scene; }

 protected:
  bool initWithDuration(float seconds, Scene* incoming);

  RefPtr<Scene> in_;
  RefPtr<Scene> out_;
  float duration_ = 0;
  float elapsed_ = 0;
  bool finishing_ = false;
  bool wasDispatchEnabled_ = true;
};

// Fades the outgoing scene to a colour over the first half, then from it to the incoming scene.
class TransitionFade : public TransitionScene {
 protected:
  TransitionFade() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static TransitionFade* create(float seconds, Scene* incoming, Color3B color = colors::black);
  bool init(float seconds, Scene* incoming, Color3B color);
  void visit(VisitState& state) override;

 private:
  Color3B color_;
};

}  // namespace engine

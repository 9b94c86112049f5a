// Prompt: the payment message over a dimmed screen, with one or two buttons by its Operate:
// 0 OK; 1 go to the publisher login or close; 2 OK that also refreshes the per-screen second
// counters; any other value shows the message with no button. A second call while one is open
// changes nothing.
#pragma once

#include <string>

#include "app/LayerIds.h"
#include "engine/core/Scene.h"

namespace engine {
class Node;
}

class Prompt : public engine::Layer {
 public:
  // A fixed underlying type: every int a caller passes is a valid Operate, not only 0 to 3.
  enum Operate : int {
    eOP_Ok = 0,
    eOP_GotoPondletLogin = 1,
    eOP_OkRefresh = 2,
  };
  static constexpr int kZOrder = 10241023;
  static constexpr int kTouchPriority = -10241023;

  static Prompt* instance(const std::string& text, Operate operate, eLayerTag layerToHide);
  static void freeInstance();
  static Prompt* current();

  Prompt() = default;
  ~Prompt() override;
  using engine::Layer::init;
  bool init(const std::string& text, Operate operate, eLayerTag layerToHide);
  bool onTouchBegan(engine::Touch* touch) override { return true; }
  void onEnter() override;

  engine::Node* getPanel() const { return panel_; }

 private:
  void gotoPondletLogin();

  engine::Node* panel_ = nullptr;
  eLayerTag layerToHide_ = eLT_Empty;
};

// CProcessLayer: the waiting indicator while requests are outstanding: a turning picture over
// the running scene that swallows every touch. The screens ignore the back and menu keys while
// it is open. The HTTP transport decides when it shows and goes.
#pragma once

#include "engine/core/Scene.h"

class CProcessLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 1988;
  static constexpr int kTouchPriority = -1128;
  static constexpr int kPictureTag = 1988;

  // The open indicator, opened on the running scene when absent; null with no running scene.
  static CProcessLayer* instance();
  static void freeInstance();
  static bool isOpened();

  CProcessLayer() = default;
  ~CProcessLayer() override;
  bool init() override;
  bool onTouchBegan(engine::Touch* touch) override { return true; }
};

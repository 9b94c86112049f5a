// CoinsLackLayer: the pop-up a screen opens when the player cannot afford something. It takes
// input from the screen under it while open and always gives it back: closing returns it at
// once, paying hands it to the purchase screen, whose closing message (531) returns it.
#pragma once

#include "app/CBaseUI.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

class CoinsLackLayer : public engine::ColorLayer {
 public:
  static constexpr int kZOrder = 10000;
  static constexpr int kTouchPriority = -134;
  static constexpr int kButtonPriority = -500;
  enum { kCloseTag = 0, kPayFirstChargeTag = 1, kPayTag = 2, kPanelTag = 3 };

  // Opens the pop-up on the running scene over `delegate` (null when no scene runs).
  static CoinsLackLayer* create(CBaseUI* delegate);
  using engine::ColorLayer::init;
  bool init(CBaseUI* delegate);
  void onEnter() override;
  bool onTouchBegan(engine::Touch* touch) override { return true; }

  void close();
  void pay();

 private:
  void removeSelf();
  // Kept alive until a button is pressed, so giving control back never reaches a freed screen.
  engine::RefPtr<CBaseUI> delegate_;
};

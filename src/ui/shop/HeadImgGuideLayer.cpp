// The head shop's first-visit guide (see HeadImgGuideLayer.h).
#include "ui/shop/HeadImgGuideLayer.h"

#include "Public/CCButton.h"
#include "Public/Overlays.h"
#include "Public/UIHelpers.h"
#include "app/CStringManager.h"
#include "engine/core/Actions.h"
#include "engine/io/Settings.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "ui/game/GameUiHelpers.h"

namespace {
// Leads a player through an explaining panel and then to one open square of the shop. The value of
// step_ decides what onTouchBegan does: at step 0 it claims the touches that reach it, and once
// confirm has moved it to 1, a touch in the square removes the guide. confirm also saves the flag
// and calls showHole, which draws the darkness, outline and pointer.
constexpr engine::Color4B kShade{0, 0, 0, 180};
}

HeadImgGuideLayer* HeadImgGuideLayer::create() {
  engine::Node* parent = overlayParent();
  if (parent == nullptr) return nullptr;
  auto* guide = engine::createObject<HeadImgGuideLayer>();
  // The parent owns the guide from here on; callers get a plain pointer that ends with it.
  if (guide != nullptr) parent->addChild(guide, kZOrder);
  return guide;
}

// The touch area spans x 215 to 271 and y 566 to 622. It is written apart from the kHole constants
// that showHole draws with, so moving the square means changing both.
engine::Rect HeadImgGuideLayer::hole() { return {215, 566, 56, 56}; }

bool HeadImgGuideLayer::init() {
  if (!engine::Layer::init()) return false;
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);

  auto* panel = engine::Sprite::create("sys_tips_bg.png");
  panel->setPosition(320, 480);
  addChild(panel, 1, kPanelTag);
  auto* text = engine::LabelTTF::create(CStringManager::getInst()->getString("SHOP_SCJR"),
                                        "Helvetica", 32, {400, 220});
  text->setColor({70, 27, 7});
  // The panel sits at the screen's centre, so screen positions carry over by this offset.
  const engine::Size size = panel->getContentSize();
  // For a panel of 500 by 300 the origin is (70, 330), so the text meant for screen point (320,
  // 400) goes to (250, 70) inside the panel.
  const engine::Vec2 origin{320 - size.width / 2, 480 - size.height / 2};
  text->setPosition(320 - origin.x, 400 - origin.y);
  panel->addChild(text, 1);
  // One below the layer's own priority, so the button is asked first; the layer would otherwise
  // swallow its touch.
  if (CCButton* confirmButton =
          getButton([this](engine::Ref*) { confirm(); }, "public_Error_Btn1.png",
                    "public_Error_Btn2.png", nullptr, "", "", kTouchPriority - 1)) {
    confirmButton->setPosition(320 - origin.x, 332 - origin.y);
    panel->addChild(confirmButton, 2, kConfirmTag);
  }
  return true;
}

void HeadImgGuideLayer::confirm() {
  engine::Settings& settings = engine::Settings::getInstance();
  // The flag is flushed to storage when the panel is confirmed, not when the guide ends, so
  // quitting during step 1 keeps it set.
  settings.setBool(kFlagKey, true);
  settings.flush();
  // The panel holds the button whose callback is running, so its removal waits for the next frame.
  if (engine::Node* panel = getChildByTag(kPanelTag)) removeAtNextFrame(panel);
  step_ = 1;
  showHole();
}

void HeadImgGuideLayer::showHole() {
  // Four dark bands around the square leave it open.
  const float left = kHoleX - kHoleHalf, right = kHoleX + kHoleHalf;
  const float bottom = kHoleY - kHoleHalf, top = kHoleY + kHoleHalf;
  // With the square at 218 to 270 by 564 to 616, the bands are 640x344 above, 640x564 below,
  // 218x52 at the left and 370x52 at the right. They meet without overlapping, since two
  // half-transparent layers would show a darker strip.
  const engine::Rect bands[] = {
      {0, top, 640, 960 - top},
      {0, 0, 640, bottom},
      {0, bottom, left, top - bottom},
      {right, bottom, 640 - right, top - bottom},
  };
  auto* shade = engine::Node::create();
  for (const engine::Rect& band : bands) {
    auto* piece = engine::ColorLayer::create(kShade, band.size.width, band.size.height);
    piece->setPosition(band.origin);
    shade->addChild(piece);
  }
  addChild(shade, 0, kShadeTag);
  if (auto* outline = engine::Sprite::create("head_guide_frame.png")) {
    outline->setPosition(kHoleX, kHoleY);
    // One pulse takes 0.5 s: 0.2 s down to 95 percent, 0.3 s back to full size.
    outline->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 0.95f), engine::ScaleTo::create(0.3f, 1.0f))));
    addChild(outline, 1, kOutlineTag);
  }
  if (auto* pointer = engine::Sprite::create("guide_shade.png")) {
    pointer->setFlipY(true);
    pointer->setPosition(296, 700);
    if (auto* title = engine::Sprite::create("shop_guide_title1.png")) {
      title->setPosition(140, 110);
      pointer->addChild(title);
    }
    addChild(pointer, 1, kPointerTag);
  }
}

bool HeadImgGuideLayer::onTouchBegan(engine::Touch* touch) {
  if (step_ != 1) return true;
  if (!hole().containsPoint(touch->getLocation())) return true;
  // Not claimed: the touch goes on to the shop below, and the guide is gone from now on.
  setTouchEnabled(false);
  // Removal waits a frame because this layer's own handler is still running. Touches are already
  // switched off, so no further one is caught in between.
  removeAtNextFrame(this);
  return false;
}

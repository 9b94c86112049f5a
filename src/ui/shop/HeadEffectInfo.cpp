// The head-picture effect pop-up (see HeadEffectInfo.h).
#include "ui/shop/HeadEffectInfo.h"

#include "Public/CCButton.h"
#include "Public/Overlays.h"
#include "Public/UIHelpers.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "tables/LogicTableMgr.h"

// Keeps one pop-up at a time in an OverlaySlot: opening frees the old one, then creates a new one
// whose init builds the panel, text, picture and OK button. The OK button closes it through the
// same freeInstance. The destructor tells the slot to forget the object, so a pop-up that dies in
// another way, such as with its scene, leaves no stale pointer behind.
HeadEffectInfo* HeadEffectInfo::instance(int effectId) {
  freeInstance();
  return OverlaySlot<HeadEffectInfo>::open(effectId);
}

HeadEffectInfo* HeadEffectInfo::current() { return OverlaySlot<HeadEffectInfo>::get(); }

void HeadEffectInfo::freeInstance() { OverlaySlot<HeadEffectInfo>::free(); }

HeadEffectInfo::~HeadEffectInfo() { OverlaySlot<HeadEffectInfo>::forget(this); }

bool HeadEffectInfo::init(int effectId) {
  if (!engine::Layer::init()) return false;
  effectId_ = effectId;
  takeEveryTouchOverShade(this, kTouchPriority);
  auto* panel = engine::Sprite::create("effect_info_bg.png");
  panel->setPosition(320, 480);
  addChild(panel, 1, kPanelTag);
  const engine::Size size = panel->getContentSize();
  const std::string description = LogicTableMgr::getInstance()->getHeadEffectTRow(effectId).dec;
  auto* text = engine::LabelTTF::create(description, "Helvetica", 25);
  text->setColor({120, 57, 23});
  text->setPosition(size.width / 2 + 50, 200);
  panel->addChild(text, 1, kTextTag);
  // The picture is optional: an effect whose file cannot be loaded still gets its text and button.
  if (auto* icon = engine::Sprite::create(strFormat("headeffect%d.png", effectId))) {
    icon->setScale(0.8f);
    icon->setPosition(90, 230);
    panel->addChild(icon, 1, kIconTag);
  }
  // Priority -500 is served before the layer's -134; otherwise the layer, which claims each touch
  // it gets, would take the press first.
  if (CCButton* ok = getButton([](engine::Ref*) { freeInstance(); }, "public_Error_Btn1.png",
                               "reward_main_btn2.png", nullptr, "", "", kOkPriority)) {
    ok->setPosition(size.width / 2, 50);
    panel->addChild(ok, 1, kOkTag);
  }
  return true;
}

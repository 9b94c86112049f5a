// Prompt: the payment message (see Prompt.h).
#include "Public/Prompt.h"

#include "Public/CCButton.h"
#include "Public/GlobalSchedule.h"
#include "Public/Overlays.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"

// Builds one modal message layer and keeps it in the OverlaySlot<Prompt> slot, so a request made
// while a message is open gets that layer back with its old text and buttons. A new layer goes
// through init, which dims the screen, lays out the panel and picks the buttons from operate. The
// button callbacks close it through freeInstance, and the destructor clears the slot with forget.
Prompt* Prompt::instance(const std::string& text, Operate operate, eLayerTag layerToHide) {
  if (Prompt* open = OverlaySlot<Prompt>::get()) return open;
  return OverlaySlot<Prompt>::open(text, operate, layerToHide);
}

void Prompt::freeInstance() { OverlaySlot<Prompt>::free(); }

Prompt* Prompt::current() { return OverlaySlot<Prompt>::get(); }

Prompt::~Prompt() { OverlaySlot<Prompt>::forget(this); }

bool Prompt::init(const std::string& text, Operate operate, eLayerTag layerToHide) {
  if (!engine::Layer::init()) return false;
  layerToHide_ = layerToHide;
  engine::Node* shade = takeEveryTouchOverShade(this, kTouchPriority);

  engine::Sprite* panel = engine::Sprite::create("pc_pay_bg.png");
  panel->setPosition(320, 480);
  shade->addChild(panel);
  panel_ = panel;
  const float width = panel->getContentSize().width;

  auto* label = engine::LabelTTF::create(text, "Helvetica", 25);
  label->setColor({120, 57, 23});
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(width / 2, 200);
  panel->addChild(label);

  // The buttons use the same touch priority as the shade. A null labelText means getButton adds no
  // caption, and a button that could not be made is skipped while the message still opens.
  auto addButton = [&](float x, const char* normal, const char* pressed, ButtonCallback callback) {
    CCButton* button =
        getButton(std::move(callback), normal, pressed, nullptr, "", "", kTouchPriority);
    if (!button) return;
    button->setPosition(x, 50);
    panel->addChild(button, 5);
  };
  switch (operate) {
    case eOP_Ok:
      addButton(width / 2, "public_Error_Btn1.png", "reward_main_btn2.png",
                [](engine::Ref*) { freeInstance(); });
      break;
    case eOP_GotoPondletLogin:
      addButton(width / 4, "public_Error_Btn1.png", "reward_main_btn2.png",
                [this](engine::Ref*) { gotoPondletLogin(); });
      addButton(width * 3 / 4, "public_Error_Btn3.png", "public_Error_Btn4.png",
                [](engine::Ref*) { freeInstance(); });
      break;
    case eOP_OkRefresh:
      addButton(width / 2, "public_Error_Btn1.png", "reward_main_btn2.png", [](engine::Ref*) {
        GlobalSchedule::refreshDt();
        freeInstance();
      });
      break;
  }
  return true;
}

void Prompt::onEnter() {
  engine::Layer::onEnter();
  putButtonsInFront(this);
}

void Prompt::gotoPondletLogin() {
  // Copied before the first showUI, so no member is read once the layers start changing.
  // freeInstance comes last because it gives up this layer, whose own button is still calling.
  const eLayerTag toHide = layerToHide_;
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(eLT_PondletLogin, true);
  layers->showUI(toHide, false);
  freeInstance();
}

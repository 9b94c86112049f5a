// CPromptBoxLayer: floating prompts (see CPromptBoxLayer.h).
#include "Public/CPromptBoxLayer.h"

#include "Public/Overlays.h"
#include "engine/core/Actions.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

namespace {
// Shows short prompts on one shared layer, opened on first use and reused while it stays open.
// Each prompt is a box and a label that start here and run the same movement. The end of a box's
// sequence only hides an entry; the nodes are removed when the next prompt is added.
const engine::Vec2 kPromptPosition{320, 800};
}  // namespace

CPromptBoxLayer* CPromptBoxLayer::instance(const std::string& text, engine::Color3B colour) {
  // Every new screen closes the prompts (registered before the first can be open).
  registerTransientOverlay(&freeInstance);
  CPromptBoxLayer* layer = OverlaySlot<CPromptBoxLayer>::get();
  if (!layer) layer = OverlaySlot<CPromptBoxLayer>::open();
  if (!layer) return nullptr;
  layer->addPrompt(text, colour);
  return layer;
}

void CPromptBoxLayer::freeInstance() { OverlaySlot<CPromptBoxLayer>::free(); }

CPromptBoxLayer* CPromptBoxLayer::current() { return OverlaySlot<CPromptBoxLayer>::get(); }

CPromptBoxLayer::~CPromptBoxLayer() { OverlaySlot<CPromptBoxLayer>::forget(this); }

void CPromptBoxLayer::addPrompt(const std::string& text, engine::Color3B colour) {
  // Boxes already hidden are dropped so that a long session does not pile them up.
  while (!entries_.empty() && !entries_.front().box->isVisible()) {
    // The entry is popped straight after its nodes are removed, because it holds plain pointers to
    // children of the layer.
    removeChild(entries_.front().box, true);
    removeChild(entries_.front().label, true);
    entries_.pop_front();
  }
  engine::Scale9Sprite* box = engine::Scale9Sprite::create("reg_scale_bg.png");
  auto* label = engine::LabelTTF::create(text, "Helvetica", 27, {360, 30});
  if (!box || !label) return;
  box->setContentSize({370, 50});
  box->setAnchorPoint({0.5f, 0.5f});
  box->setPosition(kPromptPosition);
  label->setColor(colour);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(kPromptPosition);
  addChild(box);
  addChild(label);
  entries_.push_back({box, label});

  // Builds a fresh action at each call, since the box and the label each need their own: 0.5
  // seconds up, then 1 second of fading.
  auto rise = [] {
    return engine::Sequence::create(
        {engine::MoveBy::create(0.5f, {0, 40}), engine::FadeOut::create(1.0f)});
  };
  box->runAction(
      engine::Sequence::create({rise(), engine::CallFunc::create([this] { hideOldest(); })}));
  label->runAction(rise());
}

// Every box runs an equally long sequence, so the first visible entry is the one that has just
// finished. It is only hidden because this runs inside that box's own action.
void CPromptBoxLayer::hideOldest() {
  for (Entry& entry : entries_) {
    if (entry.box->isVisible()) {
      entry.box->setVisible(false);
      entry.label->setVisible(false);
      return;
    }
  }
}

// CProcessForIap: the purchase progress overlay (see CProcessForIap.h).
#include "ui/shop/CProcessForIap.h"

#include "Public/Overlays.h"
#include "app/CStringManager.h"
#include "engine/ui/LabelTTF.h"

namespace {
// Shows one progress line on a dimmed layer, kept in a single overlay slot. instance fills the
// slot or reuses what is there, and freeInstanceAfter plans a close under this key, which the next
// call of instance cancels.
constexpr const char* kCloseLater = "close later";
}  // namespace

CProcessForIap* CProcessForIap::instance(const std::string& text) {
  CProcessForIap* open = OverlaySlot<CProcessForIap>::get();
  if (!open) {
    open = OverlaySlot<CProcessForIap>::open();
    if (!open) return nullptr;
    registerTransientOverlay(&CProcessForIap::freeInstance);
  }
  // Without this, a close planned for the previous purchase would shut the reused overlay: planned
  // for 2 seconds and reopened after 1, it would vanish a second later.
  open->unschedule(kCloseLater);
  open->setText(text);
  return open;
}

void CProcessForIap::freeInstance() { OverlaySlot<CProcessForIap>::free(); }

CProcessForIap* CProcessForIap::current() { return OverlaySlot<CProcessForIap>::get(); }

// The timer belongs to the overlay itself, so with none open nothing is planned.
void CProcessForIap::freeInstanceAfter(float seconds) {
  if (CProcessForIap* open = current())
    open->scheduleOnce([](float) { freeInstance(); }, kCloseLater, seconds);
}

// The layer can also die with its scene, without freeInstance, so the slot is told here as well.
CProcessForIap::~CProcessForIap() { OverlaySlot<CProcessForIap>::forget(this); }

bool CProcessForIap::init() {
  if (!engine::ColorLayer::init({0, 0, 0, 100})) return false;
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  auto* label =
      engine::LabelTTF::create(CStringManager::getInst()->getString("TIPS_JYCLZ"), "Helvetica", 32);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(label, 1, kLabelTag);
  return true;
}

// Gives an empty string when the label is missing.
std::string CProcessForIap::getText() const {
  auto* label = dynamic_cast<engine::LabelTTF*>(getChildByTag(kLabelTag));
  return label ? label->getString() : std::string();
}

void CProcessForIap::setText(const std::string& text) {
  if (auto* label = dynamic_cast<engine::LabelTTF*>(getChildByTag(kLabelTag)))
    label->setString(text);
}

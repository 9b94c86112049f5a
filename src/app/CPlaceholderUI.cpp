// CPlaceholderUI: a named empty screen (see CPlaceholderUI.h).
#include "app/CPlaceholderUI.h"

#include "engine/ui/LabelTTF.h"

// Makes a screen whose only content is its name, centred at 320, 480. An empty name gives a screen
// without a label, and a failing base init fails the whole.
CPlaceholderUI* CPlaceholderUI::create(const std::string& screenName) {
  return engine::createObject<CPlaceholderUI>(screenName);
}

bool CPlaceholderUI::init(const std::string& screenName) {
  if (!CBaseUI::init()) return false;
  screenName_ = screenName;
  setName(screenName);
  if (!screenName.empty()) {
    if (auto* label = engine::LabelTTF::create(screenName, "Arial", 28)) {
      label->setPosition(320, 480);
      addChild(label);
    }
  }
  return true;
}

// CPlaceholderUI: a named empty screen (see CPlaceholderUI.h).
#include "app/CPlaceholderUI.h"

#include "app/CGameManager.h"
#include "engine/ui/LabelTTF.h"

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

CLoadingPlaceholderUI* CLoadingPlaceholderUI::create() {
  return engine::createObject<CLoadingPlaceholderUI>(std::string("CGameLoadingUI"));
}

void CLoadingPlaceholderUI::show(bool flag) {
  CPlaceholderUI::show(flag);
  if (!flag) return;
  scheduleOnce(
      [this](float) {
        engine::RefPtr<CLoadingPlaceholderUI> keep = this;
        CPlaceholderUI::show(false);
        removeFromParent(true);
        CGameManager::getInst()->msgDispath(-1, nullptr);
      },
      "CLoadingPlaceholderUI::done", 0);
}

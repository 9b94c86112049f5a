// CLogoScene: the logo state (see CLogoScene.h).
#include "app/CLogoScene.h"

#include "Public/UIHelpers.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CLogicNetSeam.h"
#include "engine/core/Actions.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/DataCenter.h"

// Builds the logo picture, its caption, the version label and the flower animation, then listens
// for touches. A touch that ends calls checkNickname, which leaves for the menu state or opens
// role creation on top of this scene. A picture that cannot be loaded is left out and the rest
// still appears.
bool CLogoScene::init() {
  if (!CGameSence::init()) return false;
  registerAsCurrent();

  if (auto* logo = engine::Sprite::create("logo.png")) {
    logo->setPosition(320, 480);
    addChild(logo);
  }
  if (auto* caption = engine::Sprite::create("logo_text.png")) {
    caption->setPosition(320, 335);
    // One pulse lasts 1.6 seconds: 0.8 up to one and a half times the size and 0.8 back.
    caption->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.8f, 1.5f), engine::ScaleTo::create(0.8f, 1.0f)})));
    addChild(caption);
  }
  addChild(versionLabel());

  std::vector<std::string> frames;
  for (int i = 1; i <= 29; ++i) frames.push_back(strFormat("flower_%d.png", i));
  if (engine::Sprite* flowers = createAni(frames, "flower.plist", 0.1f, 0, true)) {
    flowers->setPosition(400, 140);
    addChild(flowers);
  }

  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(-128);
  setSwallowsTouches(false);
  setTouchEnabled(true);
  return true;
}

void CLogoScene::checkNickname() {
  DataCenter::setBool(kFlagNetworkFailureFatal, false);
  DataCenter::setBool(kFlagJustLoggedIn, true);
  const std::string& nick = CAccountData::instance()->nick;
  // The text "nil" counts as no nickname, the same as an empty one.
  if (!nick.empty() && nick != "nil") {
    CGameManager::getInst()->changeState(CGameManager::eGS_Menu, -1);
  } else {
    CLayerManager::getInst()->showUI(eLT_CreateRole, true);
  }
}

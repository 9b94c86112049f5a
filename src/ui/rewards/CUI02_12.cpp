// The week-reward screen (see CUI02_12.h).
#include "ui/rewards/CUI02_12.h"

#include "Public/CCButton.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/LayerIds.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFrame.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/rewards/CUI02_12_ListView.h"

// Builds the static frame of the week-reward screen and hosts the task list, which does its own
// loading and server requests. The close button plays its sound and goes through backCall() to
// close(). That method is static because the list calls it too, when a play button sends the
// player away, so both ways out hide this layer and show the rank challenge. Hiding removes the
// screen a frame later, which lets the button callback or list method that asked for it finish
// first.
bool CUI02_12::init() {
  if (!CBaseUI::init()) return false;
  for (const char* sheet : {"week_reward.plist", "gaming_ui_01.plist", "gaming_ui_02.plist"}) {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
  }
  for (const char* file : {"main_bg.png", "week_reward_bg.png"}) {
    if (auto* background = engine::Sprite::create(file)) {
      background->setPosition(320, 480);
      addChild(background);
    }
  }
  list_ = CUI02_12_ListView::create();
  list_->setPosition(50, 90);
  addChild(list_, 1, kListTag);
  if (auto* remain = engine::Sprite::create("week_reward_remain_label.png")) {
    remain->setPosition(320, 45);
    addChild(remain, 1);
  }
  if (CCButton* closeButton = getButton(
          [this](engine::Ref* sender) {
            CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
            backCall(sender);
          },
          "ui02_06_btn_close.png", "ui02_06_btn_close_2.png", nullptr, "", "", -128)) {
    closeButton->setPosition(580, 753);
    addChild(closeButton, 2, kCloseTag);
  }
  return true;
}

void CUI02_12::show(bool flag) {
  CBaseUI::show(flag);
  if (!flag) removeAtNextFrame(this);
}

void CUI02_12::backCall(engine::Ref*) { close(); }

void CUI02_12::close() {
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(eLT_WeekReward, false);
  // The rank challenge is built afresh when shown, and runs its award check then.
  layers->showUI(eLT_RankChallenge, true);
}

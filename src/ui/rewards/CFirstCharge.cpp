// The first-charge screen (see CFirstCharge.h).
#include "ui/rewards/CFirstCharge.h"

#include <string>

#include "Public/CCButton.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "app/LayerIds.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/rewards/CoinPurchase.h"

namespace {

// Shows the state of the first-charge reward and lets the player buy coins or claim the reward.
// The state lives in the shared CAccountData: init requests it, dispath shows it when the reply
// arrives, and receive reads it to decide whether a claim is sent. A successful claim updates that
// record locally, so a later press is answered without asking the server.
void prompt(const char* key) {
  CPromptBoxLayer::instance(CStringManager::getInst()->getString(key), {255, 255, 255});
}

}  // namespace

bool CFirstCharge::init() {
  if (!CBaseUI::init()) return false;
  for (const char* file : {"msg_bg.png", "firstCharge_bg.png"}) {
    if (auto* background = engine::Sprite::create(file)) {
      background->setPosition(320, 480);
      addChild(background);
    }
  }
  struct Button {
    const char* normal;
    const char* pressed;
    engine::Vec2 at;
    int tag;
  };
  const Button buttons[] = {
      {"ui01_10_btn_close.png", "ui01_10_btn_close.png", {548, 697}, kCloseTag},
      {"firstCharge_charge1.png", "firstCharge_charge2.png", {198, 264}, kChargeTag},
      {"firstCharge_rec1.png", "firstCharge_rec2.png", {440, 264}, kReceiveTag},
  };
  for (const Button& b : buttons) {
    // Copied so that the handler does not refer to the local array, which is gone when the button
    // is pressed.
    const int tag = b.tag;
    CCButton* button = getButton(
        [this, tag](engine::Ref* sender) {
          CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
          if (tag == kCloseTag) backCall(sender);
          if (tag == kChargeTag) charge();
          if (tag == kReceiveTag) receive();
        },
        b.normal, b.pressed, nullptr, "", "", kTouchPriority);
    if (!button) continue;
    button->setPosition(b.at);
    addChild(button, 2, b.tag);
  }
  auto* state = engine::LabelTTF::create("", "Helvetica", 32, {168, 35});
  state->setPosition(330, 352);
  addChild(state, 2, kStateLabelTag);
  // Sent last, since the reply is written to the label found by its tag. The label stays empty
  // until then.
  CNetDelegate::getInst()->requestBIsFirstCharge();
  return true;
}

void CFirstCharge::show(bool flag) {
  CBaseUI::show(flag);
  // The close button's handler is still running when the hide comes from backCall, so removal is
  // put off.
  if (!flag) removeAtNextFrame(this);
}

void CFirstCharge::charge() { openCoinPurchase(eLT_FirstCharge); }

void CFirstCharge::receive() {
  const CAccountData* account = CAccountData::instance();
  // Tested first because a claimed reward also has firstRecharge 0 and would otherwise get the
  // text for a missing charge. With firstRecharge 6 and the award not taken, the claim is sent.
  if (account->firstRechargeAwardTaken == 1) {
    prompt("TIPS_SCYJLQ");
  } else if (account->firstRecharge != 0) {
    CNetDelegate::getInst()->getFirstChargeRewardReq();
  } else {
    prompt("TIPS_SCHWCZ");
  }
}

void CFirstCharge::dispath(int type, void* data) {
  CAccountData* account = CAccountData::instance();
  switch (type) {
    case kMsgFirstChargeInfo:
      // The reply handling has already cleared the first charge of a reward taken.
      if (auto* state = dynamic_cast<engine::LabelTTF*>(getChildByTag(kStateLabelTag))) {
        state->setString(std::to_string(account->firstRecharge));
      }
      break;
    case kMsgRewardTaken: {
      // Runs for a failed claim too, as it comes before the status check.
      GlobalSchedule::refreshDt();
      // A message without data counts as a failure, since −1 is not 0.
      const int status = data != nullptr ? *static_cast<int*>(data) : -1;
      if (status != 0) {
        prompt("TIPS_SCLQSB");
        break;
      }
      prompt("TIPS_SCLQCG");
      // Both fields change together: the first makes receive refuse another claim, the second
      // matches the 0 written to the label below.
      account->firstRechargeAwardTaken = 1;
      account->firstRecharge = 0;
      // The tools that the first charge opens are fetched again.
      CTotalToolsData::forceInstance();
      CTotalToolsData1::forceInstance();
      if (auto* state = dynamic_cast<engine::LabelTTF*>(getChildByTag(kStateLabelTag))) {
        state->setString("0");
      }
      break;
    }
    default:
      break;
  }
}

void CFirstCharge::backCall(engine::Ref*) {
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(eLT_RankChallenge, true);
  layers->showUI(eLT_FirstCharge, false);
}

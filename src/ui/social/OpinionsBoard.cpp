// The feedback board (see OpinionsBoard.h).
#include "ui/social/OpinionsBoard.h"

#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"
#include "net/CNetDelegate.h"
#include "ui/online/COnlineFrame.h"
#include "ui/social/SocialUi.h"

namespace {

// The board shows one text box and a send button. A press goes through menuCallBack to send, which
// takes the text out of the box, turns down a blank or too early one with a prompt, and hands the
// rest to CNetDelegate. The outcome arrives separately in dispath, which prompts success or
// failure. sentBefore_ and lastSent_ carry the waiting time from one send to the next.
bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

bool OpinionsBoard::init() {
  if (!CBaseUI::init()) return false;
  addChild(placed("main_bg.png", {320, 480}), 0);
  engine::Sprite* bar = placed("ui01_03_btn_back_bg.png", {0, 950});
  bar->setAnchorPoint({0, 1});
  addChild(bar, 1);
  addChild(placed("opinion_board.png", {320, 512}), 1);

  box_ = engine::EditBox::create({400, 75}, engine::Scale9Sprite::create("chatbg.png"));
  box_->setPosition(320, 480);
  box_->setFontSize(55);
  box_->setMaxLength(128);
  box_->setReturnType(engine::KeyboardReturnType::Done);
  addChild(box_, 2, kBoxTag);

  engine::MenuItem* back = backItem(this, {91, 909}, kBackTag);
  back->setScale(0.7f);
  engine::Menu* menu =
      engine::Menu::create({back, menuItemImage("opinion_send_btn1.png", "opinion_send_btn2.png",
                                                320, 380, kSendTag, false)});
  menu->setPosition(0, 0);
  addChild(menu, 3);
  setMainMenu(menu);
  return true;
}

void OpinionsBoard::menuCallBack(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (node != nullptr && node->getTag() == kSendTag) send();
}

void OpinionsBoard::send() {
  const std::string text = box_->getText();
  // Emptied before the checks, so a refused text leaves the box as well.
  box_->setText("");
  // A text of spaces only says nothing either.
  if (blank(text)) {
    promptKey("TIPS_LY_NRWK");
    return;
  }
  const long long now = getCurTimeWithInt();
  // sentBefore_ lets the first text through whatever the clock reads. After a send at 100, a press
  // at 109 is refused (9 < 10) and one at 110 goes out; a refusal leaves lastSent_ alone, so it
  // does not lengthen the wait.
  if (sentBefore_ && now - lastSent_ < kMinSecondsBetweenSends) {
    promptKey("TIPS_LY_PLTK");
    return;
  }
  sentBefore_ = true;
  lastSent_ = now;
  CNetDelegate::getInst()->submitOpinions(text);
}

void OpinionsBoard::dispath(int type, void* data) {
  if (type != kMsgSent) return;
  // Null data counts as −1 and so as a failure; only status 0 is a success.
  const int status = data != nullptr ? *static_cast<int*>(data) : -1;
  promptKey(status == 0 ? "TIPS_LY_FSCG" : "TIPS_LY_FSSB");
}

void OpinionsBoard::backCall(engine::Ref*) {
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(eLT_OpinionsBoard, false);
  layers->showUI(eLT_RankChallenge, true);
}

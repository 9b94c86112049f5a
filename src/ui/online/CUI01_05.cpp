// The new-match screen (see CUI01_05.h).
#include "ui/online/CUI01_05.h"

#include "Public/GlobalSchedule.h"
#include "account/KeywordShieldMgr.h"
#include "app/CLayerManager.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/CNetDelegate.h"
#include "net/MatchRecords.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/online/COnlineFrame.h"
#include "ui/online/OnlineUiHelpers.h"

namespace {

// Sends a request for a new match, against a random opponent or a friend named in the edit box,
// and reacts to the outcome. Buttons arrive through menuCallBack, while replies and a repeat
// challenge arrive through dispath, which passes a creation status on to created. The flag
// randomMatch_ is set before each request, because the status alone does not say which kind of
// match was asked for. A successful creation leads to a request for the match's results, and a
// refusal unlocks the screen and tells the player.
constexpr int kStatusOk = 0;
constexpr int kStatusNoSuchFriend = 23;

CLayerManager* layers() { return CLayerManager::getInst(); }

}  // namespace

bool CUI01_05::init() {
  if (!CBaseUI::init()) return false;
  auto* background = engine::Sprite::create("msg_bg.png");
  background->setPosition(320, 480);
  addChild(background, 0);
  engine::MenuItem* back =
      menuItemImage("game_list_back1.png", "game_list_back2.png", 91, 909, kBackTag, false);
  back->setScale(0.7f);
  engine::Menu* menu = engine::Menu::create(
      {back,
       menuItemImage("ui01_05_btn_rm1.png", "ui01_05_btn_rm2.png", 320, 560, kRandomTag, false),
       menuItemImage("ui01_05_btn_sp1.png", "ui01_05_btn_sp2.png", 320, 330, kFriendTag, false)});
  menu->setPosition(0, 0);
  addChild(menu, 2, kMenuTag);
  setMainMenu(menu);
  nickBox_ = engine::EditBox::create({452, 73}, "ui01_05_input_bg.png");
  nickBox_->setPosition(320, 442);
  nickBox_->setFontSize(22);
  nickBox_->setPlaceHolder(onlineText("TIPS_QSRWJNC"));
  nickBox_->setMaxLength(kNickLength);
  nickBox_->setReturnType(engine::KeyboardReturnType::Done);
  addChild(nickBox_, 2, kNickBoxTag);
  // The lobby that opens after this screen fetches its lists again.
  GlobalSchedule::refreshDt();
  return true;
}

void CUI01_05::show(bool flag) {
  CBaseUI::show(flag);
  // The node goes by way of removeAtNextFrame, so hiding the screen from one of its own button
  // handlers does not destroy it while that handler runs.
  if (!flag) removeAtNextFrame(this);
}

void CUI01_05::wait(bool waiting) {
  waiting_ = waiting;
  if (engine::Menu* menu = getMainMenu()) menu->setEnabled(!waiting);
  // The menu may be missing, but the edit box is used unchecked, so init must have built it before
  // wait is called.
  nickBox_->setEnabled(!waiting);
}

void CUI01_05::createRandom() {
  if (waiting_) return;
  randomMatch_ = true;
  // The opponent's answer creates the match (the reply handling sends the creation).
  CNetDelegate::getInst()->requestMatchGetUser();
}

bool CUI01_05::createWithFriend(const std::string& nick) {
  if (waiting_) return false;
  if (nick.empty()) {
    promptKey("TIPS_QINGSHURUNC");
    return false;
  }
  // No nickname holds a listed word, so such a friend cannot exist: nothing is sent.
  std::string filtered = nick;
  // The check gets a copy because it may overwrite characters with the mask sign; the request
  // below sends nick as it was typed.
  if (!KeywordShieldMgr::getInst()->shield(filtered, '*')) {
    promptKey("TIPS_HHBCZ");
    return false;
  }
  randomMatch_ = false;
  TempGameResultData::forceInstance();
  // The lock is set before the request goes out, so a refusal that comes back finds it in place
  // and created can release it.
  wait(true);
  CNetDelegate::getInst()->requestMatchCreate({"", nick, 1, 1});
  return true;
}

void CUI01_05::created(int status) {
  if (status == kStatusOk) {
    TempGameResultData* match = TempGameResultData::instance();
    // The match screen offers its start button for source 3 as it does for 0. The screen stays
    // locked here while the results are fetched.
    match->source = 3;
    CNetDelegate::getInst()->requestMatchGetResult(2, match->matchId);
    return;
  }
  wait(false);
  // Does nothing when the creation came from the buttons, since the mask is added just for
  // kMsgPlayAgain.
  removeTagged(this, kMaskTag);
  if (randomMatch_) {
    promptKey("TIPS_BSCJSB");
  } else {
    // Status 23 has its own text for a named friend; with randomMatch_ set, the same 23 gives
    // TIPS_BSCJSB.
    promptKey(status == kStatusNoSuchFriend ? "TIPS_HHBCZ" : "TIPS_YQHYSB");
  }
}

void CUI01_05::dispath(int type, void* data) {
  // The type decides how data is read: an int for kMsgCreated, a std::string for kMsgPlayAgain. A
  // sender must keep to this, as the casts check nothing.
  if (type == kMsgCreated && data != nullptr) {
    created(*static_cast<int*>(data));
  } else if (type == kMsgPlayAgain && data != nullptr) {
    auto* mask = engine::Sprite::create("ui_mask.png");
    mask->setPosition(320, 480);
    addChild(mask, 100, kMaskTag);
    createWithFriend(*static_cast<std::string*>(data));
  }
}

void CUI01_05::menuCallBack(engine::Ref* sender) {
  switch (senderTag(sender)) {
    case kBackTag:
      backCall(sender);
      break;
    case kRandomTag:
      createRandom();
      break;
    case kFriendTag:
      createWithFriend(nickBox_->getText());
      break;
    default:
      break;
  }
}

void CUI01_05::backCall(engine::Ref* sender) {
  layers()->showUI(eLT_MatchLobby, true);
  layers()->showUI(eLT_NewMatch, false);
}

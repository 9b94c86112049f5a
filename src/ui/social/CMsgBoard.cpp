// The match message board (see CMsgBoard.h).
#include "ui/social/CMsgBoard.h"

#include "Public/CCButton.h"
#include "Public/UIHelpers.h"
#include "account/KeywordShieldMgr.h"
#include "app/CLayerManager.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CClientNet.h"
#include "net/CNetDelegate.h"
#include "net/MatchRecords.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/online/COnlineFrame.h"
#include "ui/social/SocialUi.h"

namespace {

// Shows the messages of one match and sends new ones. They live in a shared record rather than in
// the layer, and this reference is how the row callbacks and the sending code both reach it. The
// layer's init builds the frame and the input box and asks for the messages; the list view is made
// later, by showList, when the reply comes through dispath. A new message goes from menuCallBack
// to send, and messageSent finishes it with the texts that send kept.
std::vector<CGameMsgBoardListInfo>& messages() { return CGameMsgBoardListData::instance()->list; }

}  // namespace

bool CMsgBoard::init() {
  if (!CBaseUI::init()) return false;
  addChild(placed("msg_bg.png", {320, 480}), 0);
  addChild(placed("msg_title.png", {320, 898}), 1);
  title_ = engine::LabelTTF::create("?", "Helvetica", 32);
  title_->setPosition(320, 910);
  addChild(title_, 15, kTitleTag);
  addChild(placed("ui01_05_bar1.png", {320, 48}), 1);

  box_ = engine::EditBox::create({422, 54}, engine::Scale9Sprite::create("msg_inputBox.png"));
  box_->setPosition(250, 40);
  box_->setFontColor({255, 255, 255});
  box_->setFontSize(25);
  box_->setMaxLength(126);
  box_->setReturnType(engine::KeyboardReturnType::Done);
  addChild(box_, 2, kBoxTag);

  engine::Menu* back = engine::Menu::create({backItem(this, {50, 910}, kBackTag)});
  back->setPosition(0, 0);
  back->setTouchPriority(-133);
  addChild(back, 16);
  setMainMenu(back);
  engine::Menu* sendMenu = engine::Menu::create(
      {menuItemImage("msg_btn1.png", "msg_btn2.png", 568, 42, kSendTag, false)});
  sendMenu->setPosition(0, 0);
  addChild(sendMenu, 3);

  // The match id is read from a shared record, which has to name the match before this layer is
  // created.
  CNetDelegate::getInst()->gameMsgBoardReq(2, TempGameResultData::instance()->matchId);
  return true;
}

void CMsgBoard::show(bool flag) {
  CBaseUI::show(flag);
  // A hidden board is discarded. The removal waits a frame, so a handler of this layer that
  // started the hiding, such as backCall, can finish first.
  if (!flag) removeAtNextFrame(this);
}

void CMsgBoard::dispath(int type, void* data) {
  if (type == kMsgList) showList();
  // A null pointer counts as -1, which messageSent treats as a failed send.
  if (type == kMsgSent) messageSent(data != nullptr ? *static_cast<int*>(data) : -1);
}

void CMsgBoard::showList() {
  if (view_ == nullptr) {
    view_ = engine::ListView::create({634, 752}, 150, this);
    view_->setPosition(4, 102);
    addChild(view_, 4, kListTag);
  }
  view_->reloadData();
  title_->setString(CCurCompetitorData::instance()->nick);
  // The rows are laid out in this frame; the view shows the newest once they are.
  if (!messages().empty())
    scheduleOnce([this](float) { scrollToLast(); }, "scroll to the last message", 0);
}

void CMsgBoard::scrollToLast() {
  if (view_ != nullptr) view_->scrollToBottom();
}

unsigned CMsgBoard::numberOfRowsInListView(engine::ListView*) {
  return static_cast<unsigned>(messages().size());
}

void CMsgBoard::fillRowInListView(engine::ListView*, unsigned row, engine::TableViewCell* cell) {
  // A cell can come back with the children of an earlier row, so it is emptied before anything is
  // added.
  cell->removeAllChildren();
  if (row >= messages().size()) return;
  const CGameMsgBoardListInfo& message = messages()[row];
  // Type 0 is the player's own message, the same value messageSent writes. It puts the head at x
  // 60 instead of 570 and flips the bubble towards it.
  const bool own = message.type == 0;
  if (engine::Sprite* head = headSprite(message.picId)) {
    head->setScale(0.8f);
    // The handler is empty: the button only carries the picture, and a tap on a head does nothing.
    CCButton* button = getButton([](engine::Ref*) {}, "", "", nullptr, "", "", -128);
    button->setImageForState(head, CCButton::kStateNormal);
    button->setPosition(own ? 60 : 570, 60);
    cell->addChild(button, 2, kHeadTag);
  }
  engine::Sprite* bubble = placed("msg_con_bg.png", {320, 60});
  bubble->setFlipX(own);
  cell->addChild(bubble, 0, kBubbleTag);
  auto* text =
      engine::LabelTTF::create(message.msg, "Helvetica", 22, {310, 90}, engine::TextAlign::Left);
  text->setPosition(325, 50);
  cell->addChild(text, 1, kTextTag);
}

void CMsgBoard::menuCallBack(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (node != nullptr && node->getTag() == kSendTag) send();
}

void CMsgBoard::send() {
  // The text stays in the box. A send whose request was dropped (the network failed) is no
  // longer on its way.
  if (sending_ && CClientNet::getInst()->inFlight() > 0) return;
  std::string text = box_->getText();
  if (text.empty()) {
    promptKey("TIPS_QINGSRLYNR");
    return;
  }
  // The filter changes text in place, so the typed form is saved before it and the filtered form
  // after it. The box still holds the typed form, and comparing it with a filtered text would fail
  // whenever the filter had changed something.
  typed_ = text;
  KeywordShieldMgr::getInst()->shield(text);
  kept_ = text;
  sending_ = true;
  CNetDelegate::getInst()->sendMsgReq(TempGameResultData::instance()->matchId, kept_);
}

void CMsgBoard::messageSent(int status) {
  // Without a send under way a reply is ignored; otherwise it would add the old kept_ to the list
  // again.
  if (!sending_) return;
  sending_ = false;
  if (status != 0) {
    promptKey("TIPS_FASONGSB");
    return;
  }
  const CAccountData* account = CAccountData::instance();
  CGameMsgBoardListInfo entry;
  entry.type = 0;
  entry.matchId = TempGameResultData::instance()->matchId;
  entry.msg = kept_;
  entry.acct = account->acct;
  entry.nick = account->nick;
  entry.picId = account->picId;
  entry.createTime = getCurTime();
  messages().push_back(entry);
  // What was typed while the message was on its way is the next message: it stays.
  if (box_->getText() == typed_) box_->setText("");
  // The message was accepted before the list was ever shown. The call creates the view, loads the
  // rows with the new entry and schedules its own scroll.
  if (view_ == nullptr) {
    showList();
    return;
  }
  view_->reloadData();
  scrollToLast();
}

void CMsgBoard::backCall(engine::Ref*) {
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(eLT_MsgBoard, false);
  layers->showUI(eLT_MatchRounds, true);
}

// CCreateRoleUI: the role creation screen (see CCreateRoleUI.h).
#include "account/CCreateRoleUI.h"

#include "Public/CCButton.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/GraySprite.h"
#include "account/KeywordShieldMgr.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "app/LayerIds.h"
#include "app/Platform.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/SpriteFrame.h"
#include "net/AccountRecords.h"
#include "net/CFileManager.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"
#include "tutorial/StoryCartoonUI.h"

namespace {

// Runs role creation in two stages. init subscribes to the server replies and plays the story
// cartoon; onCartoonOver then builds the controls, and until it has set built_ touches are
// refused. The dice and the confirm button send requests through CNetDelegate, and the answers
// come back in handleEvents. An accepted nickname is copied with the chosen picture into the
// account records before the game moves on to the menu state.
constexpr int kStatusNickRefusedByWords = 42;
// One below the -128 that init gives the layer itself, so the buttons and the layer do not share a
// priority.
constexpr int kButtonPriority = -129;

// Where a touch chooses each picture (design coordinates).
struct PictureArea {
  int picture;
  engine::Rect area;
};
// Each area is x, y, width, height. The first covers x from 145 to 295 and the second from 350 to
// 500, so a touch at x 320 lies between them and changes nothing.
constexpr PictureArea kPictureAreas[] = {
    {CCreateRoleUI::kFirstPicture, {145, 305, 150, 210}},
    {CCreateRoleUI::kSecondPicture, {350, 305, 150, 210}},
};
constexpr float kHeadAt[2][2] = {{220, 440}, {425, 440}};
// Panel coordinates, since the check boxes are children of the panel; the heads above are placed
// on the layer.
constexpr float kCheckAt[2][2] = {{115, 188}, {335, 188}};

void prompt(const char* key) {
  CPromptBoxLayer::instance(CStringManager::getInst()->getString(key), engine::colors::white);
}

}  // namespace

bool CCreateRoleUI::init() {
  if (!CBaseUI::init()) return false;
  EventCenter::subscribe(kEventRandomNick, this);
  EventCenter::subscribe(kEventNickUsed, this);
  DataCenter::setBool(kFlagTutorialDue, true);
  // CLoginUI listens for this event and hides itself when it arrives.
  EventCenter::post(kEventRoleCreationOpened);
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(-128);
  // onTouchBegan claims touches all over the screen, so they must not be swallowed here or layers
  // behind would lose them.
  setSwallowsTouches(false);

  StoryCartoonUI* cartoon = StoryCartoonUI::create();
  cartoon->setShowOverCallback(this, &CCreateRoleUI::onCartoonOver);
  addChild(cartoon, 10, kCartoonTag);
  return true;
}

void CCreateRoleUI::onCartoonOver() {
  // The controls are added under fixed tags, so a second call must not build them again.
  if (built_) return;
  built_ = true;
  engine::Director::getInstance().getScheduler().setTimeScale(1.0f);
  // The cartoon calls in from its own show(): it leaves on the next frame, not under its feet.
  runAction(engine::CallFunc::create([this] { removeChildByTag(kCartoonTag); }));

  engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("headImg.plist");
  engine::Sprite* panel = engine::Sprite::create("register_login_frame_03.png");
  panel->setPosition(320, 400);
  addChild(panel, 1, kPanelTag);
  for (int i = 0; i < 2; ++i) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
        std::to_string(kFirstPicture + i) + ".png");
    // Without the frame in the sheet, the head is made from a separate picture file of the same
    // name.
    GraySprite* head = frame ? GraySprite::createWithFrame(frame)
                             : GraySprite::create(std::to_string(kFirstPicture + i) + ".png");
    head->setPosition(kHeadAt[i][0], kHeadAt[i][1]);
    addChild(head, 2, kHeadTag + i);
    auto* check = engine::Sprite::create("register_login_checkbox_02_no.png");
    check->setPosition(kCheckAt[i][0], kCheckAt[i][1]);
    panel->addChild(check, 1, kCheckTag + i);
  }
  engine::EditBox* nick = engine::EditBox::create({240, 50}, "register_login_editbox.png");
  nick->setAnchorPoint({0.5f, 0.5f});
  nick->setPosition(242, 118);
  nick->setFontSize(25);
  nick->setMaxLength(6);
  panel->addChild(nick, 1, kNickBoxTag);
  const struct {
    const char* normal;
    const char* pressed;
    float x, y;
    int tag;
    void (CCreateRoleUI::*action)();
  } buttons[] = {{"register_login_btn_dice.png", "register_login_btn_dice_2.png", 421, 117,
                  kDiceTag, &CCreateRoleUI::onDice},
                 {"register_login_btn_sure.png", "register_login_btn_sure_2.png", 241, 29,
                  kConfirmTag, &CCreateRoleUI::onConfirm}};
  for (const auto& row : buttons) {
    // The member pointer is copied so that the callback holds its own value; the row array is gone
    // when the button is pressed.
    auto action = row.action;
    CCButton* button =
        CCButton::buttonWithFiles([this, action](engine::Ref*) { (this->*action)(); }, row.normal,
                                  row.pressed, "", kButtonPriority);
    button->setPosition(row.x, row.y);
    panel->addChild(button, 1, row.tag);
  }
  // Must follow the loop above, because choosePicture uses the panel, heads and check boxes
  // without null checks. It greys the head that is not chosen.
  choosePicture(chosenPicture_, false);
  setTouchEnabled(true);
  // Asks for a first suggestion. The reply arrives as kEventRandomNick and fills the nickname box,
  // just as after a press of the dice.
  CNetDelegate::getInst()->setNickName();
}

void CCreateRoleUI::choosePicture(int picture, bool pressed) {
  chosenPicture_ = picture;
  engine::Node* panel = getChildByTag(kPanelTag);
  for (int i = 0; i < 2; ++i) {
    const bool chosen = kFirstPicture + i == picture;
    auto* head = static_cast<GraySprite*>(getChildByTag(kHeadTag + i));
    head->setGray(!chosen);
    // The enlargement lasts only while the finger is down; onTouchEnded calls again with pressed
    // false to bring the head back to normal size.
    head->setScale(chosen && pressed ? 1.2f : 1.0f);
    auto* check = static_cast<engine::Sprite*>(panel->getChildByTag(kCheckTag + i));
    check->setTexture(chosen ? "register_login_checkbox_02_yes.png"
                             : "register_login_checkbox_02_no.png");
  }
}

bool CCreateRoleUI::onTouchBegan(engine::Touch* touch) {
  if (!built_ || !isVisible()) return false;
  const engine::Vec2 point = touch->getLocation();
  for (const PictureArea& row : kPictureAreas) {
    if (row.area.containsPoint(point)) choosePicture(row.picture, true);
  }
  // Claimed even outside both areas. The earlier choice then stays, and the end of the touch still
  // arrives to reset the scale.
  return true;
}

void CCreateRoleUI::onTouchEnded(engine::Touch*) {
  if (built_) choosePicture(chosenPicture_, false);
}

void CCreateRoleUI::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }

void CCreateRoleUI::onDice() { CNetDelegate::getInst()->setNickName(); }

void CCreateRoleUI::onConfirm() {
  auto* box = static_cast<engine::EditBox*>(getChildByTag(kPanelTag)->getChildByTag(kNickBoxTag));
  const std::string nick = box->getText();
  if (nick.empty()) {
    prompt("TIPS_QINGSHURUNC");
    return;
  }
  if (nick.find(' ') != std::string::npos) {
    prompt("TIPS_BNSRKG");
    return;
  }
  // The filter gets a copy because it may replace characters. Only its verdict counts, and the
  // nickname is sent as typed.
  std::string filtered = nick;
  if (!KeywordShieldMgr::getInst()->shield(filtered, '*')) {
    prompt("TIPS_YMGXX");
    return;
  }
  // Kept because the reply carries just a status: handleEvents needs the name that was sent,
  // whatever the box holds by then.
  nickname_ = nick;
  CNetDelegate::getInst()->useNick(nickname_, chosenPicture_);
}

void CCreateRoleUI::handleEvents(int eventId, void* data) {
  if (eventId == kEventRandomNick) {
    CUserNickData* reply = CUserNickData::instance();
    if (reply->status != 0) {
      prompt("TIPS_HUOQUNCSB");
      return;
    }
    // The events are subscribed from init on, so a reply can come while the cartoon still plays
    // and there is no panel to fill.
    if (engine::Node* panel = getChildByTag(kPanelTag)) {
      static_cast<engine::EditBox*>(panel->getChildByTag(kNickBoxTag))->setText(reply->nick);
    }
    return;
  }
  // data points to an int status for this event, so a null pointer is dropped before it is read.
  if (eventId != kEventNickUsed || !data) return;
  const int status = *static_cast<int*>(data);
  if (status == 0) {
    CAccountData* account = CAccountData::instance();
    account->nick = nickname_;
    // The password is not entered on this screen, so it comes from the login data stored on the
    // device.
    account->password = CFileManager::instance()->readUserInf().password;
    account->picId = chosenPicture_;
    // The picture is held in two records, and both must change together to show the same head.
    CUserData::instance()->picId = chosenPicture_;
    CLayerManager::getInst()->showUI(eLT_CreateRole, false);
    CGameManager::getInst()->changeState(CGameManager::eGS_Menu, -1);
  } else if (status == kStatusNickRefusedByWords) {
    prompt("TIPS_NICHENGHANYOUMINGANZI");
  } else {
    prompt("TIPS_SHIYONGGNCSB");
  }
}

void CCreateRoleUI::backCall(engine::Ref*) { PlatformMgr::getInstance().getPlatform()->appExit(); }

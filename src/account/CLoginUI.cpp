// CLoginUI: the own login screen (see CLoginUI.h).
#include "account/CLoginUI.h"

#include <cstdint>

#include "Public/CCButton.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/UIHelpers.h"
#include "account/KeywordShieldMgr.h"
#include "app/CLayerManager.h"
#include "app/CLogicNetSeam.h"
#include "app/CStringManager.h"
#include "app/LayerIds.h"
#include "app/Platform.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CFileManager.h"
#include "net/CNetDelegate.h"
#include "net/EventIds.h"
#include "net/NetSettings.h"

namespace {

// Handles the login screen, whose start view, register panel and login panel share one current
// account and password. With a stored login the start button logs in directly; otherwise an
// account is requested for the device, given a generated password, and registered on start. A
// successful registration leads straight to a login request with the same pair. A successful login
// stores the account, so the current values must stay unchanged between a request and its reply.
// Closing a panel returns to the start view through loadDynamicUI.
Platform* platform() { return PlatformMgr::getInstance().getPlatform(); }

}  // namespace

// Gives seven digits from 1000000 to 1899999, or an empty string when secureRandom fails. A drawn
// 900005 leaves 5 and gives "1000005"; the largest accepted value, 4294799999, leaves 899999 and
// gives "1899999".
std::string CLoginUI::defaultPassword() {
  // Rejection keeps the draw uniform: 4294800000 is the largest multiple of 900000 below 2^32.
  constexpr std::uint32_t kRange = 900000;
  // Equals 4772 times 900000. The 167296 values from here up to 2^32 are drawn again, about 4 in
  // 100000, so the loop rarely runs twice.
  constexpr std::uint32_t kLimit = 4294800000u;
  std::uint32_t value = 0;
  do {
    if (!platform()->secureRandom(&value, sizeof value)) return {};
  } while (value >= kLimit);
  return std::to_string(1000000 + value % kRange);
}

bool CLoginUI::init() {
  if (!CBaseUI::init()) return false;
  const CFileManager::tagUserInf stored = CFileManager::instance()->readUserInf();
  // Just the value 1 counts as a stored login; with another flag the account and password read
  // here are not used.
  hasSavedLogin_ = stored.savedFlag == 1;
  savedAccount_ = stored.account;
  savedPassword_ = stored.password;
  // Comes before loadDynamicUI at the end of init, which may already send a request whose reply
  // arrives as one of these events.
  subscribeEvents();

  if (auto* logo = engine::Sprite::create("logo.png")) {
    logo->setPosition(320, 480);
    addChild(logo);
  }
  CLogicNetSeam* net = CLogicNetSeam::get();
  // Without a network object the label is still made, only empty.
  auto* version = engine::LabelTTF::create(net ? net->clientVersionForShow() : "", "Arial", 30);
  version->setColor(engine::colors::black);
  version->setAnchorPoint({0, 0.5f});
  version->setPosition(10, 20);
  addChild(version);
  std::vector<std::string> frames;
  // The names run from flower_1.png to flower_29.png; at 0.1 seconds a frame the loop takes 2.9
  // seconds. If the first frame is missing, createAni returns null and the screen goes without
  // flowers.
  for (int i = 1; i <= 29; ++i) frames.push_back(strFormat("flower_%d.png", i));
  if (engine::Sprite* flowers = createAni(frames, "flower.plist", 0.1f, 0, true)) {
    flowers->setPosition(400, 140);
    addChild(flowers);
  }

  engine::Sprite* frame = engine::Sprite::create("register_login_frame_01.png");
  frame->setAnchorPoint({1, 0});
  frame->setPosition(640, 0);
  addChild(frame, 2, kMenuFrameTag);
  // This button and the next lie on the same spot and open the same panel. loadDynamicUI shows one
  // of them, depending on whether a login is stored.
  addButton(frame, "register_login_btn_existing.png", "register_login_btn_existing_2.png", 165, 135,
            kExistingAccountTag, &CLoginUI::openLoginPanel);
  addButton(frame, "register_login_btn_change.png", "register_login_btn_change_2.png", 165, 135,
            kChangeAccountTag, &CLoginUI::openLoginPanel);
  addButton(frame, "register_login_btn_register.png", "register_login_btn_register_2.png", 89, 54,
            kRegisterTag, &CLoginUI::openRegisterPanel);

  auto* view = engine::Node::create();
  addChild(view, 1, kStartViewTag);
  buildStartView(view);
  buildPanel(kRegisterPanelTag, &CLoginUI::onRegisterConfirm, false);
  buildPanel(kLoginPanelTag, &CLoginUI::onLoginConfirm, true);
  // Must come after the start view, the menu frame and the panels exist, because it looks them up
  // by tag and hides the panels that were just built visible.
  loadDynamicUI();
  return true;
}

void CLoginUI::subscribeEvents() {
  for (int id : {kEventDeviceAccount, kEventRegistered, kEventLoggedIn, kEventMissionProgress,
                 kEventRoleCreationOpened}) {
    EventCenter::subscribe(id, this);
  }
}

CCButton* CLoginUI::addButton(engine::Node* parent, const std::string& normal,
                              const std::string& pressed, float x, float y, int tag,
                              void (CLoginUI::*action)()) {
  // The action is captured by value and called on this screen, so the screen must outlive its
  // buttons; they are its descendants.
  CCButton* button = CCButton::buttonWithFiles([this, action](engine::Ref*) { (this->*action)(); },
                                               normal, pressed, "", kButtonPriority);
  button->setPosition(x, y);
  parent->addChild(button, 1, tag);
  return button;
}

void CLoginUI::buildStartView(engine::Node* view) {
  auto* background = engine::Sprite::create("register_login_account_bg.png");
  background->setPosition(320, 543);
  view->addChild(background);
  auto* line = engine::LabelTTF::create("", "Arial", 30);
  line->setColor(engine::colors::black);
  line->setPosition(320, 540);
  view->addChild(line, 1, kAccountLineTag);
  addButton(view, "register_login_btn_begin.png", "register_login_btn_begin_2.png", 320, 400,
            kStartTag, &CLoginUI::onStart);
}

// Builds both panels from one layout. They reuse the same child tags, so a box is identified by
// the panel tag together with its own tag, as box() does.
void CLoginUI::buildPanel(int panelTag, void (CLoginUI::*confirm)(), bool withSaveBox) {
  engine::Sprite* panel = engine::Sprite::create("register_login_frame_02.png");
  panel->setPosition(320, 430);
  addChild(panel, 3, panelTag);
  addButton(panel, "register_login_btn_close.png", "register_login_btn_close_2.png", 426, 258,
            kCloseTag, &CLoginUI::closePanel);
  const struct {
    int tag;
    float y;
    unsigned length;
    bool password;
  } boxes[] = {{kAccountBoxTag, 208, accountLength(), false},
               {kPasswordBoxTag, 140, passwordLength(), true}};
  for (const auto& row : boxes) {
    engine::EditBox* edit = engine::EditBox::create({260, 50}, "register_login_editbox.png");
    edit->setAnchorPoint({0.5f, 0.5f});
    edit->setPosition(260, row.y);
    edit->setMaxLength(row.length);
    edit->setFontSize(25);
    // Masks the typed characters in the password row only.
    if (row.password) edit->setInputFlag(engine::EditBoxInputFlag::Password);
    panel->addChild(edit, 1, row.tag);
  }
  addButton(panel, withSaveBox ? "register_login_btn_login.png" : "register_login_btn_confirm.png",
            withSaveBox ? "register_login_btn_login_2.png" : "register_login_btn_confirm_2.png",
            240, 31, kConfirmTag, confirm);
  if (withSaveBox) {
    addButton(panel, "register_login_checkbox_01_yes.png", "register_login_checkbox_01_yes.png",
              155, 96, kSavePasswordTag, &CLoginUI::toggleSavePassword);
  }
}

// Null when the panel is missing or the child is not an edit box. openPanel and readBoxes use the
// result unchecked, so they depend on buildPanel having run for that tag.
engine::EditBox* CLoginUI::box(int panelTag, int tag) {
  engine::Node* panel = getChildByTag(panelTag);
  return panel ? dynamic_cast<engine::EditBox*>(panel->getChildByTag(tag)) : nullptr;
}

void CLoginUI::loadDynamicUI() {
  for (int panel : {kRegisterPanelTag, kLoginPanelTag, kSuccessPanelTag}) {
    // init builds no panel under kSuccessPanelTag, so the lookup may give null and has to be
    // tested.
    if (engine::Node* node = getChildByTag(panel)) node->setVisible(false);
  }
  getChildByTag(kStartViewTag)->setVisible(true);
  engine::Node* frame = getChildByTag(kMenuFrameTag);
  frame->getChildByTag(kChangeAccountTag)->setVisible(hasSavedLogin_);
  frame->getChildByTag(kExistingAccountTag)->setVisible(!hasSavedLogin_);
  // A stored login replaces whatever was typed into a panel, so closing a panel goes back to the
  // stored account. Without one, the current pair is kept.
  if (hasSavedLogin_) {
    currentAccount_ = savedAccount_;
    currentPassword_ = savedPassword_;
  } else if (currentAccount_.empty()) {
    requestDeviceAccount();
  }
  refreshStartView();
}

void CLoginUI::requestDeviceAccount() {
  CNetDelegate::getInst()->fastRegReq(NetSettings::get().deviceId);
}

void CLoginUI::refreshStartView() {
  if (hasSavedLogin_) {
    setAccountLine("DANGQIANZHANGHAO");
  } else if (!currentAccount_.empty()) {
    // With neither a stored nor a current account the line is left as it is, empty at first, until
    // kEventDeviceAccount sets it.
    setAccountLine("MORENZHANGHAO");
  }
}

void CLoginUI::setAccountLine(const char* key) {
  std::string line = CStringManager::getInst()->getString(key);
  const std::size_t at = line.find("{0}");
  // The 3 is the length of "{0}". A text without the placeholder is shown unchanged, and only the
  // first placeholder is replaced.
  if (at != std::string::npos) line.replace(at, 3, currentAccount_);
  auto* label =
      static_cast<engine::LabelTTF*>(getChildByTag(kStartViewTag)->getChildByTag(kAccountLineTag));
  if (label) label->setString(line);
}

void CLoginUI::prompt(const char* key) {
  CPromptBoxLayer::instance(CStringManager::getInst()->getString(key), engine::colors::white);
}

void CLoginUI::handleEvents(int eventId, void* data) {
  switch (eventId) {
    case kEventDeviceAccount:
      // On failure the current account is not touched. If it is still empty, pressing start sends
      // the request again.
      if (CRegisterData::instance()->status != 0) {
        prompt("TIPS_HUOQUZHSB");
        return;
      }
      currentAccount_ = CRegisterData::instance()->acct;
      // Made on the device and kept here; onStart later sends it with the account to be
      // registered.
      currentPassword_ = defaultPassword();
      setAccountLine("MORENZHANGHAO");
      break;
    case kEventRegistered:
      onRegistered(CRegisterData::instance()->status);
      break;
    case kEventLoggedIn:
      onLoginSucceeded();
      break;
    case kEventMissionProgress:
    case kEventRoleCreationOpened:
      // Hides this screen by its own tag, which serves as the layer id, once the role creation
      // screen or the mission progress takes over.
      CLayerManager::getInst()->showUI(getTag(), false);
      break;
    default:
      break;
  }
}

void CLoginUI::onStart() {
  CNetDelegate* net = CNetDelegate::getInst();
  if (hasSavedLogin_) {
    net->LoginReq(currentAccount_, currentPassword_, platform()->getAccountType(), "");
  } else if (!currentAccount_.empty()) {
    // Registration does not log in by itself: the reply comes as kEventRegistered, and
    // onRegistered then sends the login request.
    net->registerReq(NetSettings::get().deviceId, currentAccount_, currentPassword_,
                     platform()->getAccountType(), platform()->getChannelType());
  } else {
    // The device account never came: ask again rather than register an empty name.
    requestDeviceAccount();
  }
}

void CLoginUI::onRegistered(int status) {
  // A nonzero status of whatever kind shows the same message and stops before the login. The
  // current account stays, so the player can try again.
  if (status != 0) {
    prompt("TIPS_ZHANGHAOCUNZAI");
    return;
  }
  CNetDelegate::getInst()->LoginReq(currentAccount_, currentPassword_, platform()->getAccountType(),
                                    "");
}

void CLoginUI::onLoginSucceeded() {
  // The password comes from the last request made here, not from the reply. The account record
  // gets it even when the player chose not to store it.
  CAccountData::instance()->password = currentPassword_;
  storeLogin(currentAccount_);
}

void CLoginUI::storeLogin(const std::string& account) {
  // The flag is written as 1 in both cases, so the account name is offered again at the next
  // start; with savePassword_ off the password is stored empty.
  CFileManager::instance()->writeUserInf(1, account, savePassword_ ? currentPassword_ : "");
}

void CLoginUI::openPanel(int panelTag) {
  // Runs before anything is hidden or filled in, so what it does to the current account or
  // password still reaches the boxes below.
  beforePanelOpens();
  getChildByTag(kStartViewTag)->setVisible(false);
  for (int panel : {kRegisterPanelTag, kLoginPanelTag}) {
    getChildByTag(panel)->setVisible(panel == panelTag);
  }
  box(panelTag, kAccountBoxTag)->setText(currentAccount_);
  box(panelTag, kPasswordBoxTag)->setText(currentPassword_);
  // The slide is relative, so it must run once per opening. Going from one panel to the other
  // without closing would otherwise push the frame further away.
  if (!frameAway_) {
    engine::Node* frame = getChildByTag(kMenuFrameTag);
    const engine::Size size = frame->getContentSize();
    // The frame sits with its lower right corner at (640, 0). Moving it right by its width and
    // down by its height takes it off the screen: a 300 by 200 frame ends with that corner at
    // (940, -200).
    frame->runAction(engine::MoveBy::create(kSlideSeconds, {size.width, -size.height}));
    frameAway_ = true;
  }
}

void CLoginUI::openLoginPanel() { openPanel(kLoginPanelTag); }
void CLoginUI::openRegisterPanel() { openPanel(kRegisterPanelTag); }

void CLoginUI::closePanel() {
  // Ends text input first, so the keyboard does not stay open for a box that is about to be
  // hidden.
  if (engine::EditBox* focused = engine::EditBox::focused()) focused->detachWithIME();
  loadDynamicUI();
  if (frameAway_) {
    engine::Node* frame = getChildByTag(kMenuFrameTag);
    const engine::Size size = frame->getContentSize();
    // The exact opposite of the move in openPanel; both must use the same size for the frame to
    // return to its corner.
    frame->runAction(engine::MoveBy::create(kSlideSeconds, {-size.width, size.height}));
    frameAway_ = false;
  }
}

// Fills both outputs even when it returns false. The callers pass local strings, so a refused
// entry leaves the current account and password alone.
bool CLoginUI::readBoxes(int panelTag, std::string& account, std::string& password) {
  account = box(panelTag, kAccountBoxTag)->getText();
  password = box(panelTag, kPasswordBoxTag)->getText();
  if (account.empty() || password.empty()) {
    prompt("TIPS_QSRZHHMM");
    return false;
  }
  return true;
}

bool CLoginUI::accountAcceptable(const std::string& account) {
  if (account.find(' ') != std::string::npos) {
    prompt("TIPS_BNSRKG");
    return false;
  }
  // The filter may change its argument, so it gets a copy, and the account is later sent as typed.
  std::string filtered = account;
  if (!KeywordShieldMgr::getInst()->shield(filtered, '*')) {
    prompt("TIPS_YMGXX");
    return false;
  }
  return true;
}

void CLoginUI::onLoginConfirm() {
  std::string account, password;
  if (!readBoxes(kLoginPanelTag, account, password)) return;
  // Set before the request, because onLoginSucceeded stores these members when the reply arrives.
  // The space and word checks are not made here; they apply to new names in onRegisterConfirm.
  currentAccount_ = account;
  currentPassword_ = password;
  CNetDelegate::getInst()->LoginReq(currentAccount_, currentPassword_, platform()->getAccountType(),
                                    "");
}

void CLoginUI::onRegisterConfirm() {
  std::string account, password;
  // The order matters: accountAcceptable runs only when both boxes are filled, so one press shows
  // at most one message.
  if (!readBoxes(kRegisterPanelTag, account, password) || !accountAcceptable(account)) return;
  currentAccount_ = account;
  currentPassword_ = password;
  CNetDelegate::getInst()->registerReq(NetSettings::get().deviceId, currentAccount_,
                                       currentPassword_, platform()->getAccountType(),
                                       platform()->getChannelType());
}

void CLoginUI::toggleSavePassword() {
  // Changes just the choice and its picture; it takes effect when storeLogin runs after the next
  // successful login.
  savePassword_ = !savePassword_;
  auto* button =
      static_cast<CCButton*>(getChildByTag(kLoginPanelTag)->getChildByTag(kSavePasswordTag));
  const char* picture =
      savePassword_ ? "register_login_checkbox_01_yes.png" : "register_login_checkbox_01_no.png";
  // Both states get the same picture, so the box keeps showing the current choice while it is
  // pressed.
  button->setImageForState(engine::Sprite::create(picture), CCButton::kStateNormal);
  button->setImageForState(engine::Sprite::create(picture), CCButton::kStatePressed);
}

void CLoginUI::backCall(engine::Ref*) { platform()->appExit(); }

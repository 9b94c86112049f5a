// CPondletLoginUI: the publisher login screen (see CPondletLoginUI.h).
#include "account/CPondletLoginUI.h"

#include "Public/CCButton.h"
#include "Public/CommonFunc.h"
#include "Public/Prompt.h"
#include "Public/UIHelpers.h"
#include "app/CStringManager.h"
#include "app/LayerIds.h"
#include "app/Platform.h"
#include "engine/core/Actions.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CFileManager.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EventIds.h"
#include "net/NetSettings.h"

namespace {

// Runs a login in two stages: the publisher confirms an e-mail account, then the game server
// registers and logs in the same account under a suffixed name. Buttons only send a request; the
// replies arrive in handleEvents, which picks the next step. Two flags carry the context between
// request and reply: facebook_ tells whose registration the game server answered, and
// loginAfterQuickRegister_ whether a publisher login stops at the success panel. currentAccount_
// and currentPassword_ must be set before the publisher login goes out, because the later steps
// read them again.
constexpr float kFacebookDelay = 0.05f;
// For a Facebook account onRegistered lets this status through to the login; for an e-mail account
// it ends the attempt like any other non-zero status.
constexpr int kStatusAccountExists = 43;
// Children of the success panel, numbered on from the inherited in-panel tags, which end at 45.
constexpr int kSuccessEmailTag = 46;
constexpr int kSuccessPasswordTag = 47;

Platform* platform() { return PlatformMgr::getInstance().getPlatform(); }

}  // namespace

// Both game-server requests build the name here, so they agree on it; the publisher requests and
// the labels use the bare e-mail.
std::string CPondletLoginUI::serverAccount(const std::string& email) { return email + "@pondlet"; }

void CPondletLoginUI::subscribeEvents() {
  // The base subscriptions are still needed, since handleEvents passes whatever it has no case for
  // to the base class.
  CLoginUI::subscribeEvents();
  for (int id : {kEventQuickRegistered, kEventPublisherRegistered, kEventPublisherLoggedIn,
                 kEventFacebookLoggedIn, kEventPaymentFailed, kEventPublisherKindRegistered,
                 kEventPublisherRegisterFailed}) {
    EventCenter::subscribe(id, this);
  }
}

// Stores 7 for e-mail or 6 for Facebook on kPublisherChannel, 8 or 5 on kPublisherChannel2, and 0
// on other channels. The callers run it before they send their request.
void CPondletLoginUI::recordPreferredKind(bool facebook) {
  const int channel = platform()->getChannelType();
  int kind = 0;
  if (channel == kPublisherChannel) kind = facebook ? 6 : 7;
  if (channel == kPublisherChannel2) kind = facebook ? 5 : 8;
  DataCenter::setInt(kSlotPreferredAccountKind, kind);
}

void CPondletLoginUI::buildStartView(engine::Node* view) {
  auto* caption = engine::LabelTTF::create(
      CStringManager::getInst()->getString("DANGQIANZHANGHAO_01"), "Arial", 30);
  caption->setColor(engine::colors::black);
  caption->setPosition(320, 580);
  view->addChild(caption, 1, kCaptionTag);
  // refreshStartView also looks up kAccountLineTag and kStartTag, which are not added here, so it
  // relies on the base view for them.
  CLoginUI::buildStartView(view);
  // addButton takes a CLoginUI member pointer, hence the cast; it is valid because the action is
  // called on this object, which is a CPondletLoginUI.
  addButton(view, "register_login_btn_quick.png", "register_login_btn_quick_2.png", 320, 470,
            kQuickRegisterTag,
            static_cast<void (CLoginUI::*)()>(&CPondletLoginUI::onQuickRegister));
  addButton(view, "register_login_btn_facebook.png", "register_login_btn_facebook_2.png", 320, 300,
            kFacebookTag, static_cast<void (CLoginUI::*)()>(&CPondletLoginUI::onFacebook));

  // The panel that shows a new publisher account once, for the player to note.
  engine::Sprite* panel = engine::Sprite::create("register_login_frame_02.png");
  panel->setPosition(320, 430);
  panel->setVisible(false);
  // Added to the screen and not to the start view, because showRegisterSuccess hides that view
  // while this panel is up.
  addChild(panel, 3, kSuccessPanelTag);
  auto* title =
      engine::LabelTTF::create(CStringManager::getInst()->getString("ZHUCECHENGGONG"), "Arial", 26);
  title->setPosition(240, 250);
  panel->addChild(title);
  // Both lines start empty; showRegisterSuccess finds them by tag and fills them in.
  for (auto [tag, y] : {std::pair{kSuccessEmailTag, 190}, std::pair{kSuccessPasswordTag, 130}}) {
    auto* line = engine::LabelTTF::create("", "Arial", 28);
    line->setPosition(240, static_cast<float>(y));
    panel->addChild(line, 1, tag);
  }
  addButton(panel, "register_login_btn_enter.png", "register_login_btn_enter_2.png", 240, 31,
            kEnterTag, static_cast<void (CLoginUI::*)()>(&CPondletLoginUI::onEnterGame));
}

// Swaps the view between its two states: caption, account line and start button with a saved
// login, quick registration without one. The Facebook button is left alone and stays in both.
void CPondletLoginUI::refreshStartView() {
  engine::Node* view = getChildByTag(kStartViewTag);
  for (int tag : {kCaptionTag, kAccountLineTag, kStartTag}) {
    view->getChildByTag(tag)->setVisible(hasSavedLogin_);
  }
  view->getChildByTag(kQuickRegisterTag)->setVisible(!hasSavedLogin_);
  if (!hasSavedLogin_) return;
  auto* line = static_cast<engine::LabelTTF*>(view->getChildByTag(kAccountLineTag));
  line->setString(currentAccount_);
}

// Logs in with the account already in currentAccount_. With loginAfterQuickRegister_ cleared, the
// publisher's reply leads on to the game server and not to the success panel.
void CPondletLoginUI::onStart() {
  facebook_ = false;
  recordPreferredKind(false);
  loginAfterQuickRegister_ = false;
  CNetDelegate::getInst()->requesPondletLogin(currentAccount_, currentPassword_);
}

// Sends no account: the new one is read from the data centre when kEventQuickRegistered arrives.
// Clearing facebook_ makes the later registration reply count for the e-mail account.
void CPondletLoginUI::onQuickRegister() {
  facebook_ = false;
  recordPreferredKind(false);
  CNetDelegate::getInst()->requestPondletFastRegister();
}

void CPondletLoginUI::onLoginConfirm() {
  facebook_ = false;
  std::string email, password;
  if (!readBoxes(kLoginPanelTag, email, password)) return;
  if (!CommonFunc::isEMailCorrect(email)) {
    prompt("EMAIL_ERROR");
    return;
  }
  // Replaced only after both checks pass, so a rejected entry leaves the earlier account in place.
  currentAccount_ = email;
  currentPassword_ = password;
  loginAfterQuickRegister_ = false;
  CNetDelegate::getInst()->requesPondletLogin(currentAccount_, currentPassword_);
}

void CPondletLoginUI::onRegisterConfirm() {
  facebook_ = false;
  std::string email, password;
  if (!readBoxes(kRegisterPanelTag, email, password) || !accountAcceptable(email)) return;
  if (!CommonFunc::isEMailCorrect(email)) {
    prompt("EMAIL_ERROR");
    return;
  }
  // The reply handler takes the account from these two slots, so they are filled before the
  // request goes out; currentAccount_ keeps its old value until the publisher confirms.
  DataCenter::setString(kTextPublisherEmail, email);
  DataCenter::setString(kTextPublisherPassword, password);
  CNetDelegate::getInst()->requesPondletRegister(email, password);
}

// Follows a publisher login, either directly or after the success panel. It sends whatever
// currentAccount_ and currentPassword_ hold at that moment.
void CPondletLoginUI::registerWithGameServer() {
  CNetDelegate::getInst()->registerReq(NetSettings::get().deviceId, serverAccount(currentAccount_),
                                       currentPassword_, platform()->getAccountType(),
                                       platform()->getChannelType());
}

// The last request of the e-mail path, sent once the game server's registration has been answered.
void CPondletLoginUI::loginToGameServer() {
  CNetDelegate::getInst()->LoginReq(serverAccount(currentAccount_), currentPassword_,
                                    platform()->getAccountType(), "");
}

// Hides the start view and both input panels so that the new account stands alone. The publisher
// login is already done here; the game server is contacted only when the player presses the enter
// button.
void CPondletLoginUI::showRegisterSuccess() {
  getChildByTag(kStartViewTag)->setVisible(false);
  for (int tag : {kRegisterPanelTag, kLoginPanelTag}) getChildByTag(tag)->setVisible(false);
  engine::Node* panel = getChildByTag(kSuccessPanelTag);
  panel->setVisible(true);
  static_cast<engine::LabelTTF*>(panel->getChildByTag(kSuccessEmailTag))
      ->setString(currentAccount_);
  static_cast<engine::LabelTTF*>(panel->getChildByTag(kSuccessPasswordTag))
      ->setString(currentPassword_);
}

void CPondletLoginUI::onEnterGame() { registerWithGameServer(); }

// The game server's registration reply looks the same for both account types, so facebook_
// decides. With status 43 a Facebook account goes on to log in, while an e-mail account gets the
// prompt and stops.
void CPondletLoginUI::onRegistered(int status) {
  if (facebook_) {
    // A Facebook account registered on an earlier start is refused as existing: it logs in
    // all the same, proven by the platform's access token.
    if (status != 0 && status != kStatusAccountExists) {
      prompt("TIPS_ZHANGHAOCUNZAI");
      return;
    }
    // The account name is the bare platform user id, the same one registerFacebookAccount sent,
    // without the e-mail suffix.
    CNetDelegate::getInst()->LoginReq(platform()->getfbUID(), NetSettings::get().facebookPassword,
                                      platform()->getAccountType(), platform()->getSessionId());
    return;
  }
  if (status != 0) {
    prompt("TIPS_ZHANGHAOCUNZAI");
    return;
  }
  loginToGameServer();
}

void CPondletLoginUI::onLoginSucceeded() {
  if (facebook_) {
    // Kept for renewing the token, never offered as a saved login.
    CAccountData::instance()->password = NetSettings::get().facebookPassword;
    CFileManager::instance()->writeUserInf(0, platform()->getfbUID(),
                                           NetSettings::get().facebookPassword);
    return;
  }
  CAccountData::instance()->password = currentPassword_;
  // The password is kept in memory on any channel, but the login is stored for the next start only
  // on a publisher channel.
  if (isPublisherChannel(platform()->getChannelType())) storeLogin(currentAccount_);
}

void CPondletLoginUI::onFacebook() {
  recordPreferredKind(true);
  facebook_ = true;
  // The foreground handler in AppDelegate shows no advertisement while this flag is set, then
  // clears it; a return from the platform's login therefore brings up no advertisement.
  setSharing(true);
  platform()->fbLogin();
}

void CPondletLoginUI::registerFacebookAccount() {
  // The access token that proves the account goes with the login (the session field); the
  // shared password only fills the field the registration requires.
  CNetDelegate::getInst()->registerReq(NetSettings::get().deviceId, platform()->getfbUID(),
                                       NetSettings::get().facebookPassword,
                                       platform()->getAccountType(), platform()->getChannelType());
}

// The steps of an e-mail account in order: registered with the publisher, logged in there,
// registered with the game server, logged in there. Each case sends the request whose reply is the
// next case. Facebook skips the publisher steps and joins at the game server's registration.
void CPondletLoginUI::handleEvents(int eventId, void* data) {
  switch (eventId) {
    case kEventQuickRegistered:
    case kEventPublisherRegistered:
      currentAccount_ = DataCenter::getString(kTextPublisherEmail);
      currentPassword_ = DataCenter::getString(kTextPublisherPassword);
      // Set before the request, so that the login reply opens the success panel and does not go
      // straight to the game server.
      loginAfterQuickRegister_ = true;
      CNetDelegate::getInst()->requesPondletLogin(currentAccount_, currentPassword_);
      break;
    case kEventPublisherLoggedIn:
      if (loginAfterQuickRegister_) {
        // Used up by one reply; left set, it would send the next ordinary login to the success
        // panel too.
        loginAfterQuickRegister_ = false;
        showRegisterSuccess();
      } else {
        registerWithGameServer();
      }
      break;
    case kEventPublisherKindRegistered:
      // This event carries no status check: it goes straight to the login, past onRegistered.
      loginToGameServer();
      break;
    case kEventPublisherRegisterFailed:
      prompt("TIPS_ZHANGHAOCUNZAI");
      break;
    case kEventPaymentFailed:
      // Only a screen the player sees speaks: once hidden (role creation, or the menu on its
      // way) a failure of someone else's payment is not this screen's to tell.
      if (isVisible())
        Prompt::instance(CStringManager::getInst()->getString("PONDLET_CAOZUOSHIBAI"),
                         Prompt::eOP_Ok, eLT_Empty);
      break;
    case kEventFacebookLoggedIn:
      // The registration leaves from an action 0.05 seconds later and not from inside this event
      // call.
      runAction(engine::Sequence::create(
          engine::DelayTime::create(kFacebookDelay),
          engine::CallFunc::create([this] { registerFacebookAccount(); })));
      break;
    case kEventRegistered:
      // The status comes from the shared register record; the event's own data is not used.
      onRegistered(CRegisterData::instance()->status);
      break;
    default:
      CLoginUI::handleEvents(eventId, data);
      break;
  }
}

// CLogicScene: the start-up logic state (see CLogicScene.h).
#include "app/CLogicScene.h"

#include "Public/CCTipsLayer.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CLogicNetSeam.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "app/Platform.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/DataCenter.h"
#include "net/NetDialogs.h"

namespace {

// On this channel the platform decides whether music and sound may play.
constexpr int kChannelMusicByPlatform = 1006001;

// Holds the scene that platform and retry callbacks look up when they fire; init sets it and the
// destructor clears it.
CLogicScene*& liveScene() {
  static CLogicScene* scene = nullptr;
  return scene;
}

Platform* platform() { return PlatformMgr::getInstance().getPlatform(); }

}  // namespace

CLogicScene* CLogicScene::current() { return liveScene(); }

CLogicScene::~CLogicScene() {
  // Cleared only if it still points here: a newer logic scene may have registered itself before
  // this one is destroyed, and its entry must stay.
  if (liveScene() == this) liveScene() = nullptr;
  EventCenter::unsubscribe(kEventVersionChecked, this);
}

bool CLogicScene::init() {
  if (!CGameSence::init()) return false;
  EventCenter::subscribe(kEventVersionChecked, this);
  // The handler looks the scene up through current() instead of capturing this, so a retry pressed
  // after the scene is gone does nothing.
  CReConnectLayer::setRetryHandler(CReConnectLayer::kRetryVersionCheck, [] {
    if (CLogicScene* scene = current()) scene->checkVersion();
  });
  registerAsCurrent();
  liveScene() = this;

  const int channel = platform()->getChannelType();
  if (channel == kChannelMusicByPlatform) {
    CSoundManager* sound = CSoundManager::getInst();
    bool playMusic = platform()->isPlayMusic();
    sound->setMusicOn(playMusic);
    sound->setSoundOn(playMusic);
    sound->save();
  } else if (channel == kPublisherChannel) {
    DataCenter::setInt(kSlotPreferredAccountKind, 7);
  } else if (channel == kPublisherChannel2) {
    DataCenter::setInt(kSlotPreferredAccountKind, 8);
  }

  // An editor build ends here: it shows its entry screen without initialising the platform or
  // checking the version.
  if (DataCenter::getBool(kFlagMapEditorBuild)) {
    CLayerManager::getInst()->showUI(eLT_MapEditorEntry, true);
    return true;
  }

  if (auto* logo = engine::Sprite::create("logo.png")) {
    logo->setPosition(320, 480);
    addChild(logo);
  }
  if (auto* caption = engine::Sprite::create("logo_text_01.png")) {
    caption->setPosition(320, 335);
    addChild(caption);
  }
  addChild(versionLabel());

  // True means the start-up continues in the callback, through onPlatformReady and the platform
  // login. False means nothing is waited for, so the version check is sent at once.
  const bool waits = platform()->init([] {
    if (CLogicScene* scene = CLogicScene::current()) scene->onPlatformReady();
  });
  if (!waits) checkVersion();
  return true;
}

// Hands the platform its logout, leave and pause handlers before asking for the login, so they are
// in place when the login's outcome arrives. The version check follows from the login callback.
void CLogicScene::onPlatformReady() {
  platform()->logout([] {
    // A logout with no game account loaded closes the app; otherwise the logic state is entered
    // afresh, which runs the platform login again.
    if (CAccountData::instance()->acct.empty()) {
      platform()->appExit();
    } else {
      CGameManager::getInst()->changeState(CGameManager::eGS_Logic, -1);
    }
  });
  platform()->leavePlatformUI([] {
    // Leaving the platform's screens without having logged in closes the app, as the start-up
    // cannot go on without an account.
    if (!platform()->isLogined()) platform()->appExit();
  });
  platform()->pauseCallback([] { CGameManager::getInst()->pauseBySystem(); });
  platform()->login([] {
    if (CLogicScene* scene = CLogicScene::current()) scene->checkVersion();
  });
}

void CLogicScene::checkVersion() {
  CLogicNetSeam* net = CLogicNetSeam::get();
  if (!net) {
    engine::log("CLogicScene: no network layer installed, version check skipped");
    return;
  }
  net->checkVersion(platform()->getAccountType(), platform()->getChannelType());
}

void CLogicScene::handleEvents(int eventId, void* data) {
  if (eventId != kEventVersionChecked) return;
  CVersionData* version = CVersionData::instance();
  if (version->status != 0) {
    // A refused check is offered again rather than left as a wait without end; the scene keeps
    // listening for the reply of the retry.
    CReConnectLayer::instance(CStringManager::getInst()->getString("TIPS_HHBBXXSB"),
                              CReConnectLayer::kRetryVersionCheck,
                              DataCenter::getBool(kFlagNetworkFailureFatal));
    return;
  }
  // Reached only with status 0. Unsubscribing here keeps a further reply from taking the login
  // decision a second time.
  EventCenter::unsubscribe(kEventVersionChecked, this);
  CReConnectLayer::freeInstance();
  // A required update stops the start-up at this tip: neither the toolbar nor the login decision
  // is reached.
  if (version->mustUpdate == 1) {
    CCTipsLayer::instance(CStringManager::getInst()->getString("TIPS_XBBGX"), true);
    return;
  }
  platform()->showToolbar(true);
  loginDecision();
}

void CLogicScene::loginDecision() {
  const int account = platform()->getAccountType();
  // Account kinds 0 and 5 to 8 log in through a screen of the game, chosen by channel. Kind 6 on a
  // publisher channel opens eLT_PondletLogin, while kind 3 skips the screens and goes to the
  // network layer.
  if (account == 0 || (account >= 5 && account <= 8)) {
    const bool publisher = isPublisherChannel(platform()->getChannelType());
    CLayerManager::getInst()->showUI(publisher ? eLT_PondletLogin : eLT_Login, true);
    return;
  }
  if (CLogicNetSeam* net = CLogicNetSeam::get()) net->loginWithPlatformAccount();
}

// AppDelegate: launch, background and foreground (see AppDelegate.h).
#include "app/AppDelegate.h"

#include <cstdlib>

#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/CBaseUI.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "app/CUMengManager.h"
#include "app/Platform.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"
#include "net/MatchRecords.h"
#include "net/NetLayer.h"
#include "tables/LogicTableMgr.h"

namespace {

// Launches the game and bridges the time it spends in the background. Going to the background
// stores the clock in the schedule; coming back turns the time away into vitality points and a new
// countdown, then tells an open screen and may show an advertisement. gameMain sets the options
// and the network layer before the launch, which already reads the options.
constexpr int kForegroundAdvertisement = 5;

struct Notes {
  bool launched = false;
  // The first return to the foreground comes with the launch itself on the device.
  bool firstForeground = true;
};

// One instance for the whole process, created on first use, so isLaunched can be asked before the
// launch and answers false.
Notes& notes() {
  static Notes state;
  return state;
}

}  // namespace

bool AppDelegate::isLaunched() { return notes().launched; }

std::vector<std::string> AppDelegate::searchPaths(const std::string& language) {
  return {"Config", "Config/" + language, "Fonts/" + language,       "MissionData",
          "music",  "Pictures",           "PicturesLang/" + language};
}

bool AppDelegate::applicationDidFinishLaunching() {
  notes().launched = true;
  Platform* platform = PlatformMgr::getInstance().getPlatform();
  const std::string language =
      isPublisherChannel(platform->getChannelType()) ? "Traditional" : "Simple";
  engine::FileUtils::getInstance().setSearchPaths(searchPaths(language));

  engine::Director& director = engine::Director::getInstance();
  director.setDesignResolutionSize({640, 960});
  DataCenter::setBool(kFlagMapEditorBuild, gameOptions().mapEditor);
  GlobalSchedule::start(1, 0);

  engine::WallTime now = engine::Clock::timeOfDay();
  // Seeds with milliseconds: 5 seconds and 250000 microseconds give 5250.
  srand48(static_cast<long>(now.seconds) * 1000 + now.microseconds / 1000);

  // The start-up tip: one of "Tishi_Num" tips (none to choose from below two).
  const int count = CStringManager::getInst()->getInt("Tishi_Num");
  unsigned tip = 0;
  if (count > 1) {
    // lrand48 yields 0 to 2147483647, scaled here to a fraction and cut to a whole number. With 5
    // tips, a draw of 1073741824 gives 0.5 * 4 = 2.
    tip = static_cast<unsigned>(static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) *
                                static_cast<float>(count - 1));
  }
  CProgressData::instance()->tipIndex = tip;
  engine::log("total = %d, orderNum = %d\n", count, static_cast<int>(tip));

  director.setAnimationInterval(1.0 / 60);
  CUMengManager::getInstance()->getFunc()->initUMeng();
  LogicTableMgr::getInstance()->load();
  CGameManager::getInst()->appRun();
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  // Marks an advertisement as due; the next return to the foreground decides whether it appears.
  setAdPending(true);
  engine::Director::getInstance().stopAnimation();
  DataCenter::setBool(kFlagPaused, true);
  CSoundManager::getInst()->pauseMusic();
  const long long clock = getCurTimeWithInt();
  if (GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance()) {
    schedule->setBackground(clock);
  }
  engine::log("applicationDidEnterBackground = %lld\n", clock);
}

// Works out the points earned while away and the time left to the next one. With period 300,
// countdown 100 and 700 away: 2 full periods, remainder 100, nothing left of the countdown, so a
// third point is earned and 300 remain. That matches points falling due at 100, 400 and 700.
AppDelegate::Regained AppDelegate::regain(int vitality, int countdown, long long offset,
                                          int period) {
  // Keeps the division and the remainder below from dividing by zero.
  if (period <= 0) period = 1;
  if (offset < 0) offset = 0;
  long long points = offset / period;
  long long left = countdown - offset % period;
  // The remainder ran past the next point: that point is earned and a new period begins.
  if (offset > 0 && left <= 0) {
    left += period;
    ++points;
  }
  long long sum = vitality + points;
  Regained result;
  // The sum is formed in long long and clamped before it is stored, so a very long absence cannot
  // overflow the points.
  result.vitality = GlobalSchedule::clampVitality(sum);
  result.countdown = static_cast<int>(left);
  return result;
}

void AppDelegate::applicationWillEnterForeground() {
  engine::Director::getInstance().startAnimation();
  DataCenter::setBool(kFlagPaused, false);
  EventCenter::post(kEventForeground);
  CSoundManager::getInst()->resumeMusic();

  // Only later returns pause the game; the first one belongs to the launch.
  if (notes().firstForeground) {
    notes().firstForeground = false;
  } else {
    CGameManager::getInst()->pauseBySystem();
  }
  Platform* platform = PlatformMgr::getInstance().getPlatform();
  platform->pause();

  if (notes().launched) {
    GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
    long long offset = 0;
    if (schedule) {
      // Nothing was away before the first background (the return that comes with the launch).
      if (schedule->getBackground() != 0) offset = getCurTimeWithInt() - schedule->getBackground();
      // A clock set back while the game was away counts as no time away.
      if (offset < 0) offset = 0;
      CRankChallengeData* challenge = CRankChallengeData::instance();
      Regained regained = regain(challenge->vitality, schedule->getCountdown(), offset,
                                 GlobalSchedule::vitalityPeriod());
      challenge->vitality = regained.vitality;
      schedule->setCountdown(regained.countdown);
      GlobalSchedule::refreshDt();
    }
    CLayerManager* layers = CLayerManager::getInst();
    // The order is a priority: only the first of these screens that exists is told.
    for (int id : {eLT_RankChallenge, eLT_MatchLobby, eLT_RewardOrder}) {
      if (CBaseUI* screen = layers->getLayer(id)) {
        screen->enterForeground();
        break;
      }
    }
    engine::log("applicationWillEnterForeground = %s, timeOffset = %lld\n", getCurTime().c_str(),
                offset);

    // Needs a stay in the background, no advertisement from the previous return and no sharing in
    // progress. The other branch clears the shown mark, so a later return can show one again.
    if (isAdPending() && !isAdShown() && !isSharing()) {
      setAdPending(false);
      setAdShown(true);
      showAdById(kForegroundAdvertisement);
    } else {
      setAdShown(false);
    }
    // Sharing holds back the advertisement for one return only.
    setSharing(false);
  }
}

AppDelegate& gameApplication() {
  static AppDelegate application;
  return application;
}

bool gameMain(const GameOptions& options) {
  setGameOptions(options);
  // Installed before the launch, which runs the game manager and with it the rest of the game.
  installNetworkLayer();
  return gameApplication().applicationDidFinishLaunching();
}

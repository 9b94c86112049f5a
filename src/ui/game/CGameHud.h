// The heads-up displays above the board: lives, the game clock, rows and score, the pause
// button and the transient effects. The board and the game views post what happens on the
// event bus; the display turns most of it into points of the running game record and shows
// them. CGameHud holds what both variants share; CUI02_01 serves missions, CUI02_04 the
// generated boards of matches, rank challenges and reward orders.
#pragma once

#include <array>

#include "app/CBaseUI.h"
#include "engine/core/Types.h"
#include "net/EventIds.h"

namespace engine {
class Node;
class Sprite;
class LabelAtlas;
class ProgressTimer;
}  // namespace engine
struct DataGamingInfo;
struct HeadImgStrenth;
struct tagItemGainInfo;

// The start countdown: "ready", then "go", then it removes itself and calls `done`.
class StartCountDownEffect : public engine::Node {
 public:
  static StartCountDownEffect* create(std::function<void()> done);
  bool init(std::function<void()> done);
  // Removes the picture early; `done` is not called.
  void stopEffect();

 private:
  std::function<void()> done_;
};

class CGameHud : public CBaseUI {
 public:
  // Child tags (tests and the game views find the pieces by them).
  enum eHudTag {
    kTagHeart = 10,  // 10, 11, 12
    kTagScore = 20,
    kTagClock = 21,
    kTagClockBar = 22,
    kTagClockIcon = 23,
    kTagScoreIcon = 24,
    kTagRows = 25,
    kTagTotalRows = 26,
    kTagMissionNumber = 27,
    kTagCountdown = 30,
    kTagTimeUp = 31,
    kTagRuleTip = 32,
    kTagStartEffect = 33,
    kTagPopUp = 34,
    kTagBonusLabel = 35,
    kTagFlight = 36,
    kTagMenu = 40,
    kTagMask = 41,
    kTagCloud = 42,
    kTagStrengthenIcon = 50,  // 50, 51, 52
    kTagPipe = 60,            // 60, 61, 62
    kTagOrderTarget = 70,
  };
  enum eHudMessage {
    kMsgGameStart = 1,
    kMsgTimeOver = 2,
    kMsgStrengthenUsed = 3,
    kMsgRevived = 501,
    kMsgStartPlay = 502,
    kMsgExtraReward = 503,
    kMsgItemUseReward = 504,
  };
  enum eItemKind { kItemHeart = 0, kItemTime = 1, kItemStar = 2, kItemWord = 3 };
  static constexpr int kPauseButtonTag = 1;
  static constexpr int kCountdownStart = 3;
  static constexpr int kPointsPerLife = 500;
  static constexpr int kPointsPerSecond = 10;
  static constexpr float kClockTick = 1;

  ~CGameHud() override;
  bool init() override;
  // Hiding destroys the display (at the next frame: it may be hiding from its own callback).
  void show(bool flag) override;
  void menuCallBack(engine::Ref* sender) override;
  void touchDown(engine::Vec2 point) override;
  void handleEvents(int eventId, void* data) override;
  void dispath(int type, void* data) override;

  void refreshTime();
  void updateTimer(float dt);
  void refreshScoreLabel();
  void scoreEffect(engine::Vec2 position, int points);
  void itemEffect(const tagItemGainInfo& item);
  void itemHeartEffectCB();
  void itemTimeEffectCB();
  void itemStarEffectCB();
  void lifeEffectCB();
  void lifeLostEffect(int lives);
  void showLostLifeTip(const char* picture);
  void hideLostLifeTip();
  void timeUpEffect();
  void stopTimeUpEffect();
  void lifeToScoreEffect();
  void timeScrollBackEffect();
  virtual void pause();

  // --- read back ---
  int getDisplayedScore() const { return displayedScore_; }
  int getCountdownCounter() const { return countdownCounter_; }
  bool isTipShown() const { return tipShown_; }
  bool isClockTicking() const;

 protected:
  // Which pause dialog, event set and wording the variant has.
  virtual int layerId() const = 0;
  virtual int pauseLayerId() const = 0;
  virtual bool isMatch() const = 0;
  // The clock has stopped for good (mission ended).
  virtual bool clockStopped() const { return false; }
  // When the last-seconds countdown may start (it is not running).
  virtual bool mayStartCountdown() const { return true; }
  // The seconds a time item adds on top of the configured amount, and what its arrival resets.
  virtual void onTimeItem() {}
  virtual int starItemPoints() const;
  virtual void onStarItem(int points) {}
  virtual void onLineMines(int mines, int points) {}
  // The end bonus has been shown to its end.
  virtual void endBonusShown() = 0;
  virtual void onScrolled(int rowsRemoved) {}

  void buildCommon();
  void startClock();
  void stopClock();
  // The points of the end bonus are added at once; the display then catches up.
  void endBonus();
  // Touch is taken when the start countdown ends (and when a tip goes).
  void playStartCountdown(std::function<void()> done);
  void pulse(engine::Node* node, float scale, float upSeconds, float downSeconds);
  // Flies a copy of `picture` from `from` to `to`; `arrived` runs at the end.
  void fly(const std::string& picture, engine::Vec2 from, engine::Vec2 to,
           std::function<void()> arrived);
  void startCloud();
  void giveInputToGame(bool give);
  static DataGamingInfo* info();
  static const HeadImgStrenth& head();

  std::array<engine::Sprite*, 3> hearts_{};
  engine::LabelAtlas* scoreLabel_ = nullptr;
  engine::LabelAtlas* clockLabel_ = nullptr;
  engine::LabelAtlas* rowsLabel_ = nullptr;
  engine::ProgressTimer* clockBar_ = nullptr;
  engine::Sprite* clockIcon_ = nullptr;
  engine::Sprite* scoreIcon_ = nullptr;
  engine::LabelAtlas* countdownLabel_ = nullptr;  // present while the countdown runs
  int countdownCounter_ = kCountdownStart;
  int displayedScore_ = 0;
  bool tipShown_ = false;
  bool ended_ = false;  // the end bonus has begun: no second one
  bool closing_ = false;
  int heartsToScore_ = 0;
};

// The mission display (layer 26).
class CUI02_01 : public CGameHud {
 public:
  static CUI02_01* create() { return engine::createObject<CUI02_01>(); }
  bool init() override;
  void handleEvents(int eventId, void* data) override;
  void dispath(int type, void* data) override;
  void gameStart();

  bool isPassed() const { return passed_; }
  bool isFailed() const { return failed_; }

 protected:
  int layerId() const override;
  int pauseLayerId() const override;
  bool isMatch() const override { return false; }
  bool clockStopped() const override { return passed_ || failed_; }
  bool mayStartCountdown() const override { return countdownCounter_ == kCountdownStart; }
  void onTimeItem() override { countdownCounter_ = kCountdownStart; }
  void endBonusShown() override;
  void onScrolled(int rowsRemoved) override {}

 private:
  int missionIndex_ = 0;
  int thirdStar_ = 0;
  bool passed_ = false;
  bool failed_ = false;
};

// The match display (layer 29).
class CUI02_04 : public CGameHud {
 public:
  static CUI02_04* create() { return engine::createObject<CUI02_04>(); }
  bool init() override;
  void handleEvents(int eventId, void* data) override;
  void dispath(int type, void* data) override;
  void pause() override;
  void gameOver();
  void activeStrengthenIcon(int itemId);
  void startCountDownCallFunc();

 protected:
  int layerId() const override;
  int pauseLayerId() const override;
  bool isMatch() const override { return true; }
  int starItemPoints() const override;
  void onStarItem(int points) override;
  void onLineMines(int mines, int points) override;
  void endBonusShown() override;
  void onScrolled(int rowsRemoved) override;

 private:
  void playIntro();
  void playPipe(int slot);
  void playHearts(int heart);
  std::array<engine::Sprite*, 3> strengthenIcons_{};
  // Rows already paid by the two row bonuses: a scroll may jump several multiples at once.
  int rowBonusPaidUpTo_ = 0;
  int lifeBonusPaidUpTo_ = 0;
};

// The heads-up displays (see CGameHud.h): what both share first, then the mission display and
// the match display.
#include "ui/game/CGameHud.h"
#include "net/EventIds.h"

#include <algorithm>
#include <cstdlib>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CNodeView.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMatchGameRecover.h"
#include "Game/DataMissionLockInfo.h"
#include "Game/DataStrengthen.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/Platform.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/ui/Animation.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFrame.h"
#include "net/AccountRecords.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "net/MatchRecords.h"
#include "tables/LogicTableMgr.h"
#include "ui/game/GameUiHelpers.h"

namespace {

constexpr engine::Vec2 kCentre{320, 480};
constexpr engine::Vec2 kPopUpAt{320, 630};
constexpr engine::Vec2 kClockAt{96, 812};
constexpr engine::Vec2 kClockIconAt{40, 812};
constexpr engine::Vec2 kScoreAt{450, 900};
constexpr engine::Vec2 kScoreIconAt{380, 900};
constexpr engine::Vec2 kRowsAt{300, 812};
constexpr float kHeartX = 60;
constexpr float kHeartY = 900;
// The three hearts stand at x 60, 130 and 200.
constexpr float kHeartStep = 70;
constexpr const char* kDigitsClock = "digit_05.png";
constexpr const char* kDigitsScore = "digit_02.png";
constexpr const char* kDigitsPopUp = "digit_03.png";
constexpr const char* kDigitsCountdown = "digit_04.png";
constexpr const char* kLifeFull = "ui02_04_life_01.png";
constexpr const char* kLifeEmpty = "ui02_04_life_03.png";

engine::LabelAtlas* digits(const std::string& text, const char* atlas) {
  auto* label = engine::LabelAtlas::create(text, atlas, 47, 58, '0');
  if (label) {
    label->setAnchorPoint({0.5f, 0.5f});
    // This compares pointers, not text, so callers have to pass the kDigitsClock constant itself;
    // another string with the same name could miss the scaling.
    if (atlas == kDigitsClock) label->setScale(0.6f);
  }
  return label;
}

}  // namespace

// --- the start countdown ----------------------------------------------------------------------

StartCountDownEffect* StartCountDownEffect::create(std::function<void()> done) {
  auto* effect = new StartCountDownEffect();
  if (effect->init(std::move(done))) {
    effect->autorelease();
    return effect;
  }
  // autorelease() has not been called on this path, so the object is deleted directly.
  delete effect;
  return nullptr;
}

bool StartCountDownEffect::init(std::function<void()> done) {
  if (!engine::Node::init()) return false;
  done_ = std::move(done);
  setPosition(kCentre);
  engine::Sprite* picture = engine::Sprite::create("ui02_04_ready.png");
  addChild(picture, 0, 1);
  CSoundManager::getInst()->playSound(CSoundManager::eST_Ready);
  // "Ready" grows for 1 s, then the same sprite becomes "go" and grows for 0.5 s, so the callback
  // comes about 1.5 s after the start. The scale is set back to 1 in between, otherwise the second
  // picture would start at 1.3 and not grow.
  picture->runAction(engine::Sequence::create(
      engine::ScaleTo::create(1, 1.3f), engine::CallFunc::create([this, picture] {
        picture->setTexture("ui02_04_go.png");
        picture->setScale(1);
        CSoundManager::getInst()->playSound(CSoundManager::eST_Go);
        picture->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.5f, 1.3f), engine::CallFunc::create([this] {
              std::function<void()> finished = std::move(done_);
              // Removing the node may drop its last reference while its own callback is still
              // running, so a reference is held to the end. The callback was moved into a local
              // first and is called after the node has left the display.
              engine::RefPtr<StartCountDownEffect> keep(this);
              removeFromParent();
              if (finished) finished();
            })));
      })));
  return true;
}

void StartCountDownEffect::stopEffect() {
  // The callback is dropped before the removal, so a stopped countdown does not start the game.
  done_ = nullptr;
  removeFromParent();
}

// --- shared pieces ------------------------------------------------------------------------------

CGameHud::~CGameHud() = default;

DataGamingInfo* CGameHud::info() { return CGameDataManager::getInst()->getDataGamingInfo(); }

const HeadImgStrenth& CGameHud::head() {
  static HeadImgStrenth row;
  // The row is read again on each call into one static object. All returned references share it,
  // so a value that must survive a change of the head picture has to be copied.
  row = LogicTableMgr::getInstance()->getHeadImgStrenthRow(CAccountData::instance()->picId);
  return row;
}

bool CGameHud::init() {
  if (!CBaseUI::init()) return false;
  // The pieces are built before the subscriptions, because the event handlers use the labels and
  // hearts without checking them.
  buildCommon();
  for (int event : {kEventItemGained, kEventSystemPause, kEventLineMines, kEventPropTouched,
                    kEventLifeLost, kEventFirstStepMine, kEventFirstWrongSign, kEventScrolled}) {
    EventCenter::subscribe(event, this);
  }
  return true;
}

void CGameHud::buildCommon() {
  for (int i = 0; i < 3; ++i) {
    hearts_[i] = engine::Sprite::create(kLifeFull);
    hearts_[i]->setPosition(kHeartX + i * kHeartStep, kHeartY);
    addChild(hearts_[i], 2, kTagHeart + i);
  }
  scoreIcon_ = engine::Sprite::create("ui02_04_score_icon.png");
  scoreIcon_->setPosition(kScoreIconAt);
  addChild(scoreIcon_, 2, kTagScoreIcon);
  // The score shown is kept apart from the score in the record. Events add to the record at once,
  // and the effects bring this copy up to it.
  displayedScore_ = info()->score;
  scoreLabel_ = digits(std::to_string(displayedScore_), kDigitsScore);
  scoreLabel_->setPosition(kScoreAt);
  addChild(scoreLabel_, 2, kTagScore);

  clockIcon_ = engine::Sprite::create("ui02_04_clock_icon.png");
  clockIcon_->setPosition(kClockIconAt);
  addChild(clockIcon_, 2, kTagClockIcon);
  clockLabel_ = digits("000", kDigitsClock);
  clockLabel_->setPosition(kClockAt);
  addChild(clockLabel_, 2, kTagClock);
  clockBar_ = engine::ProgressTimer::create(engine::Sprite::create("ui02_04_time_bar.png"));
  clockBar_->setType(engine::ProgressTimer::Type::Bar);
  // With the midpoint on the left edge and change along x only, the bar shortens from the right as
  // the time runs out.
  clockBar_->setMidpoint({0, 0.5f});
  clockBar_->setBarChangeRate({1, 0});
  clockBar_->setPosition(320, 860);
  addChild(clockBar_, 1, kTagClockBar);
  rowsLabel_ = digits("0", kDigitsClock);
  rowsLabel_->setPosition(kRowsAt);
  addChild(rowsLabel_, 2, kTagRows);

  engine::MenuItem* pauseItem = menuItemImage("ui02_04_btn_pause.png", "ui02_04_btn_pause_2.png",
                                              590, 900, kPauseButtonTag, false);
  engine::Menu* menu = engine::Menu::create({pauseItem});
  menu->setPosition(0, 0);
  addChild(menu, 3, kTagMenu);
  setMainMenu(menu);
  // The clock label was made with a placeholder; this call and the next bring the time and the
  // hearts in line with the record.
  refreshTime();
  lifeEffectCB();
  startCloud();
}

void CGameHud::show(bool flag) {
  CBaseUI::show(flag);
  if (flag || closing_ || getParent() == nullptr) return;
  // The layer manager and callbacks up the stack may still hold the display this frame.
  closing_ = true;
  // The clock stops now and not with the removal, so no tick in between can still report that the
  // time is over. closing_ makes a second hide harmless.
  stopClock();
  removeAtNextFrame(this);
}

void CGameHud::giveInputToGame(bool give) {
  CLayerManager* layers = CLayerManager::getInst();
  if (give) {
    // The display and the game view gain or lose input together, so the board cannot be played
    // while the pause button is dead.
    onControll();
    layers->onControll(eLT_GameView);
  } else {
    lostControll();
    layers->lostControll(eLT_GameView);
  }
}

void CGameHud::menuCallBack(engine::Ref* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (item == nullptr || !isControllable()) return;
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  if (item->getTag() == kPauseButtonTag) pause();
}

void CGameHud::touchDown(engine::Vec2 point) {
  // Touches on the display itself matter only while a rule tip is up; any touch then closes it.
  if (tipShown_) hideLostLifeTip();
}

// --- the clock ----------------------------------------------------------------------------------

void CGameHud::startClock() {
  // The key "clock" ties this to stopClock() and isClockTicking(), so all three must use the same
  // one.
  schedule([this](float dt) { updateTimer(dt); }, "clock", kClockTick);
}

void CGameHud::stopClock() { unschedule("clock"); }

bool CGameHud::isClockTicking() const { return isScheduled("clock"); }

void CGameHud::refreshTime() {
  const DataGamingInfo* game = info();
  // At least 1, so a record without a total does not divide by zero. With 45 of 60 seconds left
  // the bar stands at 75 percent. A time item can lift the time above the total: the bar then
  // stays at 100 while the label shows the real seconds.
  const int total = std::max(1, game->totalTime);
  clockBar_->setPercentage(std::clamp(game->timeLeft * 100.0f / total, 0.0f, 100.0f));
  clockLabel_->setString(strFormat("%03d", std::max(0, game->timeLeft)));
}

void CGameHud::updateTimer(float dt) {
  DataGamingInfo* game = info();
  // The clock stays scheduled and the ticks are skipped, so play goes on without a restart once
  // the marks are cleared or the tip is hidden.
  if (game->isInterrupted || DataCenter::getBool(kFlagPaused) || tipShown_ || clockStopped()) {
    return;
  }
  if (game->timeLeft > 0) {
    // The countdown starts on the tick that finds 4 seconds or fewer, before that tick is taken
    // off. The label pointer tells that one is already running, so it does not start twice.
    if (game->timeLeft <= 4 && countdownLabel_ == nullptr && mayStartCountdown()) timeUpEffect();
    // A tick takes whole seconds and at least one. A dt of 0.9995 counts as 1 thanks to the small
    // addition, and a late tick of 2.3 takes 2.
    game->timeLeft = std::max(0, game->timeLeft - std::max(1, static_cast<int>(dt + 0.001f)));
    refreshTime();
  }
  // This stands outside the block above, so a game whose time is already zero ends as well. The
  // clock is stopped before the message, which is therefore sent once until something starts the
  // clock again.
  if (game->timeLeft <= 0) {
    stopClock();
    CLayerManager::getInst()->dispath(eLT_GameView, kMsgTimeOver, nullptr);
  }
}

void CGameHud::timeUpEffect() {
  if (countdownLabel_ == nullptr) {
    countdownLabel_ = digits(std::to_string(countdownCounter_), kDigitsCountdown);
    countdownLabel_->setPosition(kCentre);
    addChild(countdownLabel_, 5, kTagCountdown);
  }
  // One label serves all the numbers. Each call shows one number, lowers the counter and runs an
  // action that ends by calling this method again, until the counter reaches zero.
  engine::LabelAtlas* label = countdownLabel_;
  if (countdownCounter_ <= 0) {
    label->removeFromParent();
    // The pointer must be cleared with the removal, since updateTimer() and stopTimeUpEffect()
    // take it as the sign of a running countdown.
    countdownLabel_ = nullptr;
    // The time-up picture is left out when the game has finished or the board has been passed
    // while the numbers were still running.
    if (!info()->isFinished && !CNodeData::getInst()->checkPassOver()) {
      engine::Sprite* timeUp = engine::Sprite::create("ui02_04_timeup.png");
      timeUp->setPosition(kCentre);
      addChild(timeUp, 5, kTagTimeUp);
      timeUp->runAction(
          engine::Sequence::create(engine::ScaleTo::create(1, 1.3f), engine::RemoveSelf::create()));
    }
    return;
  }
  label->setTag(kTagCountdown);
  label->setString(std::to_string(countdownCounter_));
  label->setVisible(true);
  label->setScale(0.75f);
  label->setPosition(kCentre);
  --countdownCounter_;
  // With the two scalings of 0.15 s, a number lasts 1 s in a match and 0.95 s in a mission.
  const float moveSeconds = isMatch() ? 0.7f : 0.65f;
  const engine::Vec2 beside{clockLabel_->getPositionX() + 27, clockLabel_->getPositionY()};
  label->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 0.9f),
                                            engine::ScaleTo::create(0.15f, 0.75f),
                                            engine::MoveTo::create(moveSeconds, beside),
                                            engine::CallFunc::create([this] { timeUpEffect(); })));
}

void CGameHud::stopTimeUpEffect() {
  if (countdownLabel_ == nullptr) return;
  // The counter is not reset here. A countdown that should begin again from the top needs it set
  // back, as CUI02_01 does on a revival.
  countdownLabel_->stopAllActions();
  countdownLabel_->removeFromParent();
  countdownLabel_ = nullptr;
}

// --- hearts and score ---------------------------------------------------------------------------

void CGameHud::lifeEffectCB() {
  const int lives = info()->lives;
  for (int i = 0; i < 3; ++i) {
    // Running heart animations are stopped and the scale restored first, so the redraw is right at
    // any moment. With two lives, hearts 0 and 1 are full and heart 2 is empty.
    hearts_[i]->stopAllActions();
    hearts_[i]->setScale(1);
    hearts_[i]->setTexture(i < lives ? kLifeFull : kLifeEmpty);
  }
}

void CGameHud::lifeLostEffect(int lives) {
  // The argument is the number of lives after the loss, which is also the index of the heart just
  // lost: 2 left means heart 2. A number without such a heart only redraws the row.
  if (lives < 0 || lives > 2) {
    lifeEffectCB();
    return;
  }
  engine::Sprite* heart = hearts_[lives];
  heart->stopAllActions();
  // The heart's empty picture is not set by the animation but by lifeEffectCB() after the last
  // frame.
  heart->runAction(
      engine::Sequence::create(frameAnimation("ui02_04_object03_00%02d.png", 1, 9, 1.0f / 16),
                               engine::CallFunc::create([this] { lifeEffectCB(); })));
}

void CGameHud::refreshScoreLabel() { scoreLabel_->setString(std::to_string(displayedScore_)); }

void CGameHud::scoreEffect(engine::Vec2 position, int points) {
  // This changes only the score on show; callers add the points to the record themselves. Zero
  // points leave no pop-up, so callers need not test for them.
  if (points == 0) return;
  displayedScore_ += points;
  refreshScoreLabel();
  // The colon comes right after 9 in ASCII, so it draws the eleventh cell of the digit picture, in
  // front of the number.
  engine::LabelAtlas* label = digits(strFormat(":%d", points), kDigitsPopUp);
  label->setPosition(position);
  // The label starts transparent for the fade-in, then rises by 110 and removes itself after 1 s
  // in all.
  label->setOpacity(0);
  addChild(label, 6, kTagPopUp);
  label->runAction(
      engine::Sequence::create(engine::FadeIn::create(0.2f), engine::MoveBy::create(0.6f, {0, 110}),
                               engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
}

void CGameHud::pulse(engine::Node* node, float scale, float upSeconds, float downSeconds) {
  // The node is assumed to have a normal scale of 1. Stopping the old actions and resetting the
  // scale lets pulses follow one another quickly without leaving the node enlarged. All other
  // actions of the node stop too.
  const float base = 1;
  node->stopAllActions();
  node->setScale(base);
  node->runAction(engine::Sequence::create(engine::ScaleTo::create(upSeconds, scale),
                                           engine::ScaleTo::create(downSeconds, base)));
}

// --- items
// ----------------------------------------------------------------------------------------

void CGameHud::fly(const std::string& picture, engine::Vec2 from, engine::Vec2 to,
                   std::function<void()> arrived) {
  engine::Sprite* flight = getSprite(picture, "style01.plist");
  // A picture that the sheet does not hold is loaded as a file of its own.
  if (flight == nullptr) flight = engine::Sprite::create(picture);
  flight->setPosition(from);
  addChild(flight, 6, kTagFlight);
  // The gain is booked by the callback on arrival, 0.6 s after the event, so the record changes
  // when the picture reaches its target.
  flight->runAction(engine::Sequence::create(
      engine::EaseIn::create(engine::MoveTo::create(0.6f, to), 2),
      engine::CallFunc::create(std::move(arrived)), engine::RemoveSelf::create()));
}

void CGameHud::itemEffect(const tagItemGainInfo& item) {
  switch (item.itemType) {
    case kItemHeart: {
      // The next heart to fill has the index of the current lives: with one life the item flies to
      // heart 1. With three lives it goes to the last heart.
      const int slot = std::clamp(info()->lives, 0, 2);
      fly("style01_item_01.png", item.position, hearts_[slot]->getPosition(),
          [this] { itemHeartEffectCB(); });
      break;
    }
    case kItemTime:
      fly("style01_item_02.png", item.position, clockIcon_->getPosition(),
          [this] { itemTimeEffectCB(); });
      break;
    case kItemStar:
      fly("style01_item_03.png", item.position, scoreLabel_->getPosition(),
          [this] { itemStarEffectCB(); });
      break;
    case kItemWord: {
      CLayerManager* layers = CLayerManager::getInst();
      // The overlay has to be up before message 12 is sent to it. The copy is needed because the
      // message takes a pointer that is not const; it lives until the end of this block.
      layers->showUI(eLT_WordOverlay, true, 20);
      tagItemGainInfo copy = item;
      layers->dispath(eLT_WordOverlay, 12, &copy);
      break;
    }
    default:
      break;
  }
}

void CGameHud::itemHeartEffectCB() {
  DataGamingInfo* game = info();
  // A heart picked up with three lives is used up without effect.
  game->lives = std::min(3, game->lives + 1);
  lifeEffectCB();
}

void CGameHud::itemTimeEffectCB() {
  pulse(clockIcon_, 1.6f, 0.3f, 0.1f);
  DataGamingInfo* game = info();
  const float added =
      CGameDataManager::getInst()->getDataStrengthen()->getValue(eAT_TimeItemSeconds);
  // The sum is cut to whole seconds before the head's bonus is added: 10 seconds left and a value
  // of 5.5 give 15 plus the bonus. The total is not raised.
  game->timeLeft = static_cast<int>(game->timeLeft + added) + head().GetWatchTimeAdd;
  refreshTime();
  // The countdown belongs to the last 4 seconds, so with 6 or more it is withdrawn. With less the
  // numbers run on.
  if (game->timeLeft >= 6) {
    stopTimeUpEffect();
    onTimeItem();
  }
}

int CGameHud::starItemPoints() const {
  return static_cast<int>(
      CGameDataManager::getInst()->getDataStrengthen()->getValue(eAT_StarItemScore));
}

void CGameHud::itemStarEffectCB() {
  pulse(scoreIcon_, isMatch() ? 1.6f : 1.2f, 0.3f, 0.1f);
  const int points = starItemPoints();
  // The record is raised first, then the hook lets the match keep its separate tally, and
  // scoreEffect() brings the score on show up to date.
  info()->score += points;
  onStarItem(points);
  scoreEffect(kPopUpAt, points);
}

// --- rule tips
// ------------------------------------------------------------------------------------

void CGameHud::showLostLifeTip(const char* picture) {
  CLayerManager::getInst()->lostControll(eLT_GameView);
  onControll();  // the next touch anywhere hides the tip
  // While this mark is set updateTimer() does not count, so reading the tip costs no time. The
  // countdown numbers run as actions and ignore the mark, so they are stopped separately.
  tipShown_ = true;
  stopTimeUpEffect();
  engine::Sprite* tip = engine::Sprite::create(picture);
  tip->setPosition(kCentre);
  addChild(tip, 8, kTagRuleTip);
}

void CGameHud::hideLostLifeTip() {
  removeChildByTag(kTagRuleTip);
  // Clearing the mark lets the clock count again; the board gets back the input that
  // showLostLifeTip() took from it.
  tipShown_ = false;
  CLayerManager::getInst()->onControll(eLT_GameView);
}

// --- events -----------------------------------------------------------------------------------

void CGameHud::handleEvents(int eventId, void* data) {
  DataGamingInfo* game = info();
  DataStrengthen* strengthen = CGameDataManager::getInst()->getDataStrengthen();
  switch (eventId) {
    case kEventScrolled:
      if (data == nullptr) break;
      // The record is updated before the hook runs, and the number passed is the total of rows
      // removed so far, not the rows of this scroll.
      game->rowsRemoved = *static_cast<int*>(data);
      rowsLabel_->setString(std::to_string(game->rowsRemoved));
      onScrolled(game->rowsRemoved);
      break;
    case kEventFirstStepMine:
    case kEventFirstWrongSign: {
      // Each tip once per display: the subscription goes with the first.
      EventCenter::unsubscribe(eventId, this);
      const DataMissionLockInfo* progress = CGameDataManager::getInst()->getDataMissionLockInfo();
      const int seen = eventId == kEventFirstStepMine
                           ? progress->info[DataMissionLockInfo::kFirstStepMine]
                           : progress->info[DataMissionLockInfo::kFirstWrongSign];
      // A nonzero entry in the player's progress means no tip, and the game goes on without a
      // stop.
      if (seen == 0) {
        showLostLifeTip(eventId == kEventFirstStepMine ? "tipStepMine.png" : "tipWrongSign.png");
      }
      break;
    }
    case kEventItemGained:
      if (data != nullptr) itemEffect(*static_cast<tagItemGainInfo*>(data));
      break;
    case kEventSystemPause:
      // The system can ask for a pause while one is already open; isInterrupted keeps a second
      // dialog from being shown.
      if (!game->isFinished && !game->isInterrupted) pause();
      break;
    case kEventLineMines: {
      if (data == nullptr) break;
      const auto* batch = static_cast<tagLineMinesInfo*>(data);
      // More lines in one batch multiply the points, up to four times. The points of the mines are
      // cut to a whole number before that: a value of 2.5 with 3 mines and 2 lines gives 2 × 7 =
      // 14, not 15.
      const int multiplier = std::clamp(batch->lines, 1, 4);
      const int points =
          multiplier * static_cast<int>(strengthen->getValue(eAT_MineRowScore) * batch->mines);
      game->score += points;
      onLineMines(batch->mines, points);
      scoreEffect(kPopUpAt, points);
      break;
    }
    case kEventPropTouched: {
      if (data == nullptr) break;
      const auto* cell = static_cast<tagNodeData*>(data);
      // The first prop type has index 0 in the head's table. A type outside the table earns 0
      // points, which scoreEffect() passes over without a pop-up.
      const int kind = cell->propType - eNPT_Prop01;
      const HeadImgPropStrenth row =
          LogicTableMgr::getInstance()->getHeadProrAdditionRow(CAccountData::instance()->picId);
      const int points =
          kind >= 0 && kind < static_cast<int>(row.props.size()) ? row.props[kind] : 0;
      game->score += points;
      scoreEffect(kPopUpAt, points);
      break;
    }
    case kEventLifeLost:
      lifeLostEffect(game->lives);
      break;
    default:
      break;
  }
}

void CGameHud::dispath(int type, void* data) {
  if (type == kMsgRevived) lifeEffectCB();
}

void CGameHud::pause() {
  DataGamingInfo* game = info();
  // This mark stops the clock and blocks a second system pause. resumeFromPause() takes back this
  // mark, the flag below and the input.
  game->isInterrupted = true;
  // The board's timed props (invincibility, fast removal) wait on this flag.
  DataCenter::setBool(kFlagPaused, true);
  giveInputToGame(false);
  // The countdown numbers run as actions, which the two marks do not hold back, so they are taken
  // down.
  stopTimeUpEffect();
  CLayerManager::getInst()->showUI(pauseLayerId(), true, 50);
  if (Platform* platform = PlatformMgr::getInstance().getPlatform()) platform->pause();
}

// --- the end bonus ----------------------------------------------------------------------------

void CGameHud::endBonus() {
  // The bonus is paid once, even if the end is reported again.
  if (ended_) return;
  ended_ = true;
  stopClock();
  stopTimeUpEffect();
  DataGamingInfo* game = info();
  const int lives = std::clamp(game->lives, 0, 3);
  const int seconds = std::max(0, game->timeLeft);
  // The record gets the whole bonus at once: two lives and 30 seconds give 2 × kPointsPerLife + 30
  // × kPointsPerSecond. The animations that follow only move the score on show by the same
  // amounts. They run hearts, then seconds, then endBonusShown().
  game->score += lives * kPointsPerLife + seconds * kPointsPerSecond;
  // The match also keeps the two parts of the bonus apart, in addition to the sum.
  if (isMatch()) {
    game->lifeBonus += lives * kPointsPerLife;
    game->timeBonus += seconds * kPointsPerSecond;
  }
  heartsToScore_ = lives;
  lifeToScoreEffect();
}

void CGameHud::lifeToScoreEffect() {
  const int lives = heartsToScore_;
  // Without hearts there is no last label to start the next step, so it is started here.
  if (lives == 0) {
    timeScrollBackEffect();
    return;
  }
  for (int k = 0; k < lives; ++k) {
    // The hearts go from right to left: with three lives, hearts 2, 1 and 0 start after 0, 0.4 and
    // 0.8 s.
    engine::Sprite* heart = hearts_[lives - 1 - k];
    const bool last = k == lives - 1;
    heart->runAction(engine::Sequence::create(engine::DelayTime::create(k * 0.4f),
                                              engine::ScaleTo::create(0.1f, 1.7f),
                                              engine::ScaleTo::create(0.1f, 1)));
    // The text is fixed, while the score on show grows by kPointsPerLife, so the two have to be
    // changed together.
    engine::LabelAtlas* label = digits("500", kDigitsPopUp);
    label->setPosition(heart->getPosition().x, heart->getPosition().y + 20);
    // All the labels are created at once; each stays hidden until its own delay has passed.
    label->setVisible(false);
    addChild(label, 6, kTagBonusLabel);
    label->runAction(
        engine::Sequence::create(engine::DelayTime::create(k * 0.4f), engine::Show::create(),
                                 engine::MoveTo::create(0.4f, scoreLabel_->getPosition()),
                                 engine::CallFunc::create([this, last] {
                                   displayedScore_ += kPointsPerLife;
                                   refreshScoreLabel();
                                   // The seconds start to run only when the last label has
                                   // arrived, so that step begins once.
                                   if (last) timeScrollBackEffect();
                                 }),
                                 engine::RemoveSelf::create()));
  }
}

void CGameHud::timeScrollBackEffect() {
  DataGamingInfo* game = info();
  // The record keeps its seconds (the result screen reports them); the clock shows them go.
  auto shown = std::make_shared<int>(std::max(0, game->timeLeft));
  auto step = [this, shown](float) {
    // The end is handled on the tick after the last second, when the clock already shows 000. The
    // schedule is removed before endBonusShown(), so the hook runs once.
    if (*shown <= 0) {
      unschedule("scrollBack");
      clockLabel_->setString("000");
      clockBar_->setPercentage(0);
      endBonusShown();
      return;
    }
    --*shown;
    displayedScore_ += kPointsPerSecond;
    refreshScoreLabel();
    clockLabel_->setString(strFormat("%03d", *shown));
  };
  // With no time left the step is called directly: it sets the clock to zero and goes straight to
  // the end.
  if (*shown == 0) {
    step(0);
    return;
  }
  schedule(step, "scrollBack", 0.01f);
}

// --- decoration
// -----------------------------------------------------------------------------------

void CGameHud::startCloud() {
  const char* picture = lrand48() % 2 == 0 ? "ui02_04_cloud_01.png" : "ui02_04_cloud_02.png";
  engine::Sprite* cloud = engine::Sprite::create(picture);
  // The height lies 770 to 869 above the bottom plus the height of the picture.
  const float y = 770 + static_cast<float>(lrand48() % 100) + cloud->getContentSize().height;
  cloud->setPosition(940, y);
  addChild(cloud, 0, kTagCloud);
  // The wait is 5 to 10 s. With the 15 s of flight, a new cloud appears every 20 to 25 s, started
  // by the old one just before it removes itself.
  const float wait = 5 + static_cast<float>(lrand48() % 6);
  cloud->runAction(engine::Sequence::create(
      engine::MoveTo::create(15, {0, y}), engine::DelayTime::create(wait),
      engine::CallFunc::create([this] { startCloud(); }), engine::RemoveSelf::create()));
}

void CGameHud::playStartCountdown(std::function<void()> done) {
  // A countdown still running is removed first, so two of them cannot both start the game.
  removeChildByTag(kTagStartEffect);
  addChild(StartCountDownEffect::create(std::move(done)), 9, kTagStartEffect);
}

// --- the mission display
// --------------------------------------------------------------------------

int CUI02_01::layerId() const { return eLT_MissionHud; }
int CUI02_01::pauseLayerId() const { return eLT_MissionPause; }

bool CUI02_01::init() {
  if (!CGameHud::init()) return false;
  for (int event : {kEventBoardBuilt, kEventMissionFailed, kEventMissionPassed}) {
    EventCenter::subscribe(event, this);
  }
  CGameDataManager* data = CGameDataManager::getInst();
  // The index counts from zero; the number on the display is one higher, so index 0 is shown as 1.
  missionIndex_ = data->getDataGameStartInfo()->missionIndex;
  thirdStar_ = data->getDataMissionLockInfo()->getThirdStarJuge(missionIndex_);
  auto* number = digits(std::to_string(missionIndex_ + 1), kDigitsClock);
  number->setPosition(500, 812);
  addChild(number, 2, kTagMissionNumber);
  auto* total = digits(std::to_string(CNodeData::getInst()->blockRows), kDigitsClock);
  total->setPosition(kRowsAt.x + 80, kRowsAt.y);
  addChild(total, 2, kTagTotalRows);
  // The view's message 1 starts the game; until then neither the display nor the board plays.
  lostControll();
  return true;
}

void CUI02_01::gameStart() {
  DataGamingInfo* game = info();
  // The head's extra seconds go into the time and the total alike, so the bar stays full at the
  // start: 60 of 60 with 5 extra is 65 of 65. The addition is made on each call, so message 1
  // should arrive once per game.
  game->timeLeft += head().TimeAdd;
  game->totalTime += head().TimeAdd;
  refreshTime();
  playStartCountdown([this] {
    // The clock, the board and the display's own input all begin here, when the countdown is over;
    // none of them runs during it.
    startClock();
    CLayerManager::getInst()->dispath(eLT_GameView, kMsgStartPlay, nullptr);
    onControll();
  });
}

void CUI02_01::handleEvents(int eventId, void* data) {
  switch (eventId) {
    case kEventBoardBuilt:
      // The label made in init() shows the row count known then; once the board is built it is
      // read again.
      if (auto* total = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kTagTotalRows))) {
        total->setString(std::to_string(CNodeData::getInst()->blockRows));
      }
      break;
    case kEventMissionFailed:
      if (passed_) break;  // the first outcome holds
      // From here on a pass reported later is ignored, so a failed mission pays no end bonus.
      failed_ = true;
      stopClock();
      stopTimeUpEffect();
      break;
    case kEventMissionPassed:
      if (failed_ || passed_) break;
      passed_ = true;
      // The input goes first, so the pause button cannot interrupt the bonus animations.
      lostControll();
      endBonus();
      break;
    default:
      CGameHud::handleEvents(eventId, data);
      break;
  }
}

void CUI02_01::dispath(int type, void* data) {
  switch (type) {
    case kMsgGameStart:
      gameStart();
      break;
    case kMsgRevived:
      lifeEffectCB();
      // The counter has to be set back, because the earlier countdown left it where it ended and
      // the next one would go on from there.
      countdownCounter_ = kCountdownStart;
      refreshTime();
      // updateTimer() unscheduled the clock when the time ran out, so a revival has to start it
      // again.
      if (!clockStopped()) startClock();
      break;
    default:
      CGameHud::dispath(type, data);
      break;
  }
}

void CUI02_01::endBonusShown() {
  // The result screen replaces the display.
  CLayerManager* layers = CLayerManager::getInst();
  // Hiding the display only marks it and removes it at the next frame, so the call that follows is
  // still made from a live object.
  layers->showUI(eLT_MissionHud, false);
  layers->showUI(eLT_MissionResult, true, 10);
}

// --- the match display
// ----------------------------------------------------------------------------

int CUI02_04::layerId() const { return eLT_MatchHud; }
int CUI02_04::pauseLayerId() const { return eLT_MatchPause; }

bool CUI02_04::init() {
  if (!CGameHud::init()) return false;
  // The list needs one common type, so the event constants are turned into int.
  for (int event : {int{kEventMatchOver}, int{kEventMineCleared}, kEventItemCounted}) {
    EventCenter::subscribe(event, this);
  }
  auto* mask = engine::Sprite::create("ui_mask.png");
  mask->setPosition(kCentre);
  mask->setScale(40);
  mask->setOpacity(128);
  // The mask lies above the hearts, the clock and the icons but below the start countdown at 9. It
  // goes when the countdown ends.
  addChild(mask, 7, kTagMask);
  DataStrengthen* strengthen = CGameDataManager::getInst()->getDataStrengthen();
  for (int slot = 0; slot < 3; ++slot) {
    const int id = strengthen->getStrengthenId(slot);
    // Numbers 1 to 12 have a picture; an empty slot or any other number gets the empty one.
    const std::string picture =
        id > 0 && id <= 12 ? strFormat("strengthen_%02d.png", id) : "strengthen_empty.png";
    strengthenIcons_[slot] = engine::Sprite::create(picture);
    strengthenIcons_[slot]->setPosition(420 + slot * 70, 760);
    strengthenIcons_[slot]->setScale(0.4f);
    // playPipe() reveals the icons one after the other.
    strengthenIcons_[slot]->setVisible(false);
    addChild(strengthenIcons_[slot], 2, kTagStrengthenIcon + slot);
  }
  // Neither the display nor the board takes input until startCountDownCallFunc(). The match starts
  // its own countdown here, while the mission waits for a message.
  lostControll();
  CLayerManager::getInst()->lostControll(eLT_GameView);
  // The intro runs beside the countdown and nothing waits for it, so the game begins when the
  // countdown ends, whatever the intro is showing.
  playIntro();
  playStartCountdown([this] { startCountDownCallFunc(); });
  return true;
}

void CUI02_04::playIntro() {
  const int kind = TempGameResultData::instance()->gameMode;
  if (kind == 2) {
    const CRewardOrderData* orders = CRewardOrderData::instance();
    const int index = TempGameResultData::instance()->rewardOrderIndex;
    // An index outside the list shows 0 as the target instead of reading past its end.
    const int target =
        index >= 0 && index < static_cast<int>(orders->list.size()) ? orders->list[index].mark : 0;
    auto* board = engine::Sprite::create("ui02_04_order_board.png");
    board->setPosition(470, 760);
    addChild(board, 2, kTagOrderTarget);
    auto* label = digits(std::to_string(target), kDigitsScore);
    label->setPosition(board->getContentSize().width / 2, board->getContentSize().height / 2);
    board->addChild(label);
    // With an order the pipes are skipped, so the equipped icons stay hidden for the whole game.
    playHearts(0);
    return;
  }
  playPipe(0);
}

void CUI02_04::playPipe(int slot) {
  // The pipes play in turn, each starting the next from its callback. Nine frames of 1/16 s take
  // about 0.56 s, so the hearts follow after about 1.7 s.
  if (slot >= 3) {
    playHearts(0);
    return;
  }
  engine::Sprite* pipe = engine::Sprite::create("ui02_04_object02_00001.png");
  pipe->setPosition(strengthenIcons_[slot]->getPosition());
  addChild(pipe, 1, kTagPipe + slot);
  pipe->runAction(engine::Sequence::create(
      frameAnimation("ui02_04_object02_000%02d.png", 1, 9, 1.0f / 16),
      engine::CallFunc::create([this, slot] {
        engine::Sprite* icon = strengthenIcons_[slot];
        icon->setVisible(true);
        // The icon rises and sinks by the same 5, so it does not drift however long the game
        // lasts.
        icon->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(1.8f, {0, 5}), engine::MoveBy::create(1, {0, -5}))));
        playPipe(slot + 1);
      })));
}

void CUI02_04::playHearts(int heart) {
  if (heart >= 3) return;
  hearts_[heart]->runAction(engine::Sequence::create(
      frameAnimation("ui02_04_object01_000%02d.png", 1, 10, 1.0f / 16),
      engine::CallFunc::create([this, heart] {
        // The last frame is replaced by the picture that fits the lives at that moment, in case
        // one was lost during the intro.
        hearts_[heart]->setTexture(heart < info()->lives ? kLifeFull : kLifeEmpty);
        playHearts(heart + 1);
      })));
}

void CUI02_04::startCountDownCallFunc() {
  removeChildByTag(kTagMask);
  DataGamingInfo* game = info();
  // The time is assigned, not added, so whatever the record held before the countdown is replaced.
  // The value of the table is cut to whole seconds before the head's extra time is added.
  game->timeLeft = static_cast<int>(CGameDataManager::getInst()->getDataStrengthen()->getValue(
                       eAT_StartSeconds)) +
                   head().TimeAdd;
  refreshTime();
  startClock();
  CLayerManager::getInst()->dispath(eLT_GameView, kMsgStartPlay, nullptr);
  onControll();
}

// The same sum reaches the score, the tally of stars and the pop-up, since the base calls this
// override once and passes the result on.
int CUI02_04::starItemPoints() const { return CGameHud::starItemPoints() + head().starScoreAdd; }

// The base has already added the points to the score; this and the next hook only keep the tallies
// of the match.
void CUI02_04::onStarItem(int points) { info()->starScore += points; }

void CUI02_04::onLineMines(int mines, int points) {
  info()->lineMines += mines;
  info()->mineRowScore += points;
}

void CUI02_04::onScrolled(int rowsRemoved) {
  const HeadImgStrenth& row = head();
  DataGamingInfo* game = info();
  // A scroll can jump past several multiples at once: each one crossed pays.
  if (row.RemoveRows > 0) {
    // The member counts multiples already paid, not rows. With a bonus every 10 rows, a scroll
    // from 8 to 31 crosses three and pays three times; at 35 rows the difference is 0.
    const int crossed = rowsRemoved / row.RemoveRows - rowBonusPaidUpTo_;
    if (crossed > 0) {
      rowBonusPaidUpTo_ += crossed;
      const int points = crossed * row.RemoveRowsAdd;
      game->score += points;
      scoreEffect(kPopUpAt, points);
    }
  }
  // A value of 0 means that the head has no such bonus and also keeps the division from failing.
  if (row.RemoveAddPowerRows > 0) {
    const int crossed = rowsRemoved / row.RemoveAddPowerRows - lifeBonusPaidUpTo_;
    if (crossed > 0) {
      // The multiples count as paid even when the lives are already at three, so a life that finds
      // no free heart is not made up later.
      lifeBonusPaidUpTo_ += crossed;
      game->lives = std::min(3, game->lives + crossed);
    }
  }
  // The hearts are redrawn after each scroll, which also ends a heart animation still running.
  lifeEffectCB();
}

void CUI02_04::handleEvents(int eventId, void* data) {
  switch (eventId) {
    case kEventItemCounted:  // a bonus counted an equipped item: its icon beats
      if (data != nullptr) activeStrengthenIcon(*static_cast<int*>(data));
      break;
    case kEventMatchOver:
      lostControll();
      endBonus();
      break;
    case kEventMineCleared: {
      // The points come from the head alone; a head that gives 0 shows no pop-up.
      const int points = head().MineToswammScoreAdd;
      info()->score += points;
      scoreEffect(kPopUpAt, points);
      break;
    }
    default:
      CGameHud::handleEvents(eventId, data);
      break;
  }
}

void CUI02_04::dispath(int type, void* data) {
  DataStrengthen* strengthen = CGameDataManager::getInst()->getDataStrengthen();
  DataGamingInfo* game = info();
  switch (type) {
    case kMsgStrengthenUsed:
      if (data != nullptr) activeStrengthenIcon(*static_cast<int*>(data));
      break;
    case kMsgExtraReward: {
      // The points go into the score and into a tally of their own, so each reward has to reach
      // this method once.
      const int points = static_cast<int>(strengthen->getValue(eAT_ExtraRewardScore));
      game->score += points;
      game->extraRewardScore += points;
      scoreEffect(kCentre, points);
      break;
    }
    case kMsgItemUseReward: {
      const int points = static_cast<int>(strengthen->getValue(eAT_ItemUseScore));
      game->score += points;
      game->itemUseScore += points;
      scoreEffect(kPopUpAt, points);
      break;
    }
    default:
      CGameHud::dispath(type, data);
      break;
  }
}

void CUI02_04::activeStrengthenIcon(int itemId) {
  DataStrengthen* strengthen = CGameDataManager::getInst()->getDataStrengthen();
  for (int slot = 0; slot < 3; ++slot) {
    // The loop goes on after a match, so an item equipped in two slots makes both icons beat.
    if (strengthen->getStrengthenId(slot) != itemId) continue;
    engine::Sprite* icon = strengthenIcons_[slot];
    // Only the beat carries tag 7. Stopping it by tag leaves the endless bobbing from playPipe()
    // running, which stopping all actions would end.
    icon->stopActionByTag(7);
    // A beat cut short may leave the icon enlarged, so it starts again from 0.4. The peak is 0.4 ×
    // 1.5 = 0.6.
    icon->setScale(0.4f);
    engine::Action* beat = engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.4f * 1.5f),
                                                    engine::ScaleTo::create(0.1f, 0.4f));
    beat->setTag(7);
    icon->runAction(beat);
  }
}

void CUI02_04::pause() {
  CGameHud::pause();
  // The round can be resumed from here; the rolls already paid for stay with it.
  DataMatchGameRecover* recover = CGameDataManager::getInst()->getDataMatchGameRecover();
  // The stored roll count is read and written back unchanged.
  const int matchId = TempGameResultData::instance()->matchId;
  recover->restore(matchId, 1, recover->getRecoverUnit(matchId).rollCount);
}

void CUI02_04::endBonusShown() {
  // The final score stays on show for 1.5 s before the settlement opens.
  scheduleOnce([this](float) { gameOver(); }, "gameOver", 1.5f);
}

void CUI02_04::gameOver() {
  CLayerManager* layers = CLayerManager::getInst();
  // The display is removed at the next frame, so the settlement can still be opened from here.
  layers->showUI(eLT_MatchHud, false);
  layers->showUI(eLT_ScoreCount, true, 10);
}

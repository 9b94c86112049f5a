// CTutorialView: the script interpreter of the tutorial missions (see CTutorialView.h).
#include "tutorial/CTutorialView.h"
#include "net/EventIds.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "Game/CBaseNode.h"
#include "Game/CNodeData.h"
#include "Game/CUI01_03.h"
#include "Public/UIHelpers.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "tutorial/CShieldLayer.h"
#include "tutorial/TextReader.h"

namespace {

// Timer keys. The first two name timers that this class starts itself; kGameStartKey is only
// cancelled here, in runScript, so its text must equal the key under which that timer was started.
const char* const kDelayKey = "CTutorialView::delay";
const char* const kLeaveKey = "CTutorialView::leave";
const char* const kGameStartKey = "gameStart";

struct CommandEntry {
  std::string_view name;
  CTutorialView::Command handler;
};

// Script spelling on the left, handler on the right; the two can differ, as with "popHighTips" and
// posTipsAreaCmd. The array size is kCommandCount, so a new command needs that constant raised
// too: a surplus entry does not compile, while a missing one leaves an empty name with a null
// handler.
constexpr std::array<CommandEntry, CTutorialView::kCommandCount> kCommands{{
    {"idle", &CTutorialView::idleCmd},
    {"setOperateArea", &CTutorialView::setOperateAreaCmd},
    {"showTips", &CTutorialView::showTipsCmd},
    {"hideTips", &CTutorialView::hideTipsCmd},
    {"waitForSignal", &CTutorialView::waitForSignalCmd},
    {"delay", &CTutorialView::delayCmd},
    {"showCartoon", &CTutorialView::showCartoonCmd},
    {"hideCartoon", &CTutorialView::hideCartoonCmd},
    {"showStory", &CTutorialView::showStoryCmd},
    {"hideStory", &CTutorialView::hideStoryCmd},
    {"playDigGrassShow", &CTutorialView::playDigGrassShowCmd},
    {"playSignMineShow", &CTutorialView::playSignMineShowCmd},
    {"defaultSignMine", &CTutorialView::defaultSignMineCmd},
    {"defaultOpenGrid", &CTutorialView::defaultOpenGridCmd},
    {"showArrow", &CTutorialView::showArrowCmd},
    {"hideArrow", &CTutorialView::hideArrowCmd},
    {"showDialog", &CTutorialView::showDialogCmd},
    {"hideDialog", &CTutorialView::hideDialogCmd},
    {"showTortoiseBlink", &CTutorialView::showTortoiseBlinkCmd},
    {"hideTortoiseBlink", &CTutorialView::hideTortoiseBlinkCmd},
    {"showDigitBlink", &CTutorialView::showDigitBlinkCmd},
    {"hideDigitBlink", &CTutorialView::hideDigitBlinkCmd},
    {"showGrassBlink", &CTutorialView::showGrassBlinkCmd},
    {"hideGrassBlink", &CTutorialView::hideGrassBlinkCmd},
    {"showGrassSafeBlink", &CTutorialView::showGrassSafeBlinkCmd},
    {"hideGrassSafeBlink", &CTutorialView::hideGrassSafeBlinkCmd},
    {"showMask", &CTutorialView::showMaskCmd},
    {"hideMask", &CTutorialView::hideMaskCmd},
    {"pushHighTips", &CTutorialView::pushTipsAreaCmd},
    {"popHighTips", &CTutorialView::posTipsAreaCmd},
    {"gameStart", &CTutorialView::gameStartCmd},
    {"scriptEnd", &CTutorialView::scriptEndCmd},
}};

}  // namespace

// The shield is also a child of the scene and can outlive this view, so it has to drop its pointer
// back before the view is gone.
CTutorialView::~CTutorialView() {
  if (shield_) shield_->detach();
}

bool CTutorialView::init() {
  firstRun_ = DataCenter::getBool(kFlagTutorialDue);
  if (!CSingleGameView::init()) return false;
  // Without a board there are no cells for a script to point at; the view still counts as created,
  // and runs no script.
  if (!hasBoard()) return true;
  auto reader = std::make_unique<TextReader>(strFormat("mission_script%02d.txt", missionNumber()));
  if (!reader->isLoaded()) return true;  // no script: a plain mission
  runScript(std::move(reader));
  return true;
}

// Can be called again with another script: the existing shield is reused, and a delay still
// pending from the old script is cancelled so that it cannot advance the new one.
void CTutorialView::runScript(std::unique_ptr<TextReader> reader) {
  unschedule(kDelayKey);
  reader_ = std::move(reader);
  EventCenter::subscribe(kEventTutorialOver, this);
  EventCenter::subscribe(kEventTutorialAgain, this);
  if (!shield_) {
    shield_ = CShieldLayer::create(this, firstRun_);
    if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
      scene->addChild(shield_.get(), kShieldZOrder);
    }
  }
  // These calls must come before playScript. The script runs at once up to its first wait, and a
  // "gameStart" in that stretch already hands control to the player; taking input away afterwards
  // would undo it. With the pending start timer cancelled, the mission begins when gameStartCmd or
  // scriptEndCmd calls gameStart.
  lostControll();
  disableAutoTips();
  unschedule(kGameStartKey);
  playScript();
}

void CTutorialView::onExit() {
  unschedule(kDelayKey);
  if (shield_) shield_->detach();
  CSingleGameView::onExit();
}

// --- running -----------------------------------------------------------------------------------

void CTutorialView::playScript() {
  // Cleared before step, because step may reach a "waitForSignal" that sets the next signal.
  // During a "delay" the signal therefore stays at -1, and no gesture can resume the script early.
  signal_ = -1;
  step();
}

// Runs lines until a handler returns kBlock; kContinue and kSkipped both go on to the next line.
// kEnded needs no test, since scriptEndCmd drops the reader and the loop condition fails. For the
// lines "hideTips", "waitForSignal 4", "hideMask", the first call runs two and returns; the next
// touch-down calls playScript, which goes on at "hideMask".
void CTutorialView::step() {
  while (reader_ != nullptr) {
    if (reader_->isAtEnd()) {
      // Past the last line only empty strings follow: without this stop the loop never ends.
      engine::log("tutorial script ended without scriptEnd");
      reader_.reset();
      return;
    }
    // A copy of its own: "scriptEnd" destroys the reader while parserString still needs the text
    // for its log line.
    const std::string line = reader_->GetString();
    if (line.empty()) continue;
    if (parserString(line) == kBlock) return;
  }
}

CTutorialView::Command CTutorialView::parseCommand(const std::string& name) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.name == name) return entry.handler;
  }
  return nullptr;
}

int CTutorialView::parserString(const std::string& line) {
  Lexer lexer(line);
  const Command handler = parseCommand(lexer.name());
  // An unknown name is passed over without a log line, so a misspelled command simply has no
  // effect.
  if (handler == nullptr) return kSkipped;
  const int result = (this->*handler)(lexer);
  if (result != kSkipped) engine::log("exe script: %s", line.c_str());
  return result;
}

// The first read asks for token 1, the one after the command name; -1 then takes the token that
// follows the last one read. "setOperateArea 3 4 1" thus gives x = 3, y = 4, kind = 1. On failure
// the earlier values are already written, so callers must return without using them.
bool CTutorialView::readArguments(Lexer& lexer, std::initializer_list<int*> values) {
  int index = 1;
  for (int* value : values) {
    if (!lexer.GetValue(*value, index)) {
      engine::log(
          "tutorial script line %d skipped: argument %d of \"%s\" is missing or not a number",
          reader_ != nullptr ? reader_->lastLine() : 0, index, lexer.line().c_str());
      return false;
    }
    index = -1;
  }
  return true;
}

tagNodeData* CTutorialView::commandCell(Lexer& lexer, int x, int y) {
  tagNodeData* cell = cellAt(x, y);
  if (cell == nullptr) {
    engine::log("tutorial script line %d skipped: cell (%d, %d) of \"%s\" is not on the board",
                reader_ != nullptr ? reader_->lastLine() : 0, x, y, lexer.line().c_str());
  }
  return cell;
}

// Null covers both unreadable arguments and a cell off the board. x and y are handed back because
// several callers go on to cellPoint with them.
tagNodeData* CTutorialView::readCell(Lexer& lexer, int& x, int& y) {
  return readArguments(lexer, {&x, &y}) ? commandCell(lexer, x, y) : nullptr;
}

// Nothing here checks that the cell exists; each caller has done so first through commandCell or
// readCell.
engine::Vec2 CTutorialView::cellPoint(int x, int y) const {
  engine::Vec2 point;
  coordinateToPos(tagCoordinate(x, y), point);
  return point;
}

// --- input -------------------------------------------------------------------------------------

void CTutorialView::shortTouch(engine::Vec2 point) {
  switch (signal_) {
    case -1:
    case 11:
      CSingleGameView::shortTouch(point);
      break;
    case 0:
      CSingleGameView::shortTouch(point);
      shield_->hideDigitPoint();
      playScript();
      break;
    case 1:
    case 9:
      CSingleGameView::shortTouch(point);
      shield_->hideSignMinePoint();
      // Tested before playScript, which resets signal_ to -1.
      if (signal_ == 9) idleInterval = -1;
      playScript();
      break;
    case 5:
      // Signal 5 sends the tap to userItem_02 in place of the ordinary tap.
      userItem_02(point);
      shield_->hideSignMinePoint();
      playScript();
      break;
    default:
      break;
  }
}

void CTutorialView::longTouch(engine::Vec2 point) {
  switch (signal_) {
    case -1:
    case 11:
      CSingleGameView::longTouch(point);
      break;
    case 2:
      CSingleGameView::longTouch(point);
      shield_->hideSignMinePoint();
      playScript();
      break;
    default:
      break;
  }
}

void CTutorialView::touchSlide(engine::Vec2 start, engine::Vec2 end) {
  switch (signal_) {
    case -1:
    case 10:
    case 11: {
      // Remembered before the base call, so that resuming depends on the signal the slide arrived
      // under, even if handling the slide changes signal_.
      const bool resume = signal_ == 10;
      CSingleGameView::touchSlide(start, end);
      if (resume) playScript();
      break;
    }
    case 3:
    case 9: {
      tagCoordinate coordinate;
      // Under 3 and 9 the press is made directly on the cell where the slide began, in the slide's
      // direction. A start outside the board makes no press, but the script still goes on.
      if (posToCoordinate(start, coordinate) && cellAt(coordinate) != nullptr) {
        slidePress(coordinate, slideDirection(start, end));
      }
      // The lesson may have used either slide pointer (kind 3 or 4 of "setOperateArea"), so both
      // are hidden.
      shield_->hideDigGrassPoint();
      shield_->hideTortosePoint();
      if (signal_ == 9) idleInterval = -1;
      playScript();
      break;
    }
    default:
      break;
  }
}

void CTutorialView::shieldTouchDown() {
  switch (signal_) {
    case 4:
      playScript();
      break;
    case 6:
      // Finishing the story resumes through storyComplete, the one way back for signal 6.
      if (shield_->isStoryRunning()) {
        shield_->storyActionDone();
      } else {
        // Reached when the story finished before the script came to "waitForSignal 6":
        // storyComplete ignored that ending, so the touch itself has to resume.
        playScript();
      }
      break;
    case 7:
      // Nothing is resumed from here for signal 7; the touch is left to the shield's tip panel.
      shield_->tipsActionDone();
      break;
    default:
      break;
  }
}

void CTutorialView::storyComplete() {
  // A story that ends while the script waits for something else, such as a delay, must not push it
  // forward.
  if (signal_ == 6) playScript();
}

// Under signal 11 the end of the mission is held back so that the script can go on teaching. The
// game is paused, the view loses input, and the shield takes touches again after handOver switched
// them off. The base passOver then follows from scriptEndCmd, if checkPassOver holds.
void CTutorialView::passOver() {
  if (signal_ != 11) {
    CSingleGameView::passOver();
    return;
  }
  DataCenter::setBool(kFlagPaused, true);
  lostControll();
  if (shield_) shield_->setTouchEnabled(true);
  playScript();
}

void CTutorialView::handleEvents(int eventId, void* data) {
  switch (eventId) {
    case kEventScrolled:
      if (signal_ == 8) playScript();
      break;
    case kEventTutorialOver:
      leaveTutorial(false);
      break;
    case kEventTutorialAgain:
      leaveTutorial(true);
      break;
    default:
      CSingleGameView::handleEvents(eventId, data);
      break;
  }
}

void CTutorialView::leaveTutorial(bool again) {
  // Both buttons lead here; the first press wins and later ones are ignored.
  if (leaving_) return;
  leaving_ = true;
  scheduleOnce(
      [this, again](float) {
        // Keeps the view alive to the end of this callback, since removeFromParent may release the
        // last other reference to it.
        engine::RefPtr<CTutorialView> hold(this);
        // The shield hangs on the scene, not on this view, so removing the view would leave it on
        // screen.
        if (shield_) {
          shield_->detach();
          shield_->removeFromParent();
          shield_ = nullptr;
        }
        reader_.reset();
        removeFromParent();
        // "Again" sets the due flag and returns to the menu state; otherwise the flag is cleared
        // and the mission selection opens.
        if (again) {
          DataCenter::setBool(kFlagTutorialDue, true);
          CGameManager::getInst()->changeState(CGameManager::eGS_Menu, -1);
        } else {
          DataCenter::setBool(kFlagTutorialDue, false);
          CUI01_03::m_isFromGuide = true;
          CLayerManager::getInst()->showUI(eLT_MissionSelect, true);
        }
      },
      kLeaveKey, 0);
}

// Reverses the lock set by runScript or passOver. The shield may be gone already, as scriptEndCmd
// drops it before calling this.
void CTutorialView::handOver() {
  if (shield_) shield_->setTouchEnabled(false);
  signal_ = -1;
  DataCenter::setBool(kFlagPaused, false);
  onControll();
  enableAutoTips();
}

// --- commands ----------------------------------------------------------------------------------

int CTutorialView::idleCmd(Lexer&) { return kContinue; }

// The kind picks the pointer, and the script must follow with a signal whose handler hides it
// again: kind 0 goes with signal 0, kind 1 with 1, 2, 5 or a tap under 9, kinds 3 and 4 with 3 or
// a slide under 9. Any other kind does nothing and the script continues.
int CTutorialView::setOperateAreaCmd(Lexer& lexer) {
  int x = 0, y = 0, kind = 0;
  if (!readArguments(lexer, {&x, &y, &kind}) || commandCell(lexer, x, y) == nullptr)
    return kSkipped;
  const engine::Vec2 point = cellPoint(x, y);
  const float width = getCurCellWidth();
  switch (kind) {
    case 0:
      shield_->showDigitPoint(point, width);
      break;
    case 1:
      shield_->showSignMinePoint(point, width);
      break;
    case 3:
      shield_->showDigGrassPoint(point, width);
      break;
    case 4:
      shield_->showmTortosePoint(point, width);
      break;
    default:
      break;
  }
  return kContinue;
}

int CTutorialView::showTipsCmd(Lexer& lexer) {
  int id = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, ms = 0;
  if (!readArguments(lexer, {&id, &x1, &y1, &x2, &y2, &ms})) return kSkipped;
  int tap = 0;
  if (!lexer.GetValue(tap)) tap = 0;  // the only argument with a default
  // The milliseconds are converted to float before dividing, so 500 gives 0.5 seconds and not an
  // integer 0. Only a seventh argument of exactly 1 turns the tap line on.
  shield_->showTips(id, {static_cast<float>(x1), static_cast<float>(y1)},
                    {static_cast<float>(x2), static_cast<float>(y2)}, static_cast<float>(ms) / 1000,
                    tap == 1);
  return kContinue;
}

int CTutorialView::hideTipsCmd(Lexer&) {
  shield_->hideTips();
  return kContinue;
}

// Signals as the handlers use them: 0, 1 and 5 a tap, 2 a long press, 3 and 10 a slide, 9 a tap or
// a slide, 4, 6 and 7 a touch-down, 8 the scrolled event, 11 the end of the mission. The number is
// not checked here, and with one outside this list no input handler resumes the script.
int CTutorialView::waitForSignalCmd(Lexer& lexer) {
  int signal = 0;
  if (!readArguments(lexer, {&signal})) return kSkipped;
  signal_ = signal;
  // The scrolled event is subscribed to at the first wait for it, and just once however often the
  // script waits.
  if (signal == 8 && !subscribedToRows_) {
    EventCenter::subscribe(kEventScrolled, this);
    subscribedToRows_ = true;
  }
  return kBlock;
}

int CTutorialView::delayCmd(Lexer& lexer) {
  int ms = 0;
  if (!readArguments(lexer, {&ms})) return kSkipped;
  // 1500 waits 1.5 seconds and a negative value counts as 0. Even 0 goes through the timer, so
  // step has returned before playScript is called again.
  scheduleOnce([this](float) { playScript(); }, kDelayKey,
               static_cast<float>(std::max(0, ms)) / 1000);
  return kBlock;
}

int CTutorialView::showCartoonCmd(Lexer& lexer) {
  int number = 0;
  if (!readArguments(lexer, {&number})) return kSkipped;
  shield_->showCartoon(number);
  return kContinue;
}

int CTutorialView::hideCartoonCmd(Lexer&) {
  shield_->hideCartoon();
  return kContinue;
}

int CTutorialView::showStoryCmd(Lexer& lexer) {
  int id = 0;
  if (!readArguments(lexer, {&id})) return kSkipped;
  shield_->showStory(id);
  return kContinue;
}

int CTutorialView::hideStoryCmd(Lexer&) {
  shield_->hideStory();
  return kContinue;
}

int CTutorialView::playDigGrassShowCmd(Lexer& lexer) {
  int x = 0, y = 0;
  tagNodeData* cell = readCell(lexer, x, y);
  if (cell == nullptr) return kSkipped;
  shield_->playDigGrassShow(cell->node);
  return kContinue;
}

int CTutorialView::playSignMineShowCmd(Lexer& lexer) {
  int x = 0, y = 0;
  if (readCell(lexer, x, y) == nullptr) return kSkipped;
  shield_->playSignMineShow(cellPoint(x, y));
  return kContinue;
}

int CTutorialView::defaultSignMineCmd(Lexer& lexer) {
  int x = 0, y = 0;
  tagNodeData* cell = readCell(lexer, x, y);
  if (cell == nullptr) return kSkipped;
  // The cell's data is marked even when it has no node; a node that exists is then brought into
  // line with it.
  cell->isSigned = true;
  if (cell->node != nullptr) cell->node->sign(false);
  return kContinue;
}

int CTutorialView::defaultOpenGridCmd(Lexer& lexer) {
  int x = 0, y = 0;
  tagNodeData* cell = readCell(lexer, x, y);
  if (cell == nullptr) return kSkipped;
  // Opens this one cell directly, without going through the tap handling.
  cell->isOpened = true;
  if (cell->node != nullptr) cell->node->open(false);
  return kContinue;
}

int CTutorialView::showArrowCmd(Lexer& lexer) {
  int x = 0, y = 0, direction = 0;
  if (!readArguments(lexer, {&x, &y, &direction}) || commandCell(lexer, x, y) == nullptr) {
    return kSkipped;
  }
  shield_->showArrow(cellPoint(x, y), direction, getCurCellWidth());
  return kContinue;
}

int CTutorialView::hideArrowCmd(Lexer&) {
  shield_->hideArrow();
  return kContinue;
}

int CTutorialView::showDialogCmd(Lexer& lexer) {
  int side = 0, number = 0, x = 0, y = 0;
  if (!readArguments(lexer, {&side, &number, &x, &y})) return kSkipped;
  // Number 3 names "tutorial01_text03.png". Here x and y are passed on as a point, not converted
  // from a board cell as in most commands with a position.
  shield_->showDialog(side, strFormat("tutorial01_text%02d.png", number),
                      {static_cast<float>(x), static_cast<float>(y)});
  return kContinue;
}

int CTutorialView::hideDialogCmd(Lexer& lexer) {
  int side = 0;
  if (!readArguments(lexer, {&side})) return kSkipped;
  shield_->hideDialog(side);
  return kContinue;
}

int CTutorialView::showTortoiseBlinkCmd(Lexer& lexer) {
  int x = 0, y = 0;
  if (readCell(lexer, x, y) == nullptr) return kSkipped;
  shield_->showTortoiseBlink(cellPoint(x, y));
  return kContinue;
}

int CTutorialView::hideTortoiseBlinkCmd(Lexer&) {
  shield_->hideTortoiseBlink();
  return kContinue;
}

int CTutorialView::showDigitBlinkCmd(Lexer& lexer) {
  int x = 0, y = 0;
  tagNodeData* cell = readCell(lexer, x, y);
  if (cell == nullptr) return kSkipped;
  shield_->showDigitBlink(cell->node);
  return kContinue;
}

int CTutorialView::hideDigitBlinkCmd(Lexer&) {
  shield_->hideDigitBlink();
  return kContinue;
}

int CTutorialView::showGrassBlinkCmd(Lexer& lexer) {
  int x = 0, y = 0;
  tagNodeData* cell = readCell(lexer, x, y);
  if (cell == nullptr) return kSkipped;
  shield_->showGrassBlink(cell->node);
  return kContinue;
}

int CTutorialView::hideGrassBlinkCmd(Lexer&) {
  shield_->hideGrassBlink();
  return kContinue;
}

int CTutorialView::showGrassSafeBlinkCmd(Lexer& lexer) {
  int x = 0, y = 0;
  if (readCell(lexer, x, y) == nullptr) return kSkipped;
  shield_->showSingleGrassSafeBlink(cellPoint(x, y));
  return kContinue;
}

int CTutorialView::hideGrassSafeBlinkCmd(Lexer&) {
  shield_->hideAllGrassSafeBlink();
  return kContinue;
}

int CTutorialView::showMaskCmd(Lexer& lexer) {
  int x = 0, y = 0, alpha = 0, radius = 0;
  if (!readArguments(lexer, {&x, &y, &alpha, &radius}) || commandCell(lexer, x, y) == nullptr) {
    return kSkipped;
  }
  // Alpha 0 to 255 becomes an opacity of 0 to 1. The radius is divided by 3 and follows the view's
  // scale: 6 gives 2 at scale 1 and 1 at scale 0.5.
  shield_->showMask(cellPoint(x, y), static_cast<float>(alpha) / 255,
                    static_cast<float>(radius) / 3 * getScale());
  return kContinue;
}

int CTutorialView::hideMaskCmd(Lexer&) {
  shield_->hideMask();
  return kContinue;
}

int CTutorialView::pushTipsAreaCmd(Lexer& lexer) {
  int x = 0, y = 0;
  if (readCell(lexer, x, y) == nullptr) return kSkipped;
  shield_->pushHighLightTips(cellPoint(x, y));
  return kContinue;
}

int CTutorialView::posTipsAreaCmd(Lexer&) {
  shield_->popHightLightTips();
  return kContinue;
}

// Returns kContinue, so the lines after "gameStart" run at once while the mission is already on. A
// script that wants to speak again at the end follows it with "waitForSignal 11".
int CTutorialView::gameStartCmd(Lexer&) {
  handOver();
  gameStart(0);
  return kContinue;
}

int CTutorialView::scriptEndCmd(Lexer&) {
  reader_.reset();
  // In the first-run tutorial the shield stays and the player gets no control back: the again and
  // over buttons post the events that end in leaveTutorial.
  if (DataCenter::getBool(kFlagTutorialDue)) {
    DataCenter::setBool(kFlagTutorialDue, false);
    shield_->showNewHandOverUI();
    return kEnded;
  }
  shield_->detach();
  shield_->removeFromParent();
  shield_ = nullptr;
  handOver();
  // The board may already be complete, for instance when the script went on after signal 11; then
  // the held-back ending runs now. Otherwise the mission starts here.
  if (CNodeData::getInst()->checkPassOver()) {
    CSingleGameView::passOver();
  } else {
    gameStart(0);
  }
  return kEnded;
}

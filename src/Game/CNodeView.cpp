// CNodeView: the board rules (see CNodeView.h): geometry, gestures, digging and signing, chords,
// mistakes and lives, completed lines, scrolling and hints. The props are in CNodeViewProps.cpp.
#include "Game/CNodeView.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <numbers>

#include "Game/CBaseNode.h"
#include "Game/CBaseNodeEffect.h"
#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Public/CClipLayer.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/DataCenter.h"
#include "tables/LogicTableMgr.h"

namespace {

constexpr int kSoundDig = 4;
constexpr int kSoundMine = 5;
constexpr int kSoundChord = 6;
constexpr int kSoundSign = 7;
constexpr int kSoundWrongSign = 8;
constexpr int kSoundLifeLost = 18;
constexpr int kSoundRevive = 19;
constexpr int kSoundGameOver = 21;

// The word shown over a batch of completed lines with mines, by how many there were.
const char* lineWord(int lines) {
  // The caller passes a count only when it is above 0, so the default case stands for 4 lines and
  // more.
  switch (lines) {
    case 1:
      return "ce_cool.png";
    case 2:
      return "ce_good.png";
    case 3:
      return "ce_perfect.png";
    default:
      return "ce_unbelievable.png";
  }
}

DataGamingInfo* gamingInfo() { return CGameDataManager::getInst()->getDataGamingInfo(); }

// The flag is read at the moment of use, not when a mistake begins: steppedMineCB asks at the end
// of the mine's animation, so a mine hit just before the flag goes off still costs a life.
bool isInvincible() { return DataCenter::getBool(kFlagInvincible); }

}  // namespace

// These are class statics, so their values outlast a single view and carry over into the next one
// until something assigns them again.
int CNodeView::fastRemoveRowInit = 4;
int CNodeView::timeFastRemoveLines = 2;
int CNodeView::fastRemoveLines = 0;
int CNodeView::curRow = 0;
int CNodeView::curRowIndex = 0;
int CNodeView::maxRow = 0;
int CNodeView::nUnMatchedTimeInit = 9;
int CNodeView::nUnMatchedTime = 0;
int CNodeView::curTime = 0;

CNodeView::~CNodeView() {
  // The cells outlive the view in the board model: they must not keep pointing at its sprites.
  if (boardLayer == nullptr) return;
  // The parent test leaves alone a sprite that hangs in another view's layer, so destroying this
  // view late does not blank cells that a newer view has already built.
  for (tagNodeData& cell : CNodeData::getInst()->cells) {
    if (cell.node != nullptr && cell.node->getParent() == boardLayer) cell.node = nullptr;
  }
}

bool CNodeView::init() {
  if (!CBaseUI::init()) return false;
  // The view starts without control: the heads-up display gives it with message 502.
  lostControll();
  return true;
}

// --- building --------------------------------------------------------------------------------

void CNodeView::initGameView(int width) {
  // The board model must hold its block of rows before this call: blockRows sizes boardRect, and
  // logicGameView below walks the same rows to make their sprites.
  CNodeData* board = CNodeData::getInst();
  // Scales the board so that `width` columns fill the room of 7: width 7 gives 1, width 5 gives
  // 1.4. A width of 0 or less counts as 7, which avoids a division by zero.
  scale_ = 7.0f / static_cast<float>(width > 0 ? width : 7);
  boardRect = engine::Rect(0, 0, 630, static_cast<float>(board->blockRows) * kCellSize);
  viewRect = engine::Rect(0, 0, 630, 765);
  clipLayer = CClipLayer::create();
  clipLayer->setAnchorPoint({0, 0});
  clipLayer->setScale(scale_);
  clipLayer->setClipRect(viewRect);
  clipLayer->setIsClip(true);
  // The layer scales from its lower left corner, so the extra height is taken off here to hold the
  // top edge still. At scale 1.4, y is -40 - 306 = -346, and the top is -346 + 765 × 1.4 = 725,
  // the same as at scale 1.
  clipLayer->setPosition({5, -40 - (scale_ - 1) * 765});
  addChild(clipLayer, 1);
  boardLayer = engine::Layer::create();
  clipLayer->addChild(boardLayer);
  // Whole rows only: with 90-unit cells, scale 1 gives 8.5, cut to 8. popUpSeconds and lineEffect
  // both count on this number.
  visibleRows = static_cast<int>(765 / (kCellSize * scale_));
  nextCellPos = {45, 725};
  boardOffset = {0, 770 * scale_};
  popRows = 0;
  logicGameView(nextCellPos);
  // Taken before anything scrolls, since gameAreaMove uses it as the bound for the unscrolled
  // board.
  lowestClipY_ = clipLayer->getPositionY();
  EventCenter::post(kEventBoardBuilt);
  unmatchTitle = unmatchLabel = unmatchLight = nullptr;
  forcePopUp = false;
  headStrength =
      LogicTableMgr::getInstance()->getHeadImgStrenthRow(CAccountData::instance()->picId);
}

void CNodeView::clearFlagsOfLastGame() {
  // Timed props and the pause flag are held outside the board's cells, so a new game would inherit
  // them from the last one if they were not cleared.
  stopTimedProps(false);
  DataCenter::setBool(kFlagPaused, false);
}

void CNodeView::addBackground() {
  if (engine::Sprite* background = engine::Sprite::create("gaming_bg.png")) {
    background->setPosition({320, 480});
    addChild(background, 0);
  }
}

// Makes the sprites for the model's current block of rows, with `start` as the place of its first
// cell. Cells that the model already holds as opened are shown opened at once, so a board with
// progress on it is drawn as it stands.
void CNodeView::logicGameView(const engine::Vec2& start) {
  CNodeData* board = CNodeData::getInst();
  engine::Vec2 position = start;
  for (int row = board->blockBaseRow; row < board->blockBaseRow + board->blockRows; ++row) {
    position.x = start.x;
    for (int column = 0; column < board->width; ++column) {
      tagNodeData* cell = board->getNodeData({column, row});
      if (cell == nullptr) continue;
      cell->x = column;
      cell->y = row;
      CBaseNode* node = CBaseNode::create(cell, boardLayer, spriteOrder_);
      if (node != nullptr) {
        node->setPosition(position);
        if (cell->isOpened) node->open(false);
      }
      cell->node = node;
      position.x += kCellSize;
    }
    // The order rises by one per row and is not reset here, so rows of a later block continue the
    // numbering of the rows above them.
    ++spriteOrder_;
    position.y -= kCellSize;
  }
  // Leaves the start of the row just beneath this block, so that the next block can be attached
  // there without a gap.
  nextCellPos = {start.x, position.y};
}

// --- geometry --------------------------------------------------------------------------------

bool CNodeView::posToCoordinate(const engine::Vec2& point, tagCoordinate& coordinate) const {
  // A point outside the window is refused and `coordinate` stays as it was, so callers must test
  // the result before using it.
  if (clipLayer == nullptr || !viewRect.containsPoint(point)) return false;
  const engine::Vec2 clip = clipLayer->getPosition();
  const float cell = kCellSize * scale_;
  // Inverts the layer's position and scale. With 90-unit cells, scale 1 and the layer at (5, -40),
  // the point (100, 640) gives x = 95 / 90 = 1 and y = |(640 - 740) / 90| = 1. Rows grow downwards
  // while y grows upwards, hence the absolute value. As the layer scrolls up, the same point
  // yields higher rows.
  coordinate.x = static_cast<int>(std::trunc((point.x - clip.x) / cell));
  coordinate.y =
      std::abs(static_cast<int>(std::trunc((point.y - (clip.y + 770 * scale_ + 10)) / cell)));
  return true;
}

void CNodeView::coordinateToPos(const tagCoordinate& coordinate, engine::Vec2& point) const {
  const engine::Vec2 clip = clipLayer != nullptr ? clipLayer->getPosition() : engine::Vec2{};
  // The result is the middle of the cell in this view's coordinates, not in boardLayer's, so it
  // suits sprites added to the view itself. It follows the layer's present scroll position and
  // goes stale once the layer moves.
  point.x = clip.x + 45 * scale_ + kCellSize * scale_ * static_cast<float>(coordinate.x);
  point.y = clip.y + 735 * scale_ - kCellSize * scale_ * static_cast<float>(coordinate.y);
}

tagNodeData* CNodeView::selectData(engine::Vec2 point) const {
  tagCoordinate coordinate;
  return posToCoordinate(point, coordinate) ? cellAt(coordinate) : nullptr;
}

// Maps the angle of a slide to 1 down, 2 right, 3 up or 0 left, each a quarter turn wide. A slide
// by (10, -30) has an angle of about -72 degrees and gives 1. When start and end coincide the
// angle is 0, which reads as 2.
int CNodeView::slideDirection(engine::Vec2 start, engine::Vec2 end) {
  const float degrees =
      std::atan2(end.y - start.y, end.x - start.x) * 180.0f / std::numbers::pi_v<float>;
  if (degrees > -135 && degrees <= -45) return 1;
  if (degrees > -45 && degrees <= 45) return 2;
  if (degrees > 45 && degrees < 135) return 3;
  return 0;
}

tagNodeData* CNodeView::cellAt(const tagCoordinate& coordinate) const {
  return CNodeData::getInst()->getNodeData(coordinate);
}

int CNodeView::topRow() const { return CNodeData::getInst()->topRow; }

int CNodeView::boardWidth() const { return CNodeData::getInst()->width; }

// --- input -----------------------------------------------------------------------------------

void CNodeView::shortTouch(engine::Vec2 point) {
  tagCoordinate coordinate;
  if (posToCoordinate(point, coordinate)) {
    shortPress(coordinate);
  } else {
    restartHints();
  }
}

void CNodeView::touchSlide(engine::Vec2 start, engine::Vec2 end) {
  tagCoordinate coordinate;
  if (posToCoordinate(start, coordinate)) {
    slidePress(coordinate, slideDirection(start, end));
  } else {
    restartHints();
  }
}

void CNodeView::shortPress(tagCoordinate& coordinate) {
  // One tap runs through signing, then pressDigit, then pressProp, and each step's own guards
  // decide whether it acts. sign refuses opened cells and pressDigit refuses closed ones, so a tap
  // never both signs a cell and plays its chord.
  if (tagNodeData* cell = cellAt(coordinate)) {
    const bool floorObstacle = cell->type == eNT_Prop && !cell->isUsed &&
                               (cell->propType == eNPT_Prop01 || cell->propType == eNPT_Prop02);
    if (cell->isSigned) {
      cancelSign(coordinate);
    } else if (isInvincible()) {
      if (floorObstacle && cell->crackStage != 2 && !cell->isBusy) {
        // The cell stays busy under the light, so that the prop step of this same tap does not
        // start a crack that the light's end would cut short; the tap is still the obstacle's
        // touch (event 26 on the first one) and makes its sound.
        if (cell->crackStage == 0) EventCenter::post(kEventPropTouched, cell);
        playSound(obstacleSound(cell->propType));
        cell->isBusy = true;
        // `coordinate` refers to a local of the caller that is gone when the light ends, so the
        // callback works on its own copy.
        const tagCoordinate at = coordinate;
        lightEffect(at, [this, at] {
          // lightEffect took the control away, so its callback has to give it back before it can
          // return early. The cell is looked up again by place, because it may have left the board
          // in the meantime.
          onControll();
          tagNodeData* lit = cellAt(at);
          if (lit == nullptr) return;
          lit->isBusy = false;
          lit->crackStage = 2;
          if (lit->node != nullptr) {
            lit->node->stopAllActions();
            if (lit->itemType != eNIT_None) {
              lit->node->printItem(static_cast<eNodeItemType>(lit->itemType));
            }
          }
        });
      } else if (cell->type == eNT_Mine) {
        // While invincible, the tap settles the cell by what it really is: a mine gets its sign
        // here, and a closed cell that is no mine is dug after the light.
        sign(coordinate);
      } else if (cell->type != eNT_Prop && !cell->isOpened && !cell->isBusy) {
        const tagCoordinate at = coordinate;
        lightEffect(at, [this, at] {
          tagCoordinate dig = at;
          openGrid(dig, true, true);
          onControll();
        });
      }
    } else {
      sign(coordinate);
    }
    pressDigit(coordinate);
    pressProp(coordinate);
  }
  restartHints();
}

void CNodeView::slidePress(tagCoordinate& coordinate, int direction) {
  if (tagNodeData* cell = cellAt(coordinate)) {
    // A slide digs: with signMode false a mine under it explodes, and a signed cell is left alone.
    // openGrid ignores props, so the turtle step below never acts on a cell that was just dug.
    openGrid(coordinate, false, true);
    // A consumed turtle keeps its prop type: only an unused, idle one walks.
    if (cell->type == eNT_Prop && cell->propType == eNPT_Prop03 && !cell->isUsed && !cell->isBusy) {
      activeItem_01(cell, coordinate, direction);
      EventCenter::post(kEventPropTouched, cell);
    }
  }
  restartHints();
}

void CNodeView::restartHints() {
  // Each tap or slide starts the waiting times over. tipPointerShown must return to 0 as well,
  // because showTipPointer refuses to act while it is set.
  digitTipTimer = mineTipTimer = idleTimer = 0;
  hideTipPointer();
  tipPointerShown = 0;
}

void CNodeView::hideTipPointer() {
  if (tipPointer == nullptr) return;
  tipPointer->setVisible(false);
  // The loops of both children run forever; without stopping them here, the next showTipPointer
  // would stack a second pair on top.
  for (engine::Node* child : tipPointer->getChildren()) child->stopAllActions();
}

void CNodeView::dispath(int type, void* data) {
  switch (type) {
    case kMsgTimeOver:
    case kMsgGiveUp:
      gameOver();
      break;
    case kMsgRevive: {
      playSound(kSoundRevive);
      DataGamingInfo* info = gamingInfo();
      // Both marks must be cleared with the revive: isInterrupted keeps onControllByDelay from
      // returning control, and isOutOfLives would make outOfLives ignore the next time the lives
      // run out.
      info->isInterrupted = false;
      info->isOutOfLives = false;
      info->lives = 3;
      CLayerManager::getInst()->onControll(hudLayerId);
      onControll();
      sendToHud(kMsgReviveDone);
      break;
    }
    case kMsgTargetPicked:
      // For this message `data` must point to an engine::Vec2; a null pointer is ignored.
      if (data != nullptr) userItem_02(*static_cast<engine::Vec2*>(data));
      break;
    case kMsgStartPlay:
      onControll();
      CSoundManager::getInst()->resumeMusic();
      break;
    default:
      break;
  }
}

void CNodeView::lostControll() { CBaseUI::lostControll(); }

void CNodeView::onControll() { CBaseUI::onControll(); }

void CNodeView::onControllByDelay() {
  scheduleOnce(
      [this](float) {
        // A revive offer or pause menu opened meanwhile keeps the control.
        if (!gamingInfo()->isInterrupted) onControll();
      },
      "onControllByDelay", 0.1f);
}

void CNodeView::passOver() { setTouchEnabled(false); }

void CNodeView::gameOver() {
  CSoundManager::getInst()->stopMusic();
  playSound(kSoundGameOver);
}

void CNodeView::playSound(int sound) const { CSoundManager::getInst()->playSound(sound); }

void CNodeView::sendToHud(int message, void* data) const {
  // Messages are dropped until hudLayerId has been set to a positive id.
  if (hudLayerId > 0) CLayerManager::getInst()->dispath(hudLayerId, message, data);
}

// --- digging and signing ---------------------------------------------------------------------

void CNodeView::sign(tagCoordinate& coordinate) {
  // Accepts a sign on a closed cell whether or not it hides a mine. A wrong one goes unnoticed
  // until its row is complete (processLine) or a neighbouring digit is tapped (steppedMine).
  tagNodeData* cell = cellAt(coordinate);
  if (cell == nullptr || cell->type == eNT_Prop || cell->isOpened || cell->isSigned ||
      cell->isResolved || cell->isBusy) {
    return;
  }
  cell->isSigned = true;
  if (cell->node != nullptr) cell->node->sign(true);
  playSound(kSoundSign);
}

void CNodeView::cancelSign(tagCoordinate& coordinate) {
  tagNodeData* cell = cellAt(coordinate);
  // isResolved bars cells whose row has been settled: processLine marks a mine resolved as it pays
  // for it, and taking its sign off afterwards would make the completed row incomplete again.
  if (cell == nullptr || !cell->isSigned || cell->type == eNT_Prop || cell->isOpened ||
      cell->isResolved || cell->isBusy) {
    return;
  }
  cell->isSigned = false;
  if (cell->node != nullptr) cell->node->cancelSign();
}

// Opens one closed cell. signMode marks a dig that cannot hurt: it takes a sign off first and puts
// one on a mine instead of setting it off. `flood` lets an empty cell open its surroundings.
void CNodeView::openGrid(tagCoordinate& coordinate, bool signMode, bool flood) {
  tagNodeData* cell = cellAt(coordinate);
  if (cell == nullptr || cell->type == eNT_Prop || cell->isOpened || cell->isResolved ||
      cell->isBusy) {
    return;
  }
  if (cell->isSigned) {
    // Digging never removes a player's sign; a prop's safe dig does.
    if (!signMode) return;
    cell->isSigned = false;
    if (cell->node != nullptr) cell->node->cancelSign();
  }
  if (cell->type == eNT_Mine) {
    if (signMode) {
      cell->isSigned = true;
      if (cell->node != nullptr) cell->node->sign(true);
    } else {
      steppedMine(cell, coordinate);
    }
    return;
  }
  // Set before the flood starts, so that the neighbours find this cell opened and do not spread
  // back into it.
  cell->isOpened = true;
  if (cell->node != nullptr) cell->node->open(true);
  if (cell->type == eNT_Empty && flood) {
    CNodeData::getInst()->clearScanAround();
    scanAround(coordinate.x, coordinate.y, 0.1f);
  }
  // Played once per dig, however many cells the flood opened.
  playSound(kSoundDig);
}

void CNodeView::openCell(tagNodeData* cell, float delay) {
  // The model opens the cell at once and only the sprite waits for `delay`. Line checks and the
  // rest of a flood therefore see the final state without waiting for animations.
  cell->isOpened = true;
  if (cell->node != nullptr) cell->node->openWidthDelay(delay);
}

void CNodeView::scanAround(int x, int y, float delay) {
  floodFrom(*CNodeData::getInst(), x, y, delay);
}

void CNodeView::floodFrom(CNodeData& board, int x, int y, float delay) {
  // The neighbours are found once, by their offsets in the cell vector: the flood changes only
  // flags, never the cells held (rows removedRows … totalRows − 1, `width` cells each).
  tagNodeData* here = board.getNodeData({x, y});
  // The subtraction needs `here` to be an element of board.cells, with rows stored one after
  // another. At width 7, a cell at index 10 has its neighbour one column left and one row down at
  // 10 + 7 - 1 = 16.
  const std::ptrdiff_t index = here != nullptr ? here - board.cells.data() : 0;
  const std::ptrdiff_t width = board.width;
  const std::ptrdiff_t held = static_cast<std::ptrdiff_t>(board.cells.size());
  // Indexed by the step plus 1, so steps of -1, 0 and 1 read entries 0, 1 and 2. The column test
  // is needed because index arithmetic alone wraps: at width 7, the cell left of index 7 would be
  // index 6, the last cell of the row above.
  const bool columnOk[3] = {x > 0, true, x + 1 < board.width};
  const bool rowOk[3] = {y > board.removedRows && index >= width, true,
                         y + 1 < board.totalRows && index + width < held};
  tagNodeData* around[8];
  for (int d = 0; d < 8; ++d) {
    const tagCoordinate& step = tagCoordinate::direction[d];
    if (here != nullptr) {
      around[d] =
          columnOk[step.x + 1] && rowOk[step.y + 1] ? here + step.y * width + step.x : nullptr;
    } else {
      around[d] = board.getNodeData({x + step.x, y + step.y});
    }
    // Digits open in a pass of their own, before the recursion. Otherwise a deeper call could
    // reach them first and give them its longer delay.
    tagNodeData* next = around[d];
    if (next != nullptr && next->type == eNT_Digit && !next->isOpened && !next->isSigned) {
      openCell(next, delay);
    }
  }
  for (int d = 0; d < 8; ++d) {
    tagNodeData* next = around[d];
    if (next == nullptr || next->type == eNT_Prop || next->type == eNT_Mine || next->isOpened ||
        next->isSigned || next->isScanned) {
      continue;
    }
    // The mark and openCell both come before the recursive call, which is what ends it: an empty
    // cell is entered once, so the depth cannot exceed the number of empty cells held.
    next->isScanned = true;
    if (next->type == eNT_Empty) {
      openCell(next, delay);
      // Each step away from the start adds 0.05 s, so the opening spreads like a wave: from 0.1,
      // the first ring shows at 0.1 s and the neighbours of its empty cells at 0.15 s. Digits are
      // opened but not entered, so they form the border.
      floodFrom(board, x + tagCoordinate::direction[d].x, y + tagCoordinate::direction[d].y,
                delay + 0.05f);
    }
  }
}

void CNodeView::pressDigit(tagCoordinate& coordinate) {
  // Plays the chord of an opened digit: when as many mines around it are accounted for as it
  // shows, the remaining neighbours are opened. Neighbours off the board and props take no part in
  // the counts.
  tagNodeData* cell = cellAt(coordinate);
  if (cell == nullptr || cell->type != eNT_Digit || !cell->isOpened) return;
  int all = 0, open = 0, exploded = 0, signs = 0, signedMines = 0;
  for (int d = 0; d < 8; ++d) {
    const tagNodeData* next = cellAt(coordinate + tagCoordinate::direction[d]);
    if (next == nullptr || next->type == eNT_Prop) continue;
    ++all;
    open += next->isOpened;
    exploded += next->isOpened && next->type == eNT_Mine;
    signs += next->isSigned;
    signedMines += next->isSigned && next->type == eNT_Mine;
  }
  // No closed, unsigned neighbour is left, so there is nothing to open or to point out.
  if (signs + open == all) return;
  // An exploded mine is known and counts like a sign: a digit 3 with one exploded mine and two
  // signs matches, 1 + 2 = 3. If both signs sit on mines the rest is opened; if one does not, the
  // chord is a mistake and steppedMine judges the signs.
  if (exploded + signs == cell->digit) {
    if (signs == signedMines) {
      if (cell->node != nullptr && clipLayer != nullptr) {
        CBaseNodeEffectExplode* explode = CBaseNodeEffectExplode::create();
        if (explode != nullptr) {
          explode->setPosition(cell->node->getPosition());
          clipLayer->addChild(explode, 10);
          explode->runEffect();
        }
      }
      playSound(kSoundChord);
      scanAround(coordinate.x, coordinate.y, 0.1f);
    } else {
      steppedMine(cell, coordinate);
    }
    return;
  }
  // The counts do not match, for instance one sign around a 3, so the neighbours still closed are
  // only shown to the player and the model stays unchanged.
  for (int d = 0; d < 8; ++d) {
    tagNodeData* next = cellAt(coordinate + tagCoordinate::direction[d]);
    if (next != nullptr && next->type != eNT_Prop && !next->isOpened && !next->isSigned &&
        next->node != nullptr) {
      next->node->fade();
    }
  }
}

// --- mistakes and lives ----------------------------------------------------------------------

void CNodeView::steppedMine(tagNodeData* cell, tagCoordinate& coordinate) {
  // Serves two kinds of mistake: `cell` is either the mine that was dug or the digit whose chord
  // rested on a wrong sign. In the second case, the digit itself is unharmed and the wrong signs
  // around it are judged.
  if (cell->type == eNT_Mine) {
    tagCoordinate copy = coordinate;
    lostLifeEffect(&copy);
    playSound(kSoundMine);
  } else {
    for (int d = 0; d < 8; ++d) {
      tagNodeData* next = cellAt(coordinate + tagCoordinate::direction[d]);
      if (next != nullptr && next->type != eNT_Prop && !next->isOpened && next->isSigned &&
          next->type != eNT_Mine) {
        wrongSign(next);
      }
    }
    playSound(kSoundWrongSign);
  }
  // Input stops while the mistake is shown; steppedMineCB or wrongSignCB then decides, by the
  // lives left, whether control returns.
  lostControll();
}

void CNodeView::lostLifeEffect(void* coordinate) {
  // Shows the red flash and, given a coordinate, sets off the mine there. The life itself is taken
  // elsewhere, by hurt in the callbacks. wrongSignCB passes null because it needs just the flash
  // and the sound.
  engine::Node* parent = getParent() != nullptr ? getParent() : this;
  if (engine::Sprite* red = engine::Sprite::create("life_lost_effect.png")) {
    red->setPosition({320, 480});
    red->setOpacity(0);
    parent->addChild(red, 100);
    red->runAction(engine::Sequence::create(
        engine::FadeIn::create(0.3f), engine::FadeOut::create(0.1f), engine::RemoveSelf::create()));
  }
  playSound(kSoundLifeLost);
  if (coordinate == nullptr) return;
  tagNodeData* cell = cellAt(*static_cast<tagCoordinate*>(coordinate));
  if (cell == nullptr) return;
  // Opened lets the row still be completed with this mine in it, while translateCheck pays for
  // signed mines only. Together with isResolved it also keeps the cell from being signed or dug
  // again.
  cell->isOpened = true;
  cell->isResolved = true;
  if (cell->node != nullptr) {
    cell->node->stepMine([this](CBaseNode*) { steppedMineCB(); });
  } else {
    // With no sprite there is no animation to end, so the life is settled directly.
    steppedMineCB();
  }
}

void CNodeView::hurt() {
  DataGamingInfo* info = gamingInfo();
  // Two mistakes may end at the same moment: no life is lost below 0.
  if (info->lives <= 0) return;
  --info->lives;
  EventCenter::post(kEventLifeLost);
}

void CNodeView::steppedMineCB() {
  // The life must be taken before the test: with 1 life left, hurt makes it 0 and the same call
  // goes on to outOfLives. While invincible, the count stays and control returns.
  if (!isInvincible()) hurt();
  if (gamingInfo()->lives > 0) {
    onControll();
  } else {
    outOfLives(false);
  }
}

void CNodeView::wrongSign(tagNodeData* cell) {
  // A row and a chord may both find the same wrong sign: the first judges it. The model takes
  // the sign off and opens the cell at once; the sprite shows it when the judgement ends.
  if (!cell->isSigned) return;
  cell->isSigned = false;
  cell->isOpened = true;
  // The callback keeps the cell's place rather than its pointer, and wrongSignCB looks the cell up
  // again, so a cell that is gone by then is skipped.
  const tagCoordinate at(cell->x, cell->y);
  if (cell->node != nullptr) {
    cell->node->wrongSign([this, at](CBaseNode*) { wrongSignCB(at); });
  }
  playSound(kSoundWrongSign);
  if (cell->node == nullptr) wrongSignCB(at);
}

void CNodeView::wrongSignCB(tagCoordinate coordinate) {
  // Runs once per wrong sign, so a chord resting on two wrong signs costs two lives, 3 down to 1.
  // Even if the cell can no longer be found, the life is still counted.
  if (tagNodeData* cell = cellAt(coordinate); cell != nullptr && cell->node != nullptr) {
    cell->node->open(true);
  }
  if (!isInvincible()) hurt();
  lostLifeEffect(nullptr);
  if (gamingInfo()->lives > 0) {
    onControll();
  } else {
    outOfLives(true);
  }
}

void CNodeView::outOfLives(bool byWrongSign) {
  DataGamingInfo* info = gamingInfo();
  info->lives = 0;
  // Several mistakes may end together at 0 lives: the offer (or the end) comes once, until a
  // revive clears the mark.
  if (info->isOutOfLives) return;
  info->isOutOfLives = true;
  if (byWrongSign) {
    onControll();
    playSound(kSoundWrongSign);
  }
  // From 0 revives, the first three losses each bring an offer and raise the count to 3; the next
  // loss finds 3 > 2 and ends the game without an offer.
  if (info->mineRevives > 2) {
    if (!byWrongSign) ++info->mineRevives;
    gameOver();
    return;
  }
  CLayerManager* layers = CLayerManager::getInst();
  layers->lostControll(hudLayerId);
  lostControll();
  layers->showUI(eLT_Relive, true, 100);
  // Holds off a pending onControllByDelay, which would otherwise hand control back to the board
  // beneath the offer. The revive message clears it.
  info->isInterrupted = true;
  ++info->mineRevives;
}

// --- completed lines -------------------------------------------------------------------------

void CNodeView::translateCheck(int top) {
  // Finds the newly completed rows among the kLineScanRows from `top` and starts their effects.
  // Rows need not be adjacent, and an incomplete row does not end the scan. At width 7, a row with
  // 2 signed mines, 4 opened cells and 1 prop has done = 7 and mines = 2.
  const int width = boardWidth();
  tagLineInfo lines[kLineScanRows];
  int found = 0;
  for (int index = 0; index < kLineScanRows; ++index) {
    const int row = top + index;
    int done = 0;
    int mines = 0;
    for (int column = 0; column < width; ++column) {
      const tagNodeData* cell = cellAt(column, row);
      // Leaving the loop early keeps `done` below the width, so the row does not count. A row
      // counted before is caught at column 0, which is why marking its first cell is enough.
      if (cell == nullptr || cell->isLineCounted) break;
      // Only signed mines are cleared and paid with their row; an exploded one was a loss.
      mines += cell->type == eNT_Mine && cell->isSigned;
      done += cell->type == eNT_Prop || cell->isSigned || cell->isOpened;
    }
    if (done == width && width > 0) {
      lineMines += mines;
      lines[found++] = {index, row, mines};
    }
  }
  if (found == 0) return;
  int withMines = 0;
  float wordY = 0;
  for (int i = 0; i < found; ++i) {
    if (lines[i].mines == 0) continue;
    if (withMines++ == 0) {
      engine::Vec2 position;
      coordinateToPos({0, lines[i].row}, position);
      wordY = position.y;
    }
  }
  // Counted up until a mine reports them: a second batch found before the first batch's sweep
  // ends adds its lines to the same report instead of replacing the first batch's.
  lineCount += withMines;
  for (int i = 0; i < found; ++i) {
    // Both the mark and the pending count must come before lineEffect: a line without mines is
    // processed within that call and lowers the count again at its end. The mark keeps the next
    // scan from paying the row twice.
    cellAt(0, lines[i].row)->isLineCounted = true;
    ++pendingEffects;
    lineEffect(lines[i]);
  }
  if (withMines > 0 && !DataCenter::getBool(kFlagRowRemovalRunning)) showLineWord(withMines, wordY);
}

void CNodeView::showLineWord(int lines, float y) {
  engine::Sprite* word = engine::Sprite::create(lineWord(lines));
  if (word == nullptr) return;
  word->setPosition({320, y});
  word->setVisible(false);
  addChild(word, 100);
  word->runAction(engine::Sequence::create(
      engine::DelayTime::create(0.3f), engine::Show::create(),
      engine::Spawn::create(engine::MoveBy::create(1, {0, 50}), engine::FadeOut::create(1)),
      engine::RemoveSelf::create()));
}

void CNodeView::lineEffect(tagLineInfo line) {
  // A row without mines has nothing to sweep and is settled at once, including its wrong signs.
  if (line.mines == 0) {
    processLine(line);
    return;
  }
  const float h = kCellSize * scale_;
  // Placed by the row's distance from the top of the scan, not by its board row. With 8 visible
  // rows and h = 90, index 0 gives 630 + 45 = 675 and index 1 gives 585.
  const float y =
      static_cast<float>(visibleRows - 1) * h - h * static_cast<float>(line.index) + h / 2;
  engine::Sprite* sweep = printFrameAction(
      "effect02_00%02d.png", 1, 7, 1.0f / 24, false, {320, y},
      [this, line](engine::Node* sprite, void*) {
        processLine(line);
        sprite->removeFromParent();
      },
      nullptr, this);
  if (sweep != nullptr) {
    sweep->setZOrder(10);
  } else {
    processLine(line);  // no sweep to wait for
  }
}

void CNodeView::processLine(tagLineInfo line) {
  // Settles a completed row from left to right. Unsigned cells need nothing, wrong signs are
  // judged as mistakes, and signed mines are marked resolved and cleared. The row counts as
  // complete even when some of its signs were wrong.
  for (int column = 0; column < boardWidth(); ++column) {
    tagNodeData* cell = cellAt(column, line.row);
    if (cell == nullptr || !cell->isSigned) continue;
    if (cell->type != eNT_Mine) {
      wrongSign(cell);
      continue;
    }
    if (cell->isResolved) continue;
    cell->isResolved = true;
    ++pendingEffects;
    // The first mine of the batch carries the batch's counts; its animation's end reports them.
    std::optional<tagLineMinesInfo> batch;
    // Zeroing the totals here makes the later mines carry nothing. Two rows found together with 2
    // and 1 mines give one report of 3 mines and 2 lines.
    if (lineMines >= 1) {
      batch = tagLineMinesInfo{lineMines, lineCount};
      lineMines = 0;
      lineCount = 0;
    }
    auto cleared = [this, batch](CBaseNode*) mutable {
      if (batch) EventCenter::post(kEventLineMines, &*batch);
      --pendingEffects;
    };
    if (cell->node != nullptr) {
      cell->node->correctSign(cleared, 0.2f);
      if (engine::Sprite* leaf = printFrameAction(
              "effect01_00%02d.png", 1, 6, 1.0f / 12, false, cell->node->getPosition(),
              [](engine::Node* sprite, void*) { sprite->removeFromParent(); }, nullptr,
              clipLayer)) {
        leaf->setZOrder(10);
      }
    }
    EventCenter::post(kEventMineCleared);
    // Without a sprite no animation would call this, and the count raised for the mine would stay
    // up and hold back the scrolling.
    if (cell->node == nullptr) cleared(nullptr);
  }
  // Releases the count that translateCheck raised for the line; its mines hold their own until
  // their animations end.
  --pendingEffects;
}

// --- scrolling -------------------------------------------------------------------------------

int CNodeView::popUpCheck(int top) const {
  // Counts the complete rows from `top` down to the first incomplete one. Unlike translateCheck it
  // pays no heed to isLineCounted, since rows already paid for must still scroll away. The loop
  // has no row limit and relies on a null cell past the board's end.
  const int width = boardWidth();
  for (int row = top;; ++row) {
    for (int column = 0; column < width; ++column) {
      const tagNodeData* cell = cellAt(column, row);
      if (cell == nullptr || !(cell->type == eNT_Prop || cell->isOpened || cell->isSigned)) {
        return row - top;
      }
    }
    // With no columns the inner loop finds nothing to stop at, and the search would never end.
    if (width <= 0) return 0;
  }
}

int CNodeView::rowsReadyToPop() {
  // Returns how many rows the board may scroll now, and also drives the line checks:
  // translateCheck runs on each call made while the board is at rest. It comes before the pending
  // test, so that lines found in this very call already hold the scroll back.
  if (popping) return 0;
  const int top = CNodeData::getInst()->topRow;
  translateCheck(top);
  const int complete = popUpCheck(top);
  if (complete < 3) return 0;
  // During fast line removal the board scrolls without waiting for the effects.
  if (pendingEffects > 0 && !DataCenter::getBool(kFlagRowRemovalRunning)) return 0;
  // Two complete rows stay above the first incomplete one: 5 complete rows let 3 go, and 2 let
  // none go.
  return complete - 2;
}

float CNodeView::popUpSeconds(int rows) const {
  // More rows scroll faster. The thresholds use whole-number division: with 8 visible rows they
  // are 5 and 2, so 1 or 2 rows run at 80, 3 to 5 at 320 and 6 or more at 480. With 90-unit cells,
  // 2 rows take 180 / 80 = 2.25 s and 3 rows take 270 / 320, about 0.84 s.
  float speed = 80;
  if (DataCenter::getBool(kFlagRowRemovalRunning) || forcePopUp) {
    speed = 3960;
  } else if (rows > 2 * visibleRows / 3) {
    speed = 480;
  } else if (rows > visibleRows / 3) {
    speed = 320;
  }
  return static_cast<float>(rows) * kCellSize / speed;
}

void CNodeView::gameAreaPopUp() {
  if (clipLayer == nullptr) return;
  // popRows must be set before this call. While `popping` is set, rowsReadyToPop returns 0, so no
  // second scroll starts and no lines are judged until the move ends.
  popping = true;
  const float seconds = popUpSeconds(popRows);
  // Cleared after popUpSeconds has read it, so a forced scroll speeds up one move only.
  forcePopUp = false;
  clipLayer->runAction(engine::Sequence::create(
      engine::MoveBy::create(seconds, {0, static_cast<float>(popRows) * kCellSize * scale_}),
      engine::CallFunc::create([this] {
        popping = false;
        // Read when the move ends, so listeners get the model's top row at that time. The event
        // carries the address of a local, which is valid only during the post.
        int top = topRow();
        EventCenter::post(kEventScrolled, &top);
      })));
}

void CNodeView::gameAreaMove(const engine::Vec2& delta) {
  if (clipLayer == nullptr) return;
  engine::Vec2 position = clipLayer->getPosition() + delta * (1 / scale_);
  // The far bound is the scaled board height less the window's, never below 0: 20 rows of 90 units
  // at scale 1 give 1800 - 770 = 1030.
  const float end = std::max(
      0.0f, std::trunc(scale_ * static_cast<float>(CNodeData::getInst()->blockRows) * kCellSize -
                       770 * scale_));
  // std::clamp needs its bounds in order, and on a board wider than 7 columns the scale is below 1
  // and the starting y can lie above `end`. Width 14 starts at -40 + 382.5 = 342.5.
  const float low = std::min(lowestClipY_, end);
  const float high = std::max(lowestClipY_, end);
  position.y = std::clamp(position.y, low, high);
  clipLayer->setPosition(position);
}

void CNodeView::extraRewards(int row) {
  // Grants at most one reward per call and moves the mark 10 rows on: with the mark at 10, row 10
  // earns one and the next is due at row 20.
  if (row < nextRewardRow) return;
  nextRewardRow += 10;
  sendToHud(kMsgExtraReward);
}

void CNodeView::useItemRewards() { sendToHud(kMsgPropUsed); }

// --- hints -----------------------------------------------------------------------------------

void CNodeView::update(float dt) {
  // Time without control does not count towards the hints, so none appears during an animation or
  // a menu that holds the control.
  if (!isControllable()) return;
  digitTipTimer += dt;
  mineTipTimer += dt;
  idleTimer += dt;
  if (digitTipInterval >= 0 && digitTipTimer > digitTipInterval) {
    digitTipTimer = 0;
    autoDigitTips(false);
  }
  if (mineTipInterval >= 0 && mineTipTimer > mineTipInterval) {
    mineTipTimer = 0;
    autoMineTips(false);
  }
  if (idleInterval >= 0 && idleTimer > idleInterval) {
    idleTimer = 0;
    idle();
  }
}

// A negative interval fails the test in update, which switches that hint off for good unless the
// interval is set again.
void CNodeView::disableAutoTips() { digitTipInterval = mineTipInterval = idleInterval = -1; }

namespace {

// The pointer of an idle hint: a ripple under a tapping hand, both looping.
engine::Node* createTipPointer() {
  // The tags are how showTipPointer finds the two sprites to start their loops. Either may be
  // absent when its image cannot be loaded.
  engine::Node* pointer = engine::Node::create();
  if (engine::Sprite* ripple = engine::Sprite::create("touch_effect01_0001.png")) {
    ripple->setTag(1);
    pointer->addChild(ripple);
  }
  if (engine::Sprite* hand = engine::Sprite::create("hand_action01_0001.png")) {
    hand->setTag(2);
    hand->setPosition({0, 70});
    pointer->addChild(hand);
  }
  return pointer;
}

engine::Action* loopFrames(const char* format, int frames, float delay) {
  engine::Animation* animation = engine::Animation::create();
  // Frames run from 1 to `frames` inclusive, unlike printFrameAction, whose `last` is left out.
  for (int i = 1; i <= frames; ++i) animation->addSpriteFrameWithFileName(strFormat(format, i));
  animation->setDelayPerUnit(delay);
  return engine::RepeatForever::create(engine::Animate::create(animation));
}

}  // namespace

void CNodeView::autoDigitTips(bool pointer) {
  // Looks in the window for opened digits with as many signs around them as they show and a closed
  // neighbour left, in other words for chords the player could try. The signs are counted, not
  // checked, so a hinted chord may still rest on a wrong one.
  const tagNodeData* first = nullptr;
  forEachWindowCell([&](tagNodeData* cell) {
    if (cell->type != eNT_Digit || !cell->isOpened || cell->isBusy) return;
    int signs = 0;
    bool closed = false;
    for (int d = 0; d < 8; ++d) {
      const tagNodeData* next =
          cellAt(cell->x + tagCoordinate::direction[d].x, cell->y + tagCoordinate::direction[d].y);
      if (next == nullptr || next->type == eNT_Prop) continue;
      signs += next->isSigned;
      closed = closed || (!next->isOpened && !next->isSigned);
    }
    if (signs != cell->digit || !closed) return;
    // Without the pointer, each digit found plays its own hint; with it, only the first is
    // remembered, because there is a single pointer to place.
    if (!pointer) {
      if (cell->node != nullptr) cell->node->digitTips();
    } else if (first == nullptr) {
      first = cell;
    }
  });
  if (pointer) showTipPointer(first);
}

void CNodeView::showTipPointer(const tagNodeData* cell) {
  if (cell == nullptr || cell->node == nullptr || tipPointerShown != 0 || clipLayer == nullptr) {
    return;
  }
  // Built on first use and then reused. As a child of clipLayer it scrolls along with the cell it
  // points at.
  if (tipPointer == nullptr) {
    tipPointer = createTipPointer();
    clipLayer->addChild(tipPointer, 100);
  }
  tipPointer->setPosition(cell->node->getPosition() + engine::Vec2{0, 10});
  tipPointer->setVisible(true);
  if (engine::Node* ripple = tipPointer->getChildByTag(1)) {
    ripple->runAction(loopFrames("touch_effect01_00%02d.png", 19, 1.0f / 24));
  }
  if (engine::Node* hand = tipPointer->getChildByTag(2)) {
    hand->runAction(loopFrames("hand_action01_00%02d.png", 17, 1.0f / 24));
  }
  tipPointerShown = 1;
}

void CNodeView::autoMineTips(bool pointer) {
  // Picks the first closed, unsigned mine in the window with 1 to 7 opened neighbours, so a mine
  // with no opened cell beside it is not given away. The walk cannot be broken off, so later cells
  // are skipped once `first` is set.
  const tagNodeData* first = nullptr;
  forEachWindowCell([&](tagNodeData* cell) {
    if (first != nullptr || cell->type != eNT_Mine || cell->isBusy || cell->isOpened ||
        cell->isSigned) {
      return;
    }
    int open = 0;
    for (int d = 0; d < 8; ++d) {
      const tagNodeData* next =
          cellAt(cell->x + tagCoordinate::direction[d].x, cell->y + tagCoordinate::direction[d].y);
      if (next != nullptr && next->type != eNT_Prop && next->isOpened) ++open;
    }
    if (open >= 1 && open <= 7) first = cell;
  });
  if (first == nullptr || first->node == nullptr) return;
  if (pointer) {
    showTipPointer(first);
  } else {
    first->node->mineTips_01();
  }
}

void CNodeView::idle() {
  // The old pointer must go first, since showTipPointer does nothing until tipPointerShown is back
  // at 0. Then an even chance picks a chord or a mine, and nothing is shown if that kind has no
  // candidate.
  if (tipPointerShown > 0) {
    hideTipPointer();
    --tipPointerShown;
  }
  if (lrand48() % 2 == 1) {
    autoDigitTips(true);
  } else {
    autoMineTips(true);
  }
}

// --- frame animations ------------------------------------------------------------------------

engine::Sprite* CNodeView::printFrameAction(const std::string& format, int first, int last,
                                            float frameDelay, bool loop, engine::Vec2 position,
                                            FrameCallback callback, void* data,
                                            engine::Node* parent) {
  // Plays frames `first` to `last` - 1 on a new sprite: 1 to 6 at 0.03 s shows five frames in 0.15
  // s. A null result means the callback will never run, so a caller that depends on it must do
  // that work itself, as lineEffect does.
  if (parent == nullptr) return nullptr;
  engine::Animation* animation = engine::Animation::create();
  for (int i = first; i < last; ++i) {
    animation->addSpriteFrameWithFileName(strFormat(format.c_str(), i));
  }
  animation->setDelayPerUnit(frameDelay);
  engine::Sprite* sprite = engine::Sprite::create(strFormat(format.c_str(), first));
  if (sprite == nullptr) return nullptr;
  sprite->setPosition(position);
  parent->addChild(sprite, 1);
  // The callback ends each pass, so a looping animation calls it again and again. The sprite is
  // not removed here; that is left to the callback.
  engine::FiniteTimeAction* pass =
      engine::Sequence::create(engine::Animate::create(animation),
                               engine::CallFuncN::create([callback, data](engine::Node* node) {
                                 if (callback) callback(node, data);
                               }));
  if (loop) {
    sprite->runAction(engine::RepeatForever::create(static_cast<engine::ActionInterval*>(pass)));
  } else {
    sprite->runAction(pass);
  }
  return sprite;
}

engine::Sprite* CNodeView::printFrameActionLost(const std::string& format, int first, int last,
                                                float frameDelay, bool loop, engine::Vec2 position,
                                                FrameCallback callback, void* data,
                                                engine::Node* parent) {
  // Control is taken before the animation starts and is not returned here, so the callback has to
  // see to that.
  lostControll();
  return printFrameAction(format, first, last, frameDelay, loop, position, std::move(callback),
                          data, parent);
}

// Plays the light over a cell, then removes it and runs `then`. The board has no control
// meanwhile, so `then` must call onControll, as both callbacks in shortPress do. The light is a
// child of the view, which is why its place comes from coordinateToPos and not from the cell's
// sprite.
void CNodeView::lightEffect(const tagCoordinate& coordinate, std::function<void()> then) {
  engine::Vec2 position;
  coordinateToPos(coordinate, position);
  printFrameActionLost(
      "light_0000%d.png", 1, 6, 0.03f, false, position + engine::Vec2{20, 70},
      [then](engine::Node* light, void*) {
        light->removeFromParent();
        then();
      },
      nullptr, this);
}

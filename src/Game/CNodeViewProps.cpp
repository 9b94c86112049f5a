// CNodeView's props and items: the floor obstacles and their items, the turtle, the two waters,
// the mine hint, digit solving, the star burst, fast line removal and invincibility. Each tool
// prop digs in safe mode (mines are signed, never exploded) and is consumed when it acts.
#include <memory>

#include "Game/CBaseNode.h"
#include "Game/CBaseNodeEffect.h"
#include "Game/CNodeData.h"
#include "Game/CNodeView.h"
#include "Public/CClipLayer.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Sprite.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"

namespace {

constexpr int kSoundTurtle = 16;
constexpr int kSoundWater = 17;

// Passed to the walker's moveEffect as the length of the walk; the step callback in activeItem_01
// digs one cell each time it runs.
constexpr int kTurtleMoves = 8;
constexpr const char* kRemoveLineTimer = "removeLineUpdate";
constexpr const char* kInvincibleTimer = "wudiUpdate";

// The sound number for a collected item, or -1 when the type has none. gainItem returns on
// eNIT_None before it asks.
int itemSound(int itemType) {
  switch (itemType) {
    case eNIT_Heart:
      return 13;
    case eNIT_Time:
      return 15;
    case eNIT_Star:
      return 12;
    case eNIT_Word:
      return 14;
    default:
      return -1;
  }
}

// A used obstacle no longer counts, so a row clearing that meets it again does not collect its
// item a second time.
bool isFloorObstacle(const tagNodeData& cell) {
  return cell.type == eNT_Prop && !cell.isUsed &&
         (cell.propType == eNPT_Prop01 || cell.propType == eNPT_Prop02);
}

// A tool prop acting: consumed, and its sprite back to a plain open cell.
void consume(tagNodeData* cell) {
  cell->use();
  if (cell->node != nullptr) cell->node->removeInvalid();
}

// Signs the mine directly in the model and on the sprite, without going through openGrid. Both
// callers first check that the mine is neither resolved nor signed.
void signInSafeMode(tagNodeData* cell) {
  cell->isSigned = true;
  if (cell->node != nullptr) cell->node->sign(true);
}

}  // namespace

int CNodeView::obstacleSound(int propType) { return propType == eNPT_Prop01 ? 11 : 10; }

// Sends a tap on an unused, idle prop to its effect. Some props act within this call, while the
// water and the star burst finish in later callbacks. The busy test keeps a tap away from a turtle
// whose entry is still playing.
void CNodeView::pressProp(tagCoordinate& coordinate) {
  tagNodeData* cell = cellAt(coordinate);
  if (cell == nullptr || cell->type != eNT_Prop || cell->isUsed || cell->isBusy) return;
  // An obstacle posts this on its first tap only, because gainItem then raises crackStage. The
  // turtle is left out since a tap does not start it.
  if (cell->crackStage == 0 && cell->propType != eNPT_Prop03) {
    EventCenter::post(kEventPropTouched, cell);
  }
  switch (cell->propType) {
    case eNPT_Prop01:
    case eNPT_Prop02:
      gainItem(cell, coordinate);
      playSound(obstacleSound(cell->propType));
      break;
    case eNPT_Prop04:
      activeItem_02(cell, coordinate, false);
      break;
    case eNPT_Prop05:
      acitveItem_03(cell);
      break;
    case eNPT_Prop06:
    case eNPT_Prop07:
    case eNPT_Prop08:
      // The digit to solve comes from the enum value itself, so these three values must stay
      // consecutive and renumbering them changes which digits are solved.
      activeItem_04(cell, cell->propType - 4);
      break;
    case eNPT_Prop09:
      activeItem_02(cell, coordinate, true);
      break;
    case eNPT_Prop10: {
      engine::Vec2 position;
      coordinateToPos(coordinate, position);
      // A copy, because the callback runs after the animation, when the caller's coordinate may no
      // longer exist.
      const tagCoordinate at = coordinate;
      // Frames 1 to 8 at 0.05 s each, so the burst acts after about 0.4 s. Control is taken away
      // meanwhile, and userItem_05 gives it back and consumes the prop.
      printFrameActionLost(
          "starEffect_%03d.png", 1, 9, 0.05f, false, position,
          [this, at](engine::Node* effect, void*) { userItem_05(effect, at); }, nullptr, this);
      break;
    }
    case eNPT_Prop11:
      userItem_06(cell);
      break;
    case eNPT_Prop12:
      userItem_07(cell);
      break;
    default:
      break;  // the turtle walks on a slide
  }
}

// --- floor obstacles -------------------------------------------------------------------------

void CNodeView::gainItem(tagNodeData* cell, tagCoordinate& coordinate) {
  // Each call moves the obstacle one stage on: intact (0) to cracked (1), cracked to broken (2),
  // then collected. An intact obstacle therefore takes three taps, while code that sets crackStage
  // to 2 makes the next call collect at once.
  switch (cell->crackStage) {
    case 0:
      cell->crackStage = 1;
      if (cell->node != nullptr) cell->node->crack(clipLayer);
      break;
    case 1:
      cell->crackStage = 2;
      if (cell->node != nullptr) cell->node->breakUp(clipLayer);
      break;
    default: {
      cell->use();
      if (cell->node != nullptr) cell->node->gainItem(cell);
      // An obstacle without an item is still used up, but posts no event and plays no item sound.
      if (cell->itemType == eNIT_None) break;
      tagItemGainInfo info;
      info.itemType = cell->itemType;
      coordinateToPos(coordinate, info.position);
      // The event carries a pointer to a local, which is valid only until this block ends.
      EventCenter::post(kEventItemGained, &info);
      playSound(itemSound(cell->itemType));
      break;
    }
  }
}

// --- turtle ----------------------------------------------------------------------------------

void CNodeView::activeItem_01(tagNodeData* cell, tagCoordinate& coordinate, int direction) {
  if (cell->isUsed || cell->node == nullptr || clipLayer == nullptr) return;
  cell->node->stopAllActions();
  // Until its entry ends and consumes it, the turtle is busy: a second slide starts no walk.
  cell->isBusy = true;
  // Shared by the callbacks below, which run after this method has returned.
  auto walk = std::make_shared<TurtleWalk>();
  walk->start = coordinate;
  walk->direction = direction;
  // The three callbacks are, in order, the end of the entry, one step of the walk, and the end of
  // the walk.
  CBaseNodeEffect_01* effect = CBaseNodeEffect_01::create(
      [this, walk](engine::Node*) { userItem_01(walk); },
      [this, walk](engine::Node*) {
        // Counted before the position is computed, so the first cell dug is the neighbour and not
        // the turtle's own. From (4, 20) with step (1, 0), the first call digs (5, 20) and the
        // third (7, 20).
        ++walk->dug;
        const tagCoordinate& step = tagCoordinate::direction[walk->direction];
        tagCoordinate next(walk->start.x + step.x * walk->dug, walk->start.y + step.y * walk->dug);
        openGrid(next, true, true);
      },
      [this](engine::Node*) {
        onControllByDelay();
        --pendingEffects;
      });
  // Without a walker no callback would clear the busy mark, so it is cleared here and the prop
  // stays usable.
  if (effect == nullptr) {
    cell->isBusy = false;
    return;
  }
  walk->effect = effect;
  effect->setPosition(cell->node->getPosition());
  clipLayer->addChild(effect, 100);
  // Raised before the entry starts and lowered by the last callback, so the effect counts as
  // pending for the whole walk.
  ++pendingEffects;
  effect->enterEffect();
}

// Runs when the entry ends: consumes the prop, then sets the walker moving. The cell is looked up
// again from the start coordinate, since the walk holds no cell pointer.
void CNodeView::userItem_01(const std::shared_ptr<TurtleWalk>& walk) {
  if (tagNodeData* cell = cellAt(walk->start)) {
    cell->isBusy = false;
    consume(cell);
  }
  const tagCoordinate& step = tagCoordinate::direction[walk->direction];
  // The cast relies on activeItem_01 storing nothing but a CBaseNodeEffect_01 in walk->effect. The
  // y step is negated because rows count downwards while node positions grow upwards: a step of
  // (0, 1) moves the sprite by (0, -90).
  static_cast<CBaseNodeEffect_01*>(walk->effect)
      ->moveEffect(
          {kCellSize * static_cast<float>(step.x), -kCellSize * static_cast<float>(step.y)},
          kTurtleMoves);
  useItemRewards();
  playSound(kSoundTurtle);
}

// --- water -----------------------------------------------------------------------------------

void CNodeView::activeItem_02(tagNodeData* cell, tagCoordinate& coordinate, bool large) {
  if (cell->isUsed || clipLayer == nullptr) return;
  // Only the model is marked used here, which blocks a second tap. The sprite keeps its look until
  // userItem_02 has a target.
  cell->use();
  CLayerManager::getInst()->showUI(eLT_WaterAim, true);
  lostControll();
  forEachWindowCell([](tagNodeData* each) {
    // Darkens the cells that are already opened, signed or hold a prop, so the untouched ones
    // stand out while the player aims.
    if ((each->isOpened || each->type == eNT_Prop || each->isSigned) && each->node != nullptr) {
      each->node->darkness();
    }
  });
  if (CBaseNodeEffect_03* drop = CBaseNodeEffect_03::create(large ? 1 : 0)) {
    const engine::Vec2 at = cell->node != nullptr ? cell->node->getPosition() : engine::Vec2{};
    drop->setPosition(at + engine::Vec2{0, 65});
    clipLayer->addChild(drop, 100, kWaterDropTag);
  }
  // Until a target is picked this holds the prop's own cell, which userItem_02 needs to clean up
  // its sprite.
  water_ = WaterTarget{large, coordinate};
  // Lowered again in itemEffect_02CB, once the water has landed.
  ++pendingEffects;
}

void CNodeView::userItem_02(engine::Vec2 point) {
  if (!water_) return;
  tagCoordinate target;
  // A touch outside the board leaves the picker open.
  if (!posToCoordinate(point, target) || cellAt(target) == nullptr) return;
  forEachWindowCell([](tagNodeData* each) {
    if (each->node != nullptr) each->node->lightup();
  });
  clipLayer->removeChildByTag(kWaterDropTag);
  // water_->cell is still the prop's cell here; it must be read before the next statement
  // overwrites it with the target.
  if (tagNodeData* cell = cellAt(water_->cell); cell != nullptr && cell->node != nullptr) {
    cell->node->removeInvalid();
  }
  water_->cell = target;
  if (CBaseNodeEffect_04* splash =
          CBaseNodeEffect_04::create([this](engine::Node*) { itemEffect_02CB(); })) {
    splash->setPosition(point + engine::Vec2{0, 100});
    addChild(splash, 100);
    splash->runEffect();
  } else {
    // With no splash to wait for, the digging runs directly; otherwise control and the pending
    // count would not be released.
    itemEffect_02CB();
  }
  CLayerManager::getInst()->dispath(eLT_WaterAim, kMsgClosePicker, nullptr);
  useItemRewards();
  playSound(kSoundWater);
}

void CNodeView::itemEffect_02CB() {
  if (!water_) return;
  // Copied and cleared before digging, so a repeated callback finds nothing waiting and cannot
  // lower pendingEffects twice.
  const WaterTarget water = *water_;
  water_.reset();
  tagCoordinate centre = water.cell;
  openGrid(centre, true, true);
  // The small water digs the target and its eight neighbours, a 3 × 3 block. The large one also
  // digs the neighbours of each neighbour, which widens it to 5 × 5. That takes 1 + 8 + 64 = 73
  // calls for 25 cells, so openGrid meets the same cell several times.
  for (int d = 0; d < 8; ++d) {
    tagCoordinate next = water.cell + tagCoordinate::direction[d];
    openGrid(next, true, true);
    if (!water.large) continue;
    for (int e = 0; e < 8; ++e) {
      tagCoordinate outer = next + tagCoordinate::direction[e];
      openGrid(outer, true, true);
    }
  }
  onControllByDelay();
  --pendingEffects;
}

// --- hints and solving -----------------------------------------------------------------------

void CNodeView::acitveItem_03(tagNodeData* cell) {
  if (cell->isUsed) return;
  consume(cell);
  forEachWindowCell([](tagNodeData* each) {
    // Only mines still to be dealt with get the hint; signed, opened, resolved or busy ones are
    // skipped.
    if (each->type == eNT_Mine && !each->isOpened && !each->isSigned && !each->isResolved &&
        !each->isBusy && each->node != nullptr) {
      each->node->mineTips_02();
    }
  });
  useItemRewards();
}

void CNodeView::activeItem_04(tagNodeData* cell, int digit) {
  if (cell->isUsed) return;
  consume(cell);
  forEachWindowCell([this, digit](tagNodeData* each) {
    // Matching digits are solved whether or not they were open. They are opened without flooding,
    // and then the mines around them are handled.
    if (each->type != eNT_Digit || each->digit != digit) return;
    tagCoordinate at(each->x, each->y);
    openGrid(at, true, false);
    for (int d = 0; d < 8; ++d) {
      tagCoordinate around = at + tagCoordinate::direction[d];
      const tagNodeData* next = cellAt(around);
      // A mine may touch several matching digits; this test skips it once it has been dealt with.
      // Neighbours are looked up on the board, so they may lie just outside the window.
      if (next != nullptr && next->type == eNT_Mine && !next->isSigned && !next->isOpened &&
          !next->isResolved && !next->isBusy) {
        openGrid(around, true, false);
      }
    }
  });
  useItemRewards();
}

// --- star burst ------------------------------------------------------------------------------

void CNodeView::userItem_05(engine::Node* effect, tagCoordinate coordinate) {
  // Comes before the early return below, so the control taken for the animation is given back even
  // when the prop can no longer act.
  onControll();
  if (effect != nullptr) effect->removeFromParent();
  tagNodeData* cell = cellAt(coordinate);
  if (cell == nullptr || cell->isUsed) return;
  consume(cell);
  for (int d = 0; d < 8; ++d) {
    tagNodeData* next = cellAt(coordinate + tagCoordinate::direction[d]);
    if (next == nullptr) continue;
    if (next->type == eNT_Mine) {
      if (!next->isResolved && !next->isSigned) signInSafeMode(next);
      continue;
    }
    // Not a mine, so the sign was wrong; it is taken off before the cell is opened or left alone.
    if (next->isSigned) {
      next->isSigned = false;
      if (next->node != nullptr) next->node->cancelSign();
    }
    if (next->type == eNT_Prop || next->isResolved) continue;
    // A safe cell around the burst becomes a broken floor obstacle holding a star.
    if (!next->isOpened) {
      next->isOpened = true;
      if (next->node != nullptr) next->node->open(true);
    }
    // isFloorObstacle and pressProp reject used cells, so the mark must be cleared for the star to
    // be collectable.
    next->isUsed = false;
    if (next->node != nullptr) next->node->printXingXing();
    // The cell gives up its former type, so activeItem_04 no longer finds it as a digit. With
    // crackStage 2 a single tap collects the star.
    next->type = eNT_Prop;
    next->propType = eNPT_Prop01;
    next->itemType = eNIT_Star;
    next->crackStage = 2;
  }
}

// --- fast line removal -----------------------------------------------------------------------

bool CNodeView::curRowIsNull(int row) const {
  // A row counts as empty when each cell found in it is opened or resolved; a signed mine that is
  // neither still makes it non-empty. Missing cells are skipped, so a row beyond the board also
  // counts as empty, which is why the caller needs its own bound.
  for (int column = 0; column < boardWidth(); ++column) {
    const tagNodeData* cell = cellAt(column, row);
    if (cell != nullptr && !cell->isResolved && !cell->isOpened) return false;
  }
  return true;
}

void CNodeView::userItem_06(tagNodeData* cell) {
  if (cell->isUsed) return;
  consume(cell);
  CNodeData* board = CNodeData::getInst();
  fastRemoveLines = fastRemoveRowInit + headStrength.FastRemoveRowAdd;
  maxRow = board->totalRows;
  curRow = board->topRow;
  // The search stops at the last row generated: past it there is nothing to clear.
  while (curRow < board->totalRows && curRowIsNull(curRow)) ++curRow;
  curRowIndex = curRow;
  // The first two rows are cleared at once and the timer does two more every half second. The
  // index advances by timeFastRemoveLines, so a step above 2 would leave rows out and a step of 1
  // would visit rows twice.
  removeLineCB(curRowIndex);
  removeLineCB(curRowIndex + 1);
  curRowIndex += timeFastRemoveLines;
  DataCenter::setBool(kFlagRowRemovalRunning, true);
  lostControll();
  schedule([this](float dt) { removeLineUpdate(dt); }, kRemoveLineTimer, 0.5f);
}

void CNodeView::removeLineUpdate(float) {
  // A paused tick returns before the index moves, so no rows are lost and the removal resumes
  // where it stopped.
  if (DataCenter::getBool(kFlagPaused)) return;
  removeLineCB(curRowIndex);
  removeLineCB(curRowIndex + 1);
  maxRow = CNodeData::getInst()->totalRows;
  curRowIndex += timeFastRemoveLines;
  // With a step of 2, curRow 10 and fastRemoveLines 6, rows 10 and 11 go on the tap and three
  // ticks clear 12 to 17. The index is then 18, which is no longer below 10 + 6 + 2, so the timer
  // stops. Reaching the last generated row ends it earlier.
  if (curRowIndex < curRow + fastRemoveLines + 2 && curRowIndex < maxRow) return;
  unschedule(kRemoveLineTimer);
  DataCenter::setBool(kFlagRowRemovalRunning, false);
  forcePopUp = true;
  onControll();
}

// Deals with one row by cell type: mines are signed, floor obstacles collected, other closed cells
// opened. A row beyond the board has no cells and is passed over, so the callers may ask for
// curRowIndex + 1 unchecked.
void CNodeView::removeLineCB(int row) {
  for (int column = 0; column < boardWidth(); ++column) {
    tagNodeData* cell = cellAt(column, row);
    if (cell == nullptr) continue;
    if (cell->type == eNT_Mine) {
      if (!cell->isResolved && !cell->isSigned) signInSafeMode(cell);
    } else if (isFloorObstacle(*cell)) {
      if (cell->node != nullptr) cell->node->removeInvalid();
      // Skips the cracking stages, so the gainItem call below collects the item straight away.
      cell->crackStage = 2;
      tagCoordinate at(column, row);
      gainItem(cell, at);
    } else if (cell->type == eNT_Prop) {
      // A tool prop stays where it is.
    } else if (!cell->isOpened && !cell->isResolved) {
      // A wrong sign stays on the cell: the row's detection as a line judges it.
      cell->isOpened = true;
      if (cell->node != nullptr) cell->node->open(true);
    }
  }
}

// --- invincibility ---------------------------------------------------------------------------

void CNodeView::userItem_07(tagNodeData* cell) {
  if (cell->isUsed) return;
  consume(cell);
  // Set before unMatchEffect, which shows this value as the label's first text.
  nUnMatchedTime = nUnMatchedTimeInit + headStrength.UnMatchTimeAdd;
  curTime = nUnMatchedTime;
  // The timer and the effect's nodes are already there, so they are kept; scheduling again is not
  // needed.
  if (DataCenter::getBool(kFlagInvincible)) {
    // A second prop restarts the countdown; the light waits for 3 again.
    if (unmatchLight != nullptr && blinkAction != nullptr) {
      unmatchLight->stopAction(blinkAction);
      unmatchLight->setOpacity(255);
    }
    blinkAction = nullptr;
    return;
  }
  unMatchEffect();
  schedule([this](float dt) { wudiUpdate(dt); }, kInvincibleTimer, 1.0f);
  DataCenter::setBool(kFlagInvincible, true);
}

// Runs once a second and shows curTime before lowering it. Starting from 5, the ticks show 5, 4,
// 3, 2, 1, 0, and the seventh, at -1, ends the invincibility. Paused ticks do not count.
void CNodeView::wudiUpdate(float) {
  if (DataCenter::getBool(kFlagPaused)) return;
  if (auto* label = dynamic_cast<engine::LabelAtlas*>(unmatchLabel)) {
    label->setString(std::to_string(curTime));
  }
  // An exact match, so that only one blinking action is started per countdown. The action is kept
  // so that a second prop can stop it.
  if (curTime == 3 && unmatchLight != nullptr) {
    blinkAction = unmatchLight->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(1), engine::FadeOut::create(1))));
  }
  if (curTime == -1) {
    unschedule(kInvincibleTimer);
    DataCenter::setBool(kFlagInvincible, false);
    removeUnMatchEffct();
  }
  --curTime;
}

void CNodeView::unMatchEffect() {
  // The effect hangs on the view's parent when there is one, so it does not belong to the view's
  // own children and has to be removed explicitly.
  engine::Node* parent = getParent() != nullptr ? getParent() : this;
  if (engine::Sprite* light = engine::Sprite::create("unmatchlight.png")) {
    const engine::Size size = light->getContentSize();
    // Stretches the picture to 640 × 960, so one of 320 × 480 is scaled by 2. The test avoids
    // dividing by zero for an empty picture.
    if (size.width > 0 && size.height > 0) {
      light->setScaleX(640 / size.width);
      light->setScaleY(960 / size.height);
    }
    light->setPosition({320, 480});
    parent->addChild(light, 100);
    unmatchLight = light;
  }
  // Loops frames 1 to 15, 1.5 s a round, until removeUnMatchEffct takes the sprite down.
  unmatchTitle = printFrameAction("unmatchTitle_%05d.png", 1, 16, 0.1f, true, {320, 747}, nullptr,
                                  nullptr, parent);
  if (engine::LabelAtlas* label =
          labelAtlas(std::to_string(nUnMatchedTime), "digit_09.png", 33, 53, '0')) {
    label->setPosition({470, 712});
    parent->addChild(label, 5);
    unmatchLabel = label;
  }
}

void CNodeView::removeUnMatchEffct() {
  // Iterates over the addresses of the fields so that the fields themselves are reset. This makes
  // a second call harmless and covers parts that were not created.
  for (engine::Node** node : {&unmatchLight, &unmatchTitle, &unmatchLabel}) {
    if (*node != nullptr) (*node)->removeFromParent();
    *node = nullptr;
  }
  // The light owned this action, so the pointer must not outlive it.
  blinkAction = nullptr;
}

// The static counters keep their values; userItem_06 and userItem_07 set them afresh before
// scheduling their timers.
void CNodeView::stopTimedProps(bool removeEffect) {
  unschedule(kRemoveLineTimer);
  unschedule(kInvincibleTimer);
  DataCenter::setBool(kFlagRowRemovalRunning, false);
  DataCenter::setBool(kFlagInvincible, false);
  if (removeEffect) removeUnMatchEffct();
}

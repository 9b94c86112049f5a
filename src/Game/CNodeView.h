// CNodeView: the screen a game is played on. It shows a window onto the board model (CNodeData),
// turns taps and slides into digging, signing and chording, takes lives for mistakes, finds and
// clears completed rows, scrolls the board, gives hints and applies the props lying on the board.
// The cell sprites (CBaseNode) play the animations; the rules that must wait for one wait on the
// cell's busy mark and the completion callback the sprite runs. The game views derive from it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Game/tagCoordinate.h"
#include "Game/tagNodeData.h"
#include "app/CBaseUI.h"
#include "engine/core/Types.h"
#include "net/EventIds.h"
#include "tables/TableRows.h"

namespace engine {
class Action;
class Layer;
class Node;
class Sprite;
}  // namespace engine
class CClipLayer;
class CNodeData;
class CBaseNode;

// A completed row found by the line detection.
struct tagLineInfo {
  int index = 0;  // 0 … 11: position below the top row
  int row = 0;
  int mines = 0;  // signed mines of the row: the ones its completion clears
};

// Event 21: an item was collected.
struct tagItemGainInfo {
  int itemType = eNIT_None;
  engine::Vec2 position;
};

// Event 25: the first mine of a batch of completed lines has been cleared.
struct tagLineMinesInfo {
  int mines = 0;
  int lines = 0;
};

class CNodeView : public CBaseUI {
 public:
  // Board events posted on the event bus.
  // Layer messages this view handles, and those it sends to its heads-up display.
  enum eViewMessage : int {
    kMsgTimeOver = 2,
    kMsgRevive = 9,
    kMsgGiveUp = 11,
    kMsgTargetPicked = 13,
    kMsgClosePicker = 14,
    kMsgReviveDone = 501,
    kMsgStartPlay = 502,
    kMsgExtraReward = 503,
    kMsgPropUsed = 504,
  };
  static constexpr float kCellSize = 90;
  static constexpr int kLineScanRows = 12;
  static constexpr int kWaterDropTag = 100;

  CNodeView() = default;
  ~CNodeView() override;
  static CNodeView* create() { return engine::createObject<CNodeView>(); }
  bool init() override;

  // --- building ---
  void initGameView(int width);
  void logicGameView(const engine::Vec2& start);

  // --- geometry ---
  bool posToCoordinate(const engine::Vec2& point, tagCoordinate& coordinate) const;
  void coordinateToPos(const tagCoordinate& coordinate, engine::Vec2& point) const;
  tagNodeData* selectData(engine::Vec2 point) const;
  float getCurCellWidth() const { return kCellSize * scale_; }
  float getCurCellHeight() const { return kCellSize * scale_; }
  // The neighbour-table index of a slide from `start` to `end` (0 left, 1 down, 2 right, 3 up).
  static int slideDirection(engine::Vec2 start, engine::Vec2 end);

  // --- input ---
  void shortTouch(engine::Vec2 point) override;
  void longTouch(engine::Vec2 point) override {}
  void touchMove(engine::Vec2 current, engine::Vec2 previous) override {}
  void touchSlide(engine::Vec2 start, engine::Vec2 end) override;
  void dispath(int type, void* data) override;
  void lostControll() override;
  void onControll() override;
  virtual void shortPress(tagCoordinate& coordinate);
  virtual void longPress(tagCoordinate& coordinate) {}
  virtual void slidePress(tagCoordinate& coordinate, int direction);

  // --- rules ---
  void sign(tagCoordinate& coordinate);
  void cancelSign(tagCoordinate& coordinate);
  void openGrid(tagCoordinate& coordinate, bool signMode, bool flood);
  void scanAround(int x, int y, float delay);
  void pressDigit(tagCoordinate& coordinate);
  void steppedMine(tagNodeData* cell, tagCoordinate& coordinate);
  void wrongSign(tagNodeData* cell);
  void lostLifeEffect(void* coordinate);
  void hurt();

  // --- lines and scrolling ---
  void translateCheck(int topRow);
  void lineEffect(tagLineInfo line);
  int popUpCheck(int topRow) const;
  // The frame's scroll decision: how many rows the area may pop up now (0 while a pop-up runs,
  // fewer than three rows are complete, or the effects of the last lines are still playing).
  int rowsReadyToPop();
  void gameAreaPopUp();
  void gameAreaMove(const engine::Vec2& delta);
  void extraRewards(int row);
  void useItemRewards();

  // --- hints ---
  void update(float dt) override;
  void autoDigitTips(bool pointer);
  void autoMineTips(bool pointer);
  void disableAutoTips();
  void onControllByDelay();

  // --- virtual operations of the board views ---
  virtual void handleEvents(int eventId, void* data) override {}
  virtual void passOver();
  virtual void gameOver();
  virtual void idle();
  virtual void enableAutoTips() {}

  // --- props and items ---
  void pressProp(tagCoordinate& coordinate);
  void gainItem(tagNodeData* cell, tagCoordinate& coordinate);
  void activeItem_01(tagNodeData* cell, tagCoordinate& coordinate, int direction);
  // A turtle walking: its start and direction, how many cells it has dug, its walker sprite.
  struct TurtleWalk {
    tagCoordinate start;
    int direction = 0;
    int dug = 0;
    engine::Node* effect = nullptr;
  };
  void userItem_01(const std::shared_ptr<TurtleWalk>& walk);
  void activeItem_02(tagNodeData* cell, tagCoordinate& coordinate, bool large);
  void userItem_02(engine::Vec2 point);
  void itemEffect_02CB();
  void acitveItem_03(tagNodeData* cell);
  void activeItem_04(tagNodeData* cell, int digit);
  void userItem_05(engine::Node* effect, tagCoordinate coordinate);
  void userItem_06(tagNodeData* cell);
  void removeLineCB(int row);
  void removeLineUpdate(float dt);
  bool curRowIsNull(int row) const;
  void userItem_07(tagNodeData* cell);
  void wudiUpdate(float dt);
  void unMatchEffect();
  void removeUnMatchEffct();
  // Stops a running fast line removal and invincibility: their timers and flags, and with
  // `removeEffect` the invincibility effect. A view leaving the scene keeps the effect's nodes
  // (its parent is taking them down with it) but must not leave the flags set for the next game.
  void stopTimedProps(bool removeEffect = true);

  // A sprite playing the picture files `format` % i for i = first … last − 1, each `frameDelay`
  // seconds, at `position` on `parent` (z-order 1); `callback(sprite, data)` runs after it. With
  // `loop` the animation and the callback repeat for ever.
  using FrameCallback = std::function<void(engine::Node*, void*)>;
  engine::Sprite* printFrameAction(const std::string& format, int first, int last, float frameDelay,
                                   bool loop, engine::Vec2 position, FrameCallback callback,
                                   void* data, engine::Node* parent);
  // The same after taking control away from the view.
  engine::Sprite* printFrameActionLost(const std::string& format, int first, int last,
                                       float frameDelay, bool loop, engine::Vec2 position,
                                       FrameCallback callback, void* data, engine::Node* parent);

  // --- read back by the game views, the display and tests ---
  CClipLayer* getClipLayer() const { return clipLayer; }
  engine::Layer* getBoardLayer() const { return boardLayer; }
  float getScale() const { return scale_; }
  int getVisibleRows() const { return visibleRows; }
  int getPendingEffects() const { return pendingEffects; }
  bool isPopping() const { return popping; }
  int getPopRows() const { return popRows; }
  void setPopRows(int rows) { popRows = rows; }
  int getNextRewardRow() const { return nextRewardRow; }
  int getLineMines() const { return lineMines; }
  int getHudLayerId() const { return hudLayerId; }
  void setHudLayerId(int id) { hudLayerId = id; }
  void setTipIntervals(float digit, float mine, float idleSeconds) {
    digitTipInterval = digit;
    mineTipInterval = mine;
    idleInterval = idleSeconds;
  }
  engine::Node* getTipPointer() const { return tipPointer; }
  engine::Node* getUnmatchLabel() const { return unmatchLabel; }
  engine::Node* getUnmatchLight() const { return unmatchLight; }
  const HeadImgStrenth& getHeadStrength() const { return headStrength; }
  void setHeadStrength(const HeadImgStrenth& row) { headStrength = row; }
  // The seconds the current scroll takes for `rows` rows.
  float popUpSeconds(int rows) const;

  // Module-wide values of the timed props, shared by all views.
  static int fastRemoveRowInit;
  static int timeFastRemoveLines;
  static int fastRemoveLines;
  static int curRow;
  static int curRowIndex;
  static int maxRow;
  static int nUnMatchedTimeInit;
  static int nUnMatchedTime;
  static int curTime;

 protected:
  // A new game starts unpaused, with no fast removal or invincibility left by the last one.
  void clearFlagsOfLastGame();
  // The game views' background picture, centred under the board (z-order 0).
  void addBackground();
  tagNodeData* cellAt(const tagCoordinate& coordinate) const;
  tagNodeData* cellAt(int x, int y) const { return cellAt(tagCoordinate(x, y)); }
  int topRow() const;
  int boardWidth() const;
  void restartHints();
  // The sound of a tap on a floor obstacle of `propType`.
  static int obstacleSound(int propType);
  // scanAround's recursion, with the board looked up once.
  void floodFrom(CNodeData& board, int x, int y, float delay);
  // The idle hint's pointer over `cell` (created on first use), unless one is shown.
  void showTipPointer(const tagNodeData* cell);
  void hideTipPointer();
  // The shared end of a lost last life: revive offer or game over, once per running out.
  void outOfLives(bool countRevivesOnGameOver);
  void wrongSignCB(tagCoordinate coordinate);
  void steppedMineCB();
  void processLine(tagLineInfo line);
  void showLineWord(int lines, float y);
  // Opens `cell` (model and sprite) as the flood does: its sprite opens after `delay`.
  void openCell(tagNodeData* cell, float delay);
  // The light effect of an invincible tap; `then` runs when it ends.
  void lightEffect(const tagCoordinate& coordinate, std::function<void()> then);
  void playSound(int sound) const;
  void sendToHud(int message, void* data = nullptr) const;
  // Every cell of the window: top row … top row + visibleRows − 1.
  template <class Visit>
  void forEachWindowCell(Visit visit) const {
    const int top = topRow();
    const int width = boardWidth();
    for (int row = top; row < top + visibleRows; ++row) {
      for (int column = 0; column < width; ++column) {
        if (tagNodeData* cell = cellAt(column, row)) visit(cell);
      }
    }
  }

  engine::Action* blinkAction = nullptr;  // run by unmatchLight, which owns it
  engine::Node* unmatchTitle = nullptr;
  engine::Node* unmatchLabel = nullptr;
  engine::Node* unmatchLight = nullptr;
  engine::Layer* boardLayer = nullptr;
  engine::Rect boardRect;
  engine::Rect viewRect;
  CClipLayer* clipLayer = nullptr;
  int visibleRows = 0;
  engine::Vec2 nextCellPos;
  engine::Vec2 boardOffset;
  bool popping = false;
  int hudLayerId = -1;
  int pendingEffects = 0;
  int popRows = 0;
  int nextRewardRow = 10;
  int lineMines = 0;
  int lineCount = 0;
  bool forcePopUp = false;
  float digitTipTimer = 0;
  float mineTipTimer = 0;
  float digitTipInterval = -1;
  float mineTipInterval = -1;
  float idleTimer = 0;
  float idleInterval = -1;
  bool tipsEnabled = true;
  engine::Node* tipPointer = nullptr;  // a child of the clip layer once created
  int tipPointerShown = 0;
  HeadImgStrenth headStrength;

  float scale_ = 1;
  float lowestClipY_ = 0;
  int spriteOrder_ = 0;  // z-order of the next row of sprites
  // The water prop waiting for its target.
  struct WaterTarget {
    bool large = false;
    tagCoordinate cell;
  };
  std::optional<WaterTarget> water_;
};

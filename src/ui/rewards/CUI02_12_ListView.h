// CUI02_12_ListView: the list of the week-reward screen. One row per task with its next reward
// level from the task's reward table (target, amount, kind), the player's progress, and either
// the receive button or the play button that leads to the task. Receiving is the server's to
// grant; the list redraws the row from the server's answer.
#pragma once

#include "engine/core/Scene.h"
#include "engine/ui/TableView.h"
#include "net/EventCenter.h"

class CUI02_12_ListView : public engine::Layer,
                          public Handler,
                          public engine::TableViewDataSource,
                          public engine::TableViewDelegate {
 public:
  enum class eRewardKind { Coins, Prestige, Vitality };
  struct tagNextReward {
    int target = 0;  // the progress the level needs
    int amount = 0;
    eRewardKind kind = eRewardKind::Coins;
  };
  // Tags inside a row's frame.
  enum {
    kFrameTag = 1,
    kTitleTag = 2,
    kTextTag = 3,
    kAmountTag = 4,
    kProgressTag = 5,
    kTargetTag = 6,
    kReceiveTag = 7,
    kPlayTag = 8,
    kIconTag = 9
  };
  static constexpr int kTaskCount = 8;
  static constexpr int kShareTask = 7;
  static constexpr int kPraiseTask = 8;
  static constexpr int kTouchPriority = -128;

  static CUI02_12_ListView* create() { return engine::createObject<CUI02_12_ListView>(); }
  ~CUI02_12_ListView() override;
  bool init() override;
  void handleEvents(int eventId, void* data) override;

  // The next level of `taskType` after the level `rewarded` already received: the first row of
  // its table with a greater target, else the row of that level (all levels taken).
  static tagNextReward nextReward(int taskType, int rewarded);
  // Six tasks, or eight (share and praise too) on the channels that have the social network.
  static unsigned rowCount();

  void receive(int taskType);
  void play(int taskType);
  engine::TableView* getTable() const { return table_; }
  engine::TableViewCell* rowAt(unsigned index) const;

  engine::Size cellSizeForTable(engine::TableView* table) override { return {527, 200}; }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(engine::TableView* table) override { return rowCount(); }

 private:
  void fillRow(engine::Node* frame, unsigned index);

  engine::TableView* table_ = nullptr;  // a child
  int pendingTask_ = 0;                 // the task whose reward was asked for
  tagNextReward pendingReward_;
  int redrawRow_ = -1;  // the one row to redraw on the next task list, -1 for all
};

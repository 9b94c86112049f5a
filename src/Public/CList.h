// CList: the ranking lists (medals, prestige, score, yesterday's and today's match boards, and
// yesterday's luck ranking). A screen that is the data source of its own vertical table view;
// each row shows the rank, and for an entry of the source list its head, nickname and numbers.
// Tapping a head opens that player's personal information.
#pragma once

#include "app/CBaseUI.h"
#include "engine/ui/TableView.h"

class CList : public CBaseUI, public engine::TableViewDataSource, public engine::TableViewDelegate {
 public:
  enum eListType : int {
    eLIST_Medal = 0,
    eLIST_Prestige = 1,
    eLIST_Score = 2,
    eLIST_Yesterday = 3,
    eLIST_Today = 4,
    eLIST_Luck = 5,
  };
  static constexpr int kBackgroundTag = 100;

  CList() = default;
  static CList* create(engine::Size viewSize, engine::Vec2 position, engine::Size cellSize,
                       unsigned cellCount, eListType listType, int touchPriority);
  using CBaseUI::init;
  bool init(engine::Size viewSize, engine::Vec2 position, engine::Size cellSize, unsigned cellCount,
            eListType listType, int touchPriority);

  void refreshCellNum(unsigned count);
  engine::TableView* getTable() const { return table_; }

  engine::Size cellSizeForTable(engine::TableView* table) override { return cellSize_; }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(engine::TableView* table) override { return cellCount_; }

  // Fills `cell` for row `idx` (what the table asks for; tests call it directly too).
  void fillCell(engine::TableViewCell* cell, unsigned idx);

  // Shows the personal information of the account with numeric id `accountId` over the screens:
  // what a head in a list row opens, and the online screens' heads too.
  static void openPersonalInfo(int accountId);

 private:
  void fillRankingRow(engine::Node* background, unsigned idx);
  void fillLuckRow(engine::TableViewCell* cell, unsigned idx);
  static void openPersonalInfo(eListType type, int playerId);

  engine::Size viewSize_;
  engine::Vec2 position_;
  engine::Size cellSize_;
  unsigned cellCount_ = 0;
  eListType listType_ = eLIST_Medal;
  int touchPriority_ = 0;
  engine::TableView* table_ = nullptr;  // a child
};

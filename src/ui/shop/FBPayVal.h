// FBPayVal: the price list of one payment method (layer 42). Its rows come from the server
// (request 1062 by the method's pay-type code, or the operator billing groups of request 1064);
// touching a row asks for an order, and only an order the server made goes on to the method's
// payment: a page, the publisher balance, or the Google Play store. The balance shown is always
// the server's.
#pragma once

#include <string>

#include "engine/ui/TableView.h"
#include "ui/shop/CPayScreen.h"

class FBPayVal : public CPayScreen,
                 public engine::TableViewDataSource,
                 public engine::TableViewDelegate {
 public:
  static constexpr int kTableTag = 2000;
  static constexpr float kFailureDelay = 0.05f;

  static FBPayVal* create() { return engine::createObject<FBPayVal>(); }
  bool init() override;
  void handleEvents(int eventId, void* data) override;
  void backCall(engine::Ref* sender) override;

  // Touching row `row`.
  void chooseRow(unsigned row);
  // The label of row `row` for the method shown.
  std::string rowLabel(unsigned row) const;
  engine::TableView* getTable() const { return table_; }
  unsigned getRowCount() const { return rowCount_; }

  engine::Size cellSizeForTable(engine::TableView*) override { return {200, 70}; }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(engine::TableView*) override { return rowCount_; }
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

 private:
  void fillList();
  void payForOrder();

  int method_ = 0;
  int payType_ = 0;
  unsigned rowCount_ = 0;
  engine::TableView* table_ = nullptr;  // a child
  // The chosen row, and whether this screen waits for the order it asked for.
  int goodsId_ = 0;
  float money_ = 0;
  int coins_ = 0;
  std::string productId_;
  bool waitingForOrder_ = false;
};

// MyCardBill: the products of one operator billing group (layer 43), opened from the price
// list (which stays hidden under it). A row asks for a billing order; the order the server made
// goes to the billing provider by its order id, and the provider's page is opened.
#pragma once

#include "engine/ui/TableView.h"
#include "ui/shop/CPayScreen.h"

class MyCardBill : public CPayScreen,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate {
 public:
  static constexpr int kTableTag = 2100;
  static constexpr int kRateTag = 2102;
  static constexpr int kTablePriority = -500;
  static constexpr int kCoinsPerPriceUnit = 67;

  static MyCardBill* create() { return engine::createObject<MyCardBill>(); }
  bool init() override;
  void handleEvents(int eventId, void* data) override;
  void backCall(engine::Ref* sender) override;

  void chooseRow(unsigned row);
  engine::TableView* getTable() const { return table_; }

  engine::Size cellSizeForTable(engine::TableView*) override { return {200, 70}; }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(engine::TableView*) override;
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

 private:
  int group_ = 0;
  bool waitingForOrder_ = false;
  engine::TableView* table_ = nullptr;  // a child
};

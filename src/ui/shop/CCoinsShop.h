// CCoinsShop: the coin shop (layer 15). A list of coin packages from the server; a buy button
// hands its package to the purchase controller, which owns the purchase from then on. The
// balance shown is the server's, refreshed whenever the controller or a reply brings a new one.
// The shop exists only while shown: hiding it removes it from the scene.
#pragma once

#include <string>

#include "app/CBaseUI.h"
#include "engine/core/Ref.h"
#include "engine/ui/TableView.h"

namespace engine {
class TableView;
}

class CCoinsShop : public CBaseUI, public engine::TableViewDataSource {
 public:
  static constexpr int kBalanceTag = 654123;
  static constexpr int kTableTag = 654124;
  static constexpr int kBackTag = 1;
  static constexpr int kBuyButtonTag = 10;  // in a row: the button's own tag is the row index
  static constexpr int kRowBackgroundTag = 20;
  static constexpr int kRowPictureTag = 21;
  static constexpr int kRowNameTag = 22;
  static constexpr int kRowCoinsTag = 23;
  static constexpr int kRowBadgeTag = 24;
  static constexpr int kRowPercentTag = 25;
  static constexpr int kRowBonusTag = 26;
  static constexpr int kRowPriceTag = 27;
  static constexpr int kMsgPackages = 506;
  static constexpr int kMsgClosed = 531;
  static constexpr engine::Size kRowSize{485, 115};

  // A coin button of screen `ownLayer`: accounts of the publisher's channel (kinds 6 and 7) go
  // to the payment-type screen and the button's screen is removed; every other kind goes to the
  // coin shop and the button's screen is hidden.
  static void openFromCoinButton(int ownLayer);
  // The screen a purchase screen closing without a delegate shows: the recorded jump-back
  // layer when it is 4, 7, 10 or 22, else 4.
  static int layerToReturnTo();

  static CCoinsShop* create() { return engine::createObject<CCoinsShop>(); }
  bool init() override;
  void show(bool flag) override;
  void dispath(int type, void* data) override;
  void backCall(engine::Ref* sender) override;
  void handleEvents(int eventId, void* data) override;
  void setDispathDegalete(CBaseUI* delegate) override;

  // The buy button of row `row`.
  void chargeCall(unsigned row);
  bool isListBuilt() const { return listBuilt_; }
  engine::TableView* getTable() const { return table_; }
  // The row's price text as the price label shows it.
  static std::string priceText(float money);

  engine::Size cellSizeForTable(engine::TableView*) override { return kRowSize; }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(engine::TableView* table) override;

 private:
  void buildList();
  void refreshBalance();
  void fillRow(engine::TableViewCell* cell, unsigned row);

  engine::TableView* table_ = nullptr;  // a child
  bool listBuilt_ = false;
  // The screen that opened the shop over itself (the coins-lack pop-up's), kept alive so that
  // the closing message never reaches a freed screen.
  engine::RefPtr<CBaseUI> delegateKeeper_;
};

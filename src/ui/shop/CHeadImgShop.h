// CHeadImgShop: the head-picture shop (layer 19). It lists the server's catalogue, one row per
// picture with its addition, price and effects, buys pictures for coins or prestige, sends the
// charge pictures to the money purchase, selects owned pictures as the avatar, and runs the
// first-visit guide. Every figure it shows (coins, prestige, owned list) is the server's.
#pragma once

#include <string>

#include "app/CBaseUI.h"
#include "engine/ui/TableView.h"

struct CHeadAllImgInfo;
class CCButton;

class CHeadImgShop : public CBaseUI,
                     public engine::TableViewDataSource,
                     public engine::TableViewDelegate {
 public:
  static constexpr int kMsgCatalogue = 511;
  static constexpr int kMsgSelected = 513;
  static constexpr int kMsgBought = 514;
  static constexpr int kMsgShopClosed = 531;
  enum {
    kTableTag = 10,
    kOwnedLabelTag = 11,
    kAdditionLabelTag = 12,
    kBackTag = 20,
    kAddCoinTag = 21,
    kCoinLabelTag = 1990,
    kPrestigeLabelTag = 1991,
  };
  // Tags inside a row: its picture holds the button (tag = the row's index) and the price text.
  enum {
    kRowPictureTag = 1,
    kRowPriceTag = 2,
    kRowHeadTag = 3,
    kRowNameTag = 4,
    kRowAdditionTag = 5,
    kRowButtonTag = 6,
    kEffectButtonTag = 100
  };
  static constexpr float kRowHeight = 170;
  static constexpr int kTouchPriority = -128;

  static CHeadImgShop* create() { return engine::createObject<CHeadImgShop>(); }
  bool init() override;
  void show(bool flag) override;
  void dispath(int type, void* data) override;
  void backCall(engine::Ref* sender) override;

  // What pressing the button of catalogue picture `index` does.
  void pressRow(unsigned index);
  // The catalogue row of `index` as the table shows it, or null when out of view.
  engine::TableViewCell* rowAt(unsigned index) const;
  engine::TableView* getTable() const { return table_; }
  // True when `id` is the player's current avatar.
  static bool isCurrent(int id);
  static bool isOwned(int id);

  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(engine::TableView* table) override;

 private:
  void loadStaticUI();
  void fillRow(engine::Node* picture, const CHeadAllImgInfo& info, unsigned index);
  void addPriceText(engine::Node* picture, const CHeadAllImgInfo& info);
  void addEffects(engine::Node* picture, int pictureId);
  CCButton* rowButton(const CHeadAllImgInfo& info, unsigned index);
  void refreshLabels();
  void refreshRows();
  void coinsShort();
  void buy(unsigned index);
  void select(unsigned index);

  engine::TableView* table_ = nullptr;  // a child
  int pendingSelect_ = -1;              // catalogue index asked to be worn, -1 for none
  int pendingBuy_ = -1;                 // catalogue index asked to be bought, -1 for none
};

// CUI01_04: the match lobby (layer 7). The player's panel, the three match lists (my turn, the
// opponent's turn, ended) in one table view per tab, the vitality row with its countdown, the
// badges, the bottom bar and the side menu. Lists come from the combined one-against-one page,
// fetched again only when the lobby's second counter has passed the "1V1JGSJSX" interval.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Public/CTimeManager.h"
#include "app/CBaseUI.h"
#include "engine/ui/TableView.h"
#include "net/MatchRecords.h"

class CCButton;

class CUI01_04 : public CBaseUI,
                 public engine::TableViewDataSource,
                 public engine::TableViewDelegate,
                 public CTimeManagerDelegate {
 public:
  static constexpr int kTabMyTurn = 0, kTabTheirTurn = 1, kTabEnded = 2, kTabCount = 3;
  // Menu item tags: the bottom bar is 0 … 4 (the lobby's own button is 2), the tabs 1000 … 1002.
  enum {
    kBottomBarFirstTag = 0,
    kOwnBottomTag = 2,
    kStartTag = 20,
    kCoinTag = 21,
    kTabFirstTag = 1000,
    kMenuTag = 90,
    kPanelTag = 91,
    kVitalityTag = 92,
    kCountdownTag = 93,
    kTablesTag = 94,
    kEmptyTag = 95,
    kSideButtonTag = 96,
    kSideMenuTag = 97,
    kBadgeTag = 98,
    kShadeTag = 12309,
  };
  // Player panel children.
  enum {
    kPanelCoinsTag = 1,
    kPanelNickTag = 2,
    kPanelWinsTag = 3,
    kPanelLossesTag = 4,
    kPanelLevelTag = 5,
    kPanelExpBarTag = 6,
    kPanelExpTag = 7
  };
  // Cell children.
  enum {
    kCellBackgroundTag = 1,
    kCellHeadTag = 2,
    kCellActionTag = 3,
    kCellDescTag = 4,
    kCellTimeTag = 5,
    kCellNickTag = 6,
    kCellMessagesTag = 7
  };
  static constexpr int kMsgPlayerPanel = 502;
  static constexpr int kMsgLists = 503;
  static constexpr int kMsgBadges = 518;
  static constexpr int kMsgShopClosed = 531;
  static constexpr int kMsgPaymentClosed = 532;
  // From this many seconds since the last move the opponent's-turn list offers a reminder
  // instead of the view button (12.5 days; the server gives the match up after 15).
  static constexpr int kRemindAfterSeconds = 1080000;
  static constexpr float kSideMenuTravel = 350;

  static CUI01_04* create() { return engine::createObject<CUI01_04>(); }
  bool init() override;
  void show(bool flag) override;
  void dispath(int type, void* data) override;
  void menuCallBack(engine::Ref* sender) override;
  void backCall(engine::Ref* sender) override;
  void enterForeground() override;
  void timeEnd(unsigned id) override;

  // The list an entry belongs to (kTab…), or −1 when it is not listed.
  static int listOf(const CGameListInfo& entry);
  // The description line of an entry of `tab`, and the time-ago text of `seconds`.
  static std::string getDesc(int tab, const CGameListInfo& entry);
  static std::string getDtDesc(int seconds);
  // The experience share of the level reached, 0 … 100 (100 at the level cap).
  static int expPercent(int exp, int prevExp, int nextExp);

  void selectTab(int tab);
  int getTab() const { return tab_; }
  const std::vector<CGameListInfo>& getList(int tab) const {
    return lists_[static_cast<std::size_t>(tab)];
  }
  engine::TableView* getTable(int tab) const { return tables_[static_cast<std::size_t>(tab)]; }
  bool isSideMenuClosed() const { return sideMenuClosed_; }
  // Opens the match of row `idx` of the selected tab, as a touch on its cell does.
  void openMatch(unsigned idx);

  // engine::TableViewDataSource / TableViewDelegate
  engine::Size cellSizeForTable(engine::TableView* table) override { return {515, 100}; }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(engine::TableView* table) override;
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

 private:
  void buildStaticUI();
  void buildBottomBar(engine::Node* menu);
  void loadGameListInfo();
  void updateTable();
  void loadPlayerPanel();
  void loadVitality(int countdownSeconds);
  void refreshBadges();
  void toggleSideMenu();
  void fillCell(engine::TableViewCell* cell, unsigned idx);
  void remind(unsigned idx);
  void playAgain(unsigned idx);
  int tabOfTable(const engine::TableView* table) const;

  std::array<std::vector<CGameListInfo>, kTabCount> lists_;
  std::array<engine::TableView*, kTabCount> tables_{};  // children of the tables layer
  int tab_ = kTabMyTurn;
  bool sideMenuClosed_ = true;
  CCButton* sideButton_ = nullptr;  // a child
};

// CUI01_04: the match lobby (layer 7). The three match lists (my turn, the opponent's turn,
// ended) in one table view per tab, inside the frame the online bottom-bar screens share (player
// panel, coins, bottom bar, side menu, badges, vitality row), with the player's wins and losses.
// Lists come from the combined one-against-one page, fetched again only when the lobby's second
// counter has passed the "1V1JGSJSX" interval.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Public/CTimeManager.h"
#include "app/CBaseUI.h"
#include "engine/ui/TableView.h"
#include "net/MatchRecords.h"
#include "ui/online/COnlineFrame.h"
#include "ui/online/CRankChallengeMenu.h"

class CUI01_04 : public CBaseUI,
                 public engine::TableViewDataSource,
                 public engine::TableViewDelegate,
                 public CTimeManagerDelegate,
                 public CRankChallengeMenuDelegate {
 public:
  static constexpr int kTabMyTurn = 0, kTabTheirTurn = 1, kTabEnded = 2, kTabCount = 3;
  // Tags of the lobby's own menu (the start button and the tabs 1000 … 1002) and children.
  enum {
    kStartTag = 20,
    kTabFirstTag = 1000,
    kMenuTag = 90,
    kRecordTag = 91,
    kTablesTag = 94,
    kEmptyTag = 95,
  };
  // The wins and losses, children of kRecordTag.
  enum { kWinsTag = 1, kLossesTag = 2 };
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

  static CUI01_04* create() { return engine::createObject<CUI01_04>(); }
  ~CUI01_04() override;
  bool init() override;
  void show(bool flag) override;
  void dispath(int type, void* data) override;
  void menuCallBack(engine::Ref* sender) override;
  void backCall(engine::Ref* sender) override;
  void enterForeground() override;
  void timeEnd(unsigned id) override;
  void rankChallengeMenuDelegate(int id) override { frame_.openFromSideMenu(id); }
  void sideMenuButtonPressed() override { frame_.toggleSideMenu(); }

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
  const COnlineFrame& getFrame() const { return frame_; }
  // Opens the match of row `idx` of the selected tab, as a touch on its cell does.
  void openMatch(unsigned idx);

  // engine::TableViewDataSource / TableViewDelegate
  engine::Size cellSizeForTable(engine::TableView* table) override { return {515, 100}; }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(engine::TableView* table) override;
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

 private:
  void buildStaticUI();
  void loadGameListInfo();
  void updateTable();
  void loadPlayerPanel();
  void loadVitality(int countdownSeconds);
  void refreshBadges();
  void fillCell(engine::TableViewCell* cell, unsigned idx);
  void remind(unsigned idx);
  void playAgain(unsigned idx);
  int tabOfTable(const engine::TableView* table) const;

  std::array<std::vector<CGameListInfo>, kTabCount> lists_;
  std::array<engine::TableView*, kTabCount> tables_{};  // children of the tables layer
  int tab_ = kTabMyTurn;
  COnlineFrame frame_;
};

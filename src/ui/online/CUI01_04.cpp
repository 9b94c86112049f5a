// The match lobby (see CUI01_04.h).
#include "ui/online/CUI01_04.h"

#include <algorithm>

#include "Game/CGameDataManager.h"
#include "Public/CCButton.h"
#include "Public/CList.h"
#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/online/OnlineUiHelpers.h"

namespace {

constexpr engine::Color3B kNickColour{81, 38, 5};
constexpr engine::Color3B kDescColour{11, 84, 126};
constexpr engine::Color3B kTimeColour{105, 9, 46};

struct TabButton {
  const char* selected;
  const char* normal;
};
// Indexed by tab number, so the order has to stay that of the kTab values: my turn, their turn,
// ended.
constexpr TabButton kTabs[] = {
    {"game_list_radio_me1.png", "game_list_radio_me2.png"},
    {"game_list_radio_him1.png", "game_list_radio_him2.png"},
    {"game_list_radio_end1.png", "game_list_radio_end2.png"},
};

CLayerManager* layers() { return CLayerManager::getInst(); }

}  // namespace

// --- the rules of the lists ---------------------------------------------------------------------

int CUI01_04::listOf(const CGameListInfo& entry) {
  // The same status means different things by type: status 2 is my turn for type 0 but their turn
  // for type 1. Status 4 is tested first because it ends a match of whatever type. A result of -1,
  // as for type 1 with status 0, belongs to no tab, and loadGameListInfo() drops such an entry.
  const int status = entry.matchStatus;
  if (status == 4) return kTabEnded;
  switch (entry.type) {
    case 0:
      if (status == 0 || status == 2) return kTabMyTurn;
      return status == 1 ? kTabTheirTurn : -1;
    case 1:
      if (status == 1) return kTabMyTurn;
      return status == 2 ? kTabTheirTurn : -1;
    default:
      if (status == 1) return kTabMyTurn;
      return status == 0 || status == 2 ? kTabTheirTurn : -1;
  }
}

// The winner code is read against the entry's type: codes 1 and 2 are a win for type 0, codes 3
// and 4 for type 1, so code 3 reads as won in a type 1 entry and as lost in a type 0 one. Code 0
// has a text of its own and is handled before the types are looked at. The text for a running
// match serves as a format and needs a place for the round number.
std::string CUI01_04::getDesc(int tab, const CGameListInfo& entry) {
  if (tab != kTabEnded) return strFormat(onlineText("DIJIJU").c_str(), entry.round);
  if (entry.winner == 0) return onlineText("TIPS_SHUJYC");
  const bool won = (entry.type == 0 && (entry.winner == 1 || entry.winner == 2)) ||
                   (entry.type == 1 && (entry.winner == 3 || entry.winner == 4));
  return onlineText(won ? "NIYINGL" : "NISHUL");
}

// Takes the largest unit that fits and rounds down: 90000 gives 2 half days, 40000 gives 11 hours,
// 150 gives 2 minutes. Hours therefore stop at 11. Zero and negative times give an empty text.
std::string CUI01_04::getDtDesc(int seconds) {
  // Half days, as the lobby has always counted them.
  if (seconds / 43200 >= 1) return strFormat(onlineText("JITIANQ").c_str(), seconds / 43200);
  if (seconds / 3600 >= 1) return strFormat(onlineText("JIXIAOSHIQ").c_str(), seconds / 3600);
  if (seconds / 60 >= 1) return strFormat(onlineText("JIFENZHONG").c_str(), seconds / 60);
  if (seconds >= 1) return strFormat(onlineText("JIMIAOQ").c_str(), seconds);
  return {};
}

// Share of the way from prevExp to nextExp: 250 between 100 and 400 is 150 * 100 / 300 = 50. The
// sums are done in long long because a difference above about 21 million times 100 would overflow
// an int. The clamp covers an exp that lies outside its own level's bounds.
int CUI01_04::expPercent(int exp, int prevExp, int nextExp) {
  // At the level cap the server sends the same bound twice: the bar is full, not a division by 0.
  const long long span = static_cast<long long>(nextExp) - prevExp;
  if (span <= 0) return 100;
  const long long percent = (static_cast<long long>(exp) - prevExp) * 100 / span;
  return static_cast<int>(std::clamp(percent, 0LL, 100LL));
}

// --- building -----------------------------------------------------------------------------------

CUI01_04::~CUI01_04() { forgetPopUps(this); }

bool CUI01_04::init() {
  if (!CBaseUI::init()) return false;
  tab_ = kTabMyTurn;
  frame_.build(this, eLT_MatchLobby, 11);
  buildStaticUI();
  // Sorting comes before updateTable(), which reads the sorted lists. updateTable() also needs the
  // menu made by buildStaticUI(), since it switches the tab buttons there.
  loadGameListInfo();
  updateTable();
  loadPlayerPanel();
  loadVitality(GlobalSchedule::getGlobalInstance() != nullptr
                   ? GlobalSchedule::getGlobalInstance()->getCountdown()
                   : 0);
  refreshBadges();
  GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
  const int interval = CStringManager::getInst()->getInt("1V1JGSJSX");
  // The screen has been built from the stored records by now; a fresh request goes out only when
  // the counter has passed the configured interval, or when there is no schedule to ask. Setting
  // the counter to 0 keeps a quick return to the lobby from sending another one.
  if (schedule == nullptr || schedule->getSecond1() > interval) {
    CNetDelegate::getInst()->requestOneAndOneFightReqUnion(CAccountData::instance()->acctId, 2);
    if (schedule != nullptr) schedule->setSecond1(0);
  }
  return true;
}

void CUI01_04::buildStaticUI() {
  auto* background = engine::Sprite::create("msg_bg.png");
  background->setPosition(320, 480);
  addChild(background, 0);
  engine::Menu* menu = engine::Menu::create(
      {menuItemImage("game_list_zrdz1.png", "game_list_zrdz2.png", 320, 199, kStartTag, false)});
  for (int i = 0; i < kTabCount; ++i) {
    // Tab buttons stand at x = 153, 323 and 493, and their tags follow the tab numbers, which is
    // how menuCallBack() gets the tab back from the tag.
    menu->addChild(menuItemImage(kTabs[i].normal, kTabs[i].selected,
                                 153 + 170 * static_cast<float>(i), 669, kTabFirstTag + i, false));
  }
  menu->setPosition(0, 0);
  addChild(menu, 5, kMenuTag);
  setMainMenu(menu);
  auto* invitation = engine::LabelTTF::create(onlineText("CY1V1DZ"), "Helvetica", 22);
  invitation->setColor(kNickColour);
  invitation->setPosition(320, 150);
  addChild(invitation, 5);
}

void CUI01_04::show(bool flag) {
  CBaseUI::show(flag);
  if (flag) return;
  // Built afresh each time it is shown; the pop-ups that answer it go first.
  closePopUps(this);
  // Put off by a frame because the lobby is also hidden from its own button handlers, such as
  // menuCallBack(), which still have work to do after the call.
  removeAtNextFrame(this);
}

// --- the lists ----------------------------------------------------------------------------------

void CUI01_04::loadGameListInfo() {
  // The tables are children of this container and go with it, so the pointers in tables_ are
  // cleared at once; updateTable() would otherwise use a removed table.
  removeTagged(this, kTablesTag);
  tables_ = {};
  for (auto& list : lists_) list.clear();
  const CGameListData* record = CGameListData::instance();
  // The lists are already empty here, so a record with a non-zero status shows the empty text
  // instead of old entries.
  if (record->status != 0) return;
  for (const CGameListInfo& entry : record->list) {
    const int tab = listOf(entry);
    if (tab >= 0) lists_[static_cast<std::size_t>(tab)].push_back(entry);
  }
}

// Brings the screen in line with tab_. A tab's table is made the first time the tab is shown, then
// kept hidden and reloaded when its tab is chosen again.
void CUI01_04::updateTable() {
  engine::Node* container = getChildByTag(kTablesTag);
  if (container == nullptr) {
    container = engine::Layer::create();
    addChild(container, 2, kTablesTag);
  }
  const std::size_t count = lists_[static_cast<std::size_t>(tab_)].size();
  // Removed on each pass, so that the text neither piles up nor stays over a list that has entries
  // again.
  removeTagged(this, kEmptyTag);
  if (count == 0) {
    auto* empty = engine::LabelTTF::create(onlineText("ZLSMDMY"), "Helvetica", 27, {400, 60});
    empty->setPosition(320, 410);
    addChild(empty, 3, kEmptyTag);
  }
  for (int i = 0; i < kTabCount; ++i) {
    if (tables_[static_cast<std::size_t>(i)] != nullptr && i != tab_)
      tables_[static_cast<std::size_t>(i)]->setVisible(false);
  }
  // A reference to the slot, so the table created below is stored in tables_ before its
  // reloadData() asks this class for cells.
  engine::TableView*& table = tables_[static_cast<std::size_t>(tab_)];
  if (table != nullptr) {
    table->setVisible(true);
    table->reloadData();
  } else {
    table = engine::TableView::create(this, {518, 400});
    table->setDirection(engine::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
    table->setPosition(68, 241);
    table->setDelegate(this);
    container->addChild(table);
    table->reloadData();
  }
  auto* menu = static_cast<engine::Menu*>(getChildByTag(kMenuTag));
  for (int i = 0; i < kTabCount; ++i) {
    // The chosen tab's button is disabled and the other two enabled, so pressing can only lead to
    // another tab.
    if (auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kTabFirstTag + i)))
      item->setEnabled(i != tab_);
  }
}

void CUI01_04::selectTab(int tab) {
  // tab_ indexes lists_ and tables_ without further checks, so a value out of range must not get
  // in.
  if (tab < 0 || tab >= kTabCount) return;
  tab_ = tab;
  updateTable();
}

int CUI01_04::tabOfTable(const engine::TableView* table) const {
  for (int i = 0; i < kTabCount; ++i)
    if (tables_[static_cast<std::size_t>(i)] == table) return i;
  // A table not yet stored in tables_ can only be the one updateTable() is making for the current
  // tab.
  return tab_;
}

unsigned CUI01_04::numberOfCellsInTableView(engine::TableView* table) {
  return static_cast<unsigned>(lists_[static_cast<std::size_t>(tabOfTable(table))].size());
}

engine::TableViewCell* CUI01_04::tableCellAtIndex(engine::TableView* table, unsigned idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (cell == nullptr) cell = engine::TableViewCell::create();
  // A reused cell shows its new entry: everything is built again.
  cell->removeAllChildren();
  // fillCell() reads the current tab's list, so a hidden table must not be filled from it. Its
  // cell stays blank until updateTable() reloads that table on its return.
  if (tabOfTable(table) == tab_) fillCell(cell, idx);
  return cell;
}

void CUI01_04::fillCell(engine::TableViewCell* cell, unsigned idx) {
  const std::vector<CGameListInfo>& list = lists_[static_cast<std::size_t>(tab_)];
  if (idx >= list.size()) return;
  const CGameListInfo& entry = list[idx];
  engine::Sprite* background = engine::Sprite::create("game_list_cellBg2.png");
  background->setScale(0.85f);
  background->setPosition(255, 48);
  cell->addChild(background, 0, kCellBackgroundTag);

  // Copied for the button's handler: entry refers into lists_, which loadGameListInfo() may clear
  // before the button is pressed.
  const int opponent = entry.acctId;
  CCButton* head = headButton(entry.picId, 0.6f,
                              [opponent](engine::Ref*) { CList::openPersonalInfo(opponent); });
  head->setPosition(50, 58);
  cell->addChild(head, 2, kCellHeadTag);
  if (entry.messageCount > 0) {
    engine::Sprite* badge = engine::Sprite::create("game_list_menu_msgBg.png");
    auto* count = engine::LabelTTF::create(strFormat("%d", entry.messageCount), "Helvetica", 27);
    count->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
    badge->addChild(count);
    // The badge is a child of the portrait, so these are the portrait's own coordinates: its upper
    // right corner.
    badge->setPosition(head->getContentSize().width, head->getContentSize().height);
    head->addChild(badge, 5, kCellMessagesTag);
  }

  // "with <nick>": the words around the nickname, each placed after the one before.
  auto* before = engine::LabelTTF::create(onlineText("GAME_YU"), "Helvetica", 22);
  // Anchored at the left edge, so x plus width is where the next label starts: a first label 44
  // wide puts the nickname at 130 + 44 = 174.
  before->setAnchorPoint({0, 0.5f});
  before->setPosition(130, 80);
  cell->addChild(before, 1);
  auto* nick = engine::LabelTTF::create(entry.nick, "Helvetica", 27);
  nick->setColor(kNickColour);
  nick->setAnchorPoint({0, 0.5f});
  nick->setPosition(before->getPositionX() + before->getContentSize().width, 80);
  cell->addChild(nick, 1, kCellNickTag);
  auto* after = engine::LabelTTF::create(onlineText("GAME_DBS"), "Helvetica", 22);
  after->setAnchorPoint({0, 0.5f});
  after->setPosition(nick->getPositionX() + nick->getContentSize().width, 80);
  cell->addChild(after, 1);

  auto* desc = engine::LabelTTF::create(getDesc(tab_, entry), "Helvetica", 27, {200, 30},
                                        engine::TextAlign::Left);
  desc->setColor(kDescColour);
  desc->setPosition(220, 50);
  cell->addChild(desc, 1, kCellDescTag);
  auto* ago = engine::LabelTTF::create(getDtDesc(entry.diffTime), "Helvetica", 22, {300, 30},
                                       engine::TextAlign::Left);
  ago->setColor(kTimeColour);
  ago->setPosition(270, 20);
  cell->addChild(ago, 1, kCellTimeTag);

  engine::Node* action = nullptr;
  // The last item depends on the tab. On my turn it is a plain picture, and the touch on the cell
  // itself opens the match. On their turn a wait shorter than kRemindAfterSeconds offers a look at
  // the match, a longer one a reminder. Ended matches offer a new game against the same player.
  if (tab_ == kTabMyTurn) {
    engine::Sprite* arrow = engine::Sprite::create("goto_battle.png");
    // The content size ignores the scale, so it is multiplied in to find the visible right edge. A
    // picture 600 wide shows as 510, which puts the arrow at 255 + 255 - 50 = 460.
    const float width = background->getContentSize().width * background->getScaleX();
    arrow->setPosition(background->getPositionX() + width / 2 - 50, background->getPositionY());
    action = arrow;
  } else if (tab_ == kTabTheirTurn && entry.diffTime < kRemindAfterSeconds) {
    action = getButton([this, idx](engine::Ref*) { openMatch(idx); }, "game_list_radio_ck1.png",
                       "game_list_radio_ck2.png");
  } else if (tab_ == kTabTheirTurn) {
    action = getButton([this, idx](engine::Ref*) { remind(idx); }, "game_list_radio_tx1.png",
                       "game_list_radio_tx2.png");
  } else {
    action = getButton([this, idx](engine::Ref*) { playAgain(idx); }, "game_list_radio_zs1.png",
                       "game_list_radio_zs2.png");
  }
  if (tab_ != kTabMyTurn) action->setPosition(498, 60);
  cell->addChild(action, 2, kCellActionTag);
}

void CUI01_04::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) {
  // Touches on a table other than the current tab's are dropped, because openMatch() looks the
  // index up in the current tab's list.
  if (!isControllable() || tabOfTable(table) != tab_) return;
  openMatch(cell->getIdx());
}

// Copies the entry into the shared match record, then asks for the match's result. The copy comes
// first, so the opponent, round and state are in place by the time an answer arrives.
void CUI01_04::openMatch(unsigned idx) {
  const std::vector<CGameListInfo>& list = lists_[static_cast<std::size_t>(tab_)];
  // The index was fixed when the cell was built and the list may have become shorter since;
  // remind() and playAgain() check it for the same reason.
  if (idx >= list.size()) return;
  const CGameListInfo& entry = list[idx];
  TempGameResultData* match = TempGameResultData::forceInstance();
  match->source = tab_;
  match->opponentId = strFormat("%d", entry.acctId);
  match->opponentNick = entry.nick;
  match->opponentPicId = entry.picId;
  match->matchId = entry.matchId;
  match->round = entry.round;
  match->matchState = entry.matchStatus;
  match->listType = entry.type;
  match->winnerCode = entry.winner;
  match->messageCount = entry.messageCount;
  CGameDataManager::getInst()->getDataMatchGameInfo()->matchId = entry.matchId;
  CNetDelegate::getInst()->requestMatchGetResult(2, entry.matchId);
}

void CUI01_04::remind(unsigned idx) {
  const std::vector<CGameListInfo>& list = lists_[static_cast<std::size_t>(tab_)];
  if (idx >= list.size()) return;
  // The reminder travels as a message of the match, with its words taken from the string table.
  CNetDelegate::getInst()->sendMsgReq(list[idx].matchId, onlineText("TIXING"));
}

void CUI01_04::playAgain(unsigned idx) {
  const std::vector<CGameListInfo>& list = lists_[static_cast<std::size_t>(tab_)];
  if (idx >= list.size()) return;
  // A copy of the nickname, as its address is passed on below. That address is valid only until
  // this method returns.
  std::string nick = list[idx].nick;
  // The new-match screen is shown before the nickname is sent, so that it is there to receive it;
  // the lobby goes last.
  layers()->showUI(eLT_NewMatch, true);
  layers()->dispath(eLT_NewMatch, 2000, &nick);
  layers()->showUI(eLT_MatchLobby, false);
}

// --- the player panel, vitality and badges ------------------------------------------------------

void CUI01_04::loadPlayerPanel() {
  const CAccountData* account = CAccountData::instance();
  if (account->status != 0) return;
  const int percent = expPercent(account->exp, account->prevExp, account->nextExp);
  frame_.fillPlayer(account->nick, account->level, percent, account->coin, account->picId);
  // Coins and percentage are also kept in the shared game data, so they have to be updated
  // together with the panel.
  CGameDataManager::getInst()->getDataMatchGameInfo()->coins = account->coin;
  CGameDataManager::getInst()->getDataMatchGameInfo()->expPercent = percent;
  // The panel is filled again on each kMsgPlayerPanel, so the old win and loss counts have to go
  // before new ones are added.
  removeTagged(this, kRecordTag);
  engine::Node* record = engine::Node::create();
  addChild(record, 4, kRecordTag);
  const struct {
    int value;
    float x;
    int tag;
  } counts[] = {{account->winner, 215, kWinsTag}, {account->loser, 438, kLossesTag}};
  for (const auto& count : counts) {
    auto* label =
        engine::LabelAtlas::create(strFormat("%d", count.value), "digit_03.png", 47, 58, '0');
    label->setAnchorPoint({0.5f, 0.5f});
    label->setScale(0.35f);
    label->setPosition(count.x, 710);
    record->addChild(label, 1, count.tag);
  }
}

void CUI01_04::loadVitality(int countdownSeconds) {
  const CRankChallengeData* rank = CRankChallengeData::instance();
  // With a non-zero status there is no vitality to show, and the row is left as it is.
  if (rank->status != 0) return;
  frame_.rebuildVitality(rank->vitality, countdownSeconds, {398, 879}, this);
}

// A vitality period has run out: the shared countdown starts over, one point is added within the
// clamp, and the row is drawn again. The reward orders keep their own copy of the vitality, which
// is set here too so that both screens agree.
void CUI01_04::timeEnd(unsigned) {
  const int period = GlobalSchedule::vitalityPeriod();
  if (GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance())
    schedule->setCountdown(period);
  CRankChallengeData* rank = CRankChallengeData::instance();
  rank->vitality = GlobalSchedule::clampVitality(rank->vitality + 1);
  CRewardOrderData::instance()->vitality = rank->vitality;
  // The countdown widget calls from its own tick: it goes at the next frame.
  if (engine::Node* old = getChildByTag(COnlineFrame::kCountdownTag)) removeAtNextFrame(old);
  // Comes after the lookup by tag above, which would otherwise find the new countdown instead of
  // the finished one.
  loadVitality(period);
}

void CUI01_04::enterForeground() {
  const GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
  // The row is rebuilt from the schedule's countdown, not from what the old widget last showed.
  loadVitality(schedule != nullptr ? schedule->getCountdown() : 0);
}

void CUI01_04::refreshBadges() { frame_.refreshBadges(); }

// --- messages and buttons -----------------------------------------------------------------------

void CUI01_04::dispath(int type, void* data) {
  switch (type) {
    case kMsgPlayerPanel:
      loadPlayerPanel();
      break;
    case kMsgLists:
      // Both calls are needed: the first drops the old tables and sorts the record again, the
      // second builds the table for the tab that was open, since tab_ is kept.
      loadGameListInfo();
      updateTable();
      break;
    case kMsgBadges:
      refreshBadges();
      break;
    case kMsgShopClosed:
    case kMsgPaymentClosed:
      setVisible(true);
      break;
    default:
      break;
  }
}

void CUI01_04::menuCallBack(engine::Ref* sender) {
  const int tag = senderTag(sender);
  // Tags from kTabFirstTag up to the number of tabs are the tab buttons; the difference is the tab
  // number.
  if (tag >= kTabFirstTag && tag < kTabFirstTag + kTabCount) {
    selectTab(tag - kTabFirstTag);
  } else if (tag == kStartTag) {
    layers()->showUI(eLT_MatchLobby, false);
    layers()->showUI(eLT_NewMatch, true);
  }
}

void CUI01_04::backCall(engine::Ref* sender) {
  layers()->showUI(eLT_RankChallenge, true);
  layers()->showUI(eLT_MatchLobby, false);
}

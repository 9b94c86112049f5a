// The rankings screen (see CRank.h).
#include "ui/social/CRank.h"

#include "Public/CCButton.h"
#include "Public/CList.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/EventIds.h"
#include "net/MatchRecords.h"
#include "tables/LogicTableMgr.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/online/OnlineUiHelpers.h"
#include "ui/social/SocialUi.h"

namespace {

// Shows one of three boards at a time, each in a list of its own that is made once and stays
// hidden until its board is shown. A chosen tab shows its board at once if the shared record has
// entries, and otherwise requests it; the reply comes as an event. Both ways meet in showBoard,
// which refreshes the list and rebuilds the player's own line. Pictures, events, tabs and lists
// share one index, so the arrays here must keep the order of eTab.
constexpr const char* kTabPictures[3][2] = {
    {"rank_medal_btn_normal.png", "rank_medal_btn_hover.png"},
    {"rank_fame_btn_normal.png", "rank_fame_btn_hover.png"},
    {"rank_score_btn_normal.png", "rank_score_btn_hover.png"},
};
constexpr int kBoardEvents[3] = {kEventMedalBoard, kEventPrestigeBoard, kEventScoreBoard};

}  // namespace

bool CRank::init() {
  if (!CBaseUI::init()) return false;
  // Subscribing comes before the medal request at the end of init, so the reply finds a listener.
  for (int event : kBoardEvents) EventCenter::subscribe(event, this);
  addChild(engine::ColorLayer::create({73, 209, 211, 255}), -1);
  addChild(placed("rank_list_bg.png", {320, 480}), 0);

  engine::Menu* menu = engine::Menu::create({backItem(this, {50, 908})});
  menu->setPosition(0, 0);
  addChild(menu, 5);
  setMainMenu(menu);

  for (int t = 0; t < 3; ++t) {
    // The number is captured by value, so each button keeps its own tab after the loop has ended.
    CCButton* tab = getButton([this, t](engine::Ref*) { selectTab(t); }, kTabPictures[t][0],
                              kTabPictures[t][1], nullptr, "", "", -129);
    tab->setPosition(120 + 200 * t, 625);
    addChild(tab, 5, kTabTag + t);
    tabs_[static_cast<std::size_t>(t)] = tab;
    // The tab number also serves as the list type, so the values 0 to 2 of CList::eListType must
    // stand for the same boards as eTab. The three lists lie in the same place, which is why they
    // start hidden.
    CList* list =
        CList::create({607, 550}, {20, 45}, {600, 111}, 0, static_cast<CList::eListType>(t), -128);
    list->setVisible(false);
    addChild(list, 3, kListTag + t);
    lists_[static_cast<std::size_t>(t)] = list;
  }
  // The medal tab is only marked here. Its board is requested directly below, and currentTab_
  // already starts at medals, so handleEvents shows the reply.
  tabs_[eTab_Medal]->setState(CCButton::kStatePressed);

  ownLine_ = engine::Node::create();
  addChild(ownLine_, 4, kOwnLineTag);
  CNetDelegate::getInst()->requestMedalRankList();
  return true;
}

void CRank::show(bool flag) {
  CBaseUI::show(flag);
  if (flag) return;
  // The boards are fetched again at the next opening.
  CRankInfoData* ranks = CRankInfoData::instance();
  // All three have to be emptied, because selectTab shows a board that still has entries without
  // asking for it again.
  ranks->medalList.clear();
  ranks->prestigeList.clear();
  ranks->scoreList.clear();
  removeAtNextFrame(this);
}

unsigned CRank::boardSize(int tab) {
  const CRankInfoData* ranks = CRankInfoData::instance();
  switch (tab) {
    case eTab_Medal:
      return static_cast<unsigned>(ranks->medalList.size());
    case eTab_Prestige:
      return static_cast<unsigned>(ranks->prestigeList.size());
    // Any other number would count as the score board; the callers pass only 0 to 2.
    default:
      return static_cast<unsigned>(ranks->scoreList.size());
  }
}

void CRank::selectTab(int tab) {
  if (tab < 0 || tab > 2) return;
  for (int t = 0; t < 3; ++t)
    tabs_[static_cast<std::size_t>(t)]->setState(t == tab ? CCButton::kStatePressed
                                                          : CCButton::kStateNormal);
  // Set before the request, since handleEvents compares the board that arrives with it.
  currentTab_ = tab;
  // An empty record means not fetched yet or a board without entries; both are requested again at
  // each visit of the tab.
  if (boardSize(tab) > 0) {
    showBoard(tab);
    return;
  }
  CNetDelegate* net = CNetDelegate::getInst();
  if (tab == eTab_Medal) net->requestMedalRankList();
  if (tab == eTab_Prestige) net->requestPrestigeRankList();
  if (tab == eTab_Score) net->requestScoreRankList();
}

void CRank::handleEvents(int eventId, void*) {
  // A board that arrives after the player chose another tab waits in its record: showing it
  // would put one board under another board's tab.
  for (int t = 0; t < 3; ++t)
    if (eventId == kBoardEvents[t] && t == currentTab_) showBoard(t);
}

void CRank::showBoard(int tab) {
  for (int t = 0; t < 3; ++t) lists_[static_cast<std::size_t>(t)]->setVisible(t == tab);
  // The row count is read from the record, so the board must already be stored there.
  lists_[static_cast<std::size_t>(tab)]->refreshCellNum(boardSize(tab));
  // The two calls below only add children. Without this, the title and place of the board shown
  // before would remain under the new ones.
  ownLine_->removeAllChildren();
  fillOwnLine(tab);
  showOwnPlace(tab);
}

void CRank::fillOwnLine(int tab) {
  // The player's own values come from the record itself and not from a board entry, so they are
  // shown even when the player is not on the board.
  const CRankInfoData* ranks = CRankInfoData::instance();
  static const char* const kTitles[3] = {
      "rank_self_medal_title.png", "rank_self_prestige_title.png", "rank_self_score_title.png"};
  engine::Sprite* title = placed(kTitles[tab], {30, 757});
  title->setAnchorPoint({0, 0.5f});
  ownLine_->addChild(title);
  if (tab == eTab_Medal) {
    struct Count {
      const char* picture;
      float x;
      int value;
      float scale;
    };
    // Each number stands 25 to the right of its picture and 17 below it: the gold crown is at x
    // 155 and its count at 180. The luck medal is drawn at half size.
    const Count counts[] = {{"gold_crown.png", 155, ranks->goldCount, 1},
                            {"silver_crown.png", 275, ranks->silverCount, 1},
                            {"bronze_crown.png", 390, ranks->bronzeCount, 1},
                            {"luck_medal.png", 515, ranks->luckCount, 0.5f}};
    for (const Count& count : counts) {
      ownLine_->addChild(placed(count.picture, {count.x, 757}, count.scale));
      ownLine_->addChild(
          digitLabel(count.value, "digit_03.png", 0.5f, {0.5f, 0.5f}, {count.x + 25, 740}));
    }
  } else if (tab == eTab_Prestige) {
    const PrestigeRow row = LogicTableMgr::getInstance()->getPrestigeRow(ranks->prestige);
    // The text behind RANK_PRESTIGE_TITLE is used as a printf format, so it must take exactly one
    // int, the prestige.
    const std::string text =
        row.name + strFormat(onlineText("RANK_PRESTIGE_TITLE").c_str(), ranks->prestige);
    auto* label =
        engine::LabelTTF::create(text, "Helvetica", 32, {480, 50}, engine::TextAlign::Left);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(140, 750);
    ownLine_->addChild(label, 0, kOwnValueTag);
  } else {
    // Anchored at the left edge, so a longer score grows to the right from x 200.
    ownLine_->addChild(digitLabel(ranks->hiScore, "digit_03.png", 0.5f, {0, 0.5f}, {200, 758}), 0,
                       kOwnValueTag);
  }
}

void CRank::showOwnPlace(int tab) {
  const CRankInfoData* ranks = CRankInfoData::instance();
  const int self = CAccountData::instance()->acctId;
  ownPlace_ = -1;
  // One search serves the three entry types: idOf reads the id, which the score entries call
  // usrFromId. The first match counts, and an empty board gives -1.
  auto findIn = [&](const auto& list, auto idOf) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (idOf(list[i]) == self) return static_cast<int>(i);
    return -1;
  };
  if (tab == eTab_Medal)
    ownPlace_ = findIn(ranks->medalList, [](const CMedalRankInfo& e) { return e.id; });
  if (tab == eTab_Prestige)
    ownPlace_ = findIn(ranks->prestigeList, [](const CPrestigeRankInfo& e) { return e.id; });
  if (tab == eTab_Score)
    ownPlace_ = findIn(ranks->scoreList, [](const CScoreRankInfo& e) { return e.usrFromId; });
  // Off the board, one picture takes the place's tag and no number is added.
  if (ownPlace_ < 0) {
    ownLine_->addChild(placed("rank_no_pos.png", {420, 670}), 0, kPlaceTag);
    return;
  }
  ownLine_->addChild(placed("rank_pos.png", {300, 680}), 0, kPlaceTag);
  // Places count from 0 in ownPlace_ and from 1 on the screen, so the first entry is shown as 1.
  ownLine_->addChild(digitLabel(ownPlace_ + 1, "digit_02.png", 0.5f, {0.5f, 0.5f}, {350, 670}), 0,
                     kPlaceNumberTag);
}

void CRank::backCall(engine::Ref*) {
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(jumpBackLayer({eLT_RankChallenge, eLT_MatchLobby, eLT_RewardOrder}), true);
  // Hiding comes last, as it empties the boards and has this layer removed.
  layers->showUI(eLT_Rank, false);
}

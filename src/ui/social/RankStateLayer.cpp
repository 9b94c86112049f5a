// The rank state screen (see RankStateLayer.h).
#include "ui/social/RankStateLayer.h"

#include <algorithm>

#include "Public/CList.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/CNetDelegate.h"
#include "net/EventIds.h"
#include "net/MatchRecords.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/online/OnlineUiHelpers.h"
#include "ui/social/SocialUi.h"

namespace {

// Both day views are built once in init and stay in the tree; switching only changes their
// visibility, state_ and the switch button's picture. init subscribes to the events, builds the
// views and then requests both boards. When a board's event arrives, handleEvents fills that day's
// labels and list from CRankInfoData, and for yesterday the panels too. A tap in the yesterday
// view goes from shortTouch through openPanel to the player id that fillPanels stored.
constexpr engine::Color3B kClassColour{138, 68, 0};
constexpr engine::Color3B kPanelOutline{153, 50, 204};
constexpr int kPanelRewards[RankStateLayer::kPanels] = {5000, 3000, 2000};
constexpr float kPanelX[RankStateLayer::kPanels] = {125, 320, 515};
constexpr const char* kCrowns[RankStateLayer::kPanels] = {"gold_crown.png", "silver_crown.png",
                                                          "bronze_crown.png"};
// The panel's filling, apart from its frame and crown.
constexpr int kPanelContentZ = 10;

engine::LabelTTF* outlined(const std::string& text, float size) {
  auto* label = engine::LabelTTF::create(text, "Helvetica", size);
  label->enableStroke(kPanelOutline, 1);
  return label;
}

}  // namespace

bool RankStateLayer::init() {
  if (!CBaseUI::init()) return false;
  for (int event : {kEventYesterdayBoard, kEventTodayBoard, kEventBattlePressed})
    EventCenter::subscribe(event, this);
  // handleEvents writes into the views' labels and lists without checking them, so both must stand
  // before the requests below can bring a board event.
  today_ = buildDay(false);
  yesterday_ = buildDay(true);
  // state_ starts as STATE_TODAY; hiding this view makes the screen agree with it.
  yesterday_.layer->setVisible(false);

  // The button shows the day it leads to, not the day on screen, so it starts with yesterday's
  // picture.
  switchItem_ =
      engine::MenuItemImage::create("yesterday_state_btn.png", "yesterday_state_btn.png",
                                    [this](engine::Ref* sender) { menuCallBack(sender); });
  switchItem_->setPosition(590, 908);
  switchItem_->setTag(kSwitchTag);
  engine::Menu* menu = engine::Menu::create({backItem(this, {50, 908}, kBackTag), switchItem_});
  menu->setPosition(0, 0);
  addChild(menu, 9999);
  setMainMenu(menu);

  CNetDelegate* net = CNetDelegate::getInst();
  net->requestTodayRankList();
  net->requestYesterdayRankList();
  return true;
}

// Everything of a day hangs under one node, so hiding that node hides the whole view. The two days
// share one layout, but yesterday's list is 442 high instead of 700 to leave room for the panels.
// Only the call for yesterday fills panels_ and contents_.
RankStateLayer::DayView RankStateLayer::buildDay(bool yesterday) {
  DayView view;
  view.layer = engine::Node::create();
  addChild(view.layer, 0, yesterday ? kYesterdayTag : kTodayTag);
  view.layer->addChild(
      placed(yesterday ? "rank_yes_state_bg.png" : "rank_tod_state_bg.png", {320, 480}));
  view.layer->addChild(
      placed(yesterday ? "yesterday_state_title.png" : "today_state_title.png", {320, 870}));
  if (yesterday) {
    for (int p = 0; p < kPanels; ++p) {
      engine::Sprite* panel = placed("rank_sg_panel.png", {kPanelX[p], 650});
      // The crown and the player are placed around the panel's middle.
      engine::Node* content = engine::Node::create();
      const engine::Size size = panel->getContentSize();
      // For a panel of 180 by 240 the content node sits at (90, 120), and a child's position then
      // counts from there.
      content->setPosition(size.width / 2, size.height / 2);
      panel->addChild(content);
      engine::Sprite* crown = placed(kCrowns[p], {-88, 75});
      crown->setAnchorPoint({0, 0});
      crown->setRotation(-30);
      // 999 keeps the crown above the pieces fillPanels adds at kPanelContentZ. It gets none of
      // the tags 1 to 4, so refilling a panel leaves it in place.
      content->addChild(crown, 999);
      view.layer->addChild(panel, 1, kPanelTag + p);
      panels_[static_cast<std::size_t>(p)] = panel;
      contents_[static_cast<std::size_t>(p)] = content;
    }
  }
  view.classLabel = engine::LabelTTF::create("", "Helvetica", 29);
  view.classLabel->setColor(kClassColour);
  view.classLabel->setAnchorPoint({0, 0.5f});
  view.classLabel->setPosition(180, yesterday ? 514 : 772);
  view.layer->addChild(view.classLabel, 2);
  view.rank = digitLabel(0, "digit_05.png", 0.5f, {0, 0.5f}, {180, 25});
  view.score = digitLabel(0, "digit_05.png", 0.5f, {0, 0.5f}, {490, 25});
  view.layer->addChild(view.rank, 2);
  view.layer->addChild(view.score, 2);
  view.list = CList::create({607, yesterday ? 442.0f : 700.0f}, {20, 45}, {600, 111}, 0,
                            yesterday ? CList::eLIST_Yesterday : CList::eLIST_Today, -128);
  view.layer->addChild(view.list, 3);
  return view;
}

// The event only says which board is ready; the figures come from the shared CRankInfoData, which
// must hold the reply by then. A hidden view is filled as well, so switching days needs no new
// request.
void RankStateLayer::handleEvents(int eventId, void*) {
  const CRankInfoData* ranks = CRankInfoData::instance();
  if (eventId == kEventTodayBoard) {
    today_.list->setVisible(true);
    today_.list->refreshCellNum(static_cast<unsigned>(ranks->today.list.size()));
    today_.rank->setString(strFormat("%d", ranks->today.rank));
    today_.score->setString(strFormat("%d", ranks->today.score));
    // The board names its own class; an older reply without one leaves the class of the rank
    // challenge, which is only known once that screen has been opened.
    const std::string& rankName = ranks->today.rankName.empty()
                                      ? CRankChallengeData::instance()->rankName
                                      : ranks->today.rankName;
    today_.classLabel->setString(rankClassText(rankName));
  } else if (eventId == kEventYesterdayBoard) {
    yesterday_.list->setVisible(true);
    yesterday_.list->refreshCellNum(static_cast<unsigned>(ranks->yesterday.list.size()));
    yesterday_.rank->setString(strFormat("%d", ranks->yesterday.rank));
    yesterday_.score->setString(strFormat("%d", ranks->yesterday.score));
    yesterday_.classLabel->setString(rankClassText(ranks->yesterday.rankName));
    fillPanels();
  } else if (eventId == kEventBattlePressed) {
    switchDay();
  }
}

// Clears each panel before filling it, so a second reply replaces the first instead of piling up
// on it. With two players in the reply, panels 0 and 1 are filled and panel 2 keeps just its crown
// and the id −1.
void RankStateLayer::fillPanels() {
  const std::vector<CMatchRankInfo>& top = CRankInfoData::instance()->yesterday.top;
  // There are three panels whatever the reply's list holds: a longer list fills the three and
  // the rest is not shown.
  const std::size_t filled = std::min<std::size_t>(top.size(), kPanels);
  for (std::size_t p = 0; p < kPanels; ++p) {
    engine::Node* panel = contents_[p];
    // These are the tags given below to the head, nick, reward and score. A further piece needs a
    // tag listed here, or it stays behind at the next filling.
    for (int tag : {1, 2, 3, 4})
      if (engine::Node* old = panel->getChildByTag(tag)) old->removeFromParent();
    // Reset before the skip below, so that a panel left without a player no longer opens the
    // former one's profile.
    panelPlayer_[p] = -1;
    if (p >= filled) continue;
    const CMatchRankInfo& entry = top[p];
    panelPlayer_[p] = entry.id;
    // Without a head picture the panel still gets its nick, reward and score.
    if (engine::Sprite* head = headSprite(entry.picId)) {
      head->setScale(0.6f);
      head->setPosition(0, 10);
      panel->addChild(head, kPanelContentZ, 1);
    }
    engine::LabelTTF* nick = outlined(entry.nick, 22);
    nick->setPosition(1, 76);
    panel->addChild(nick, kPanelContentZ, 2);
    // The reward follows from the place alone and not from the reply: +5000, +3000 and +2000 from
    // the first panel to the third.
    engine::LabelTTF* reward = outlined(strFormat("+%d", kPanelRewards[p]), 25);
    reward->setAnchorPoint({0, 0.5f});
    reward->setPosition(-20, -47);
    panel->addChild(reward, kPanelContentZ, 3);
    panel->addChild(digitLabel(entry.score, "digit_05.png", 0.3f, {0, 0.5f}, {-5, -85}),
                    kPanelContentZ, 4);
  }
}

void RankStateLayer::shortTouch(engine::Vec2 point) {
  // Hiding the view does not take away the panels' boxes; without this check a tap on today's list
  // could open a player of yesterday's.
  if (state_ != STATE_YESTERDAY) return;
  for (int p = 0; p < kPanels; ++p) {
    engine::Sprite* panel = panels_[static_cast<std::size_t>(p)];
    // A bounding box is given in the parent's coordinates, so the point is converted into the
    // parent's space and not into the panel's own.
    if (panel->getBoundingBox().containsPoint(panel->getParent()->convertToNodeSpace(point))) {
      openPanel(p);
      return;
    }
  }
}

void RankStateLayer::openPanel(int p) {
  const int player = panelPlayer_[static_cast<std::size_t>(p)];
  if (player < 0) return;
  // Puts this screen into the record that jumpBackLayer reads, so that a screen which allows it
  // can lead back here.
  CLayerJumpBackData::instance()->layerId = eLT_RankState;
  CLayerManager::getInst()->showUI(eLT_RankState, false);
  CList::openPersonalInfo(player);
}

void RankStateLayer::switchDay() {
  if (state_ == STATE_TODAY) {
    showYesterday();
  } else {
    showToday();
  }
}

void RankStateLayer::showToday() {
  state_ = STATE_TODAY;
  today_.layer->setVisible(true);
  yesterday_.layer->setVisible(false);
  // Both pictures change together; otherwise the button would show the wrong day while held down.
  switchItem_->setNormalPicture("yesterday_state_btn.png");
  switchItem_->setSelectedPicture("yesterday_state_btn.png");
}

void RankStateLayer::showYesterday() {
  state_ = STATE_YESTERDAY;
  today_.layer->setVisible(false);
  yesterday_.layer->setVisible(true);
  switchItem_->setNormalPicture("today_state_btn.png");
  switchItem_->setSelectedPicture("today_state_btn.png");
}

void RankStateLayer::menuCallBack(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (node != nullptr && node->getTag() == kSwitchTag) switchDay();
}

void RankStateLayer::backCall(engine::Ref*) {
  CLayerManager* layers = CLayerManager::getInst();
  // A record naming this very screen, as openPanel leaves it, is not among the three allowed, so
  // back then leads to the rank challenge and not here again.
  layers->showUI(jumpBackLayer({eLT_RankChallenge, eLT_MatchLobby, eLT_RewardOrder}), true);
  closeScreen(this, eLT_RankState);
}

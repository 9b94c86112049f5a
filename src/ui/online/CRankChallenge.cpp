// The rank challenge screen (see CRankChallenge.h).
#include "ui/online/CRankChallenge.h"

#include "Game/CGameDataManager.h"
#include "Game/DataGameParamer.h"
#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "app/CUMengManager.h"
#include "app/Platform.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CFileManager.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"
#include "net/MatchRecords.h"
#include "net/Screenshot.h"
#include "tables/LogicTableMgr.h"
#include "ui/online/CRewardTips.h"
#include "ui/online/OnlineUiHelpers.h"

namespace {

// Shows the rank challenge screen and turns button presses, pop-up answers and server replies into
// actions. init builds the fixed parts and then fills in the record already held; replies arrive
// in dispath, which updates shared records and redraws through loadDynamicUI. The record's
// firstChallenge decides whether the middle shows a choice of levels or today's ranking. Challenge
// presses go through challenge to startChallenge, which opens the tools layer or, without
// vitality, begins a purchase that leads back to it. Player panel, coins and vitality row are left
// to frame_, and hiding the screen removes it.
constexpr int kCoinLines[3][4] = {
    {300, 200, 100, 0}, {1000, 500, 300, 0}, {5000, 3000, 2000, 1000}};
constexpr const char* kLockPictures[3] = {"", "rankChallenge_15.png", "rankChallenge_25.png"};
// The number of rows up to which the player's own row is appended; from there on it takes the last
// place.
constexpr int kShownRows = 4;

CRankChallengeData* rank() { return CRankChallengeData::instance(); }
CGameDataManager* data() { return CGameDataManager::getInst(); }
// Reads a tuning number from the string table.
int number(const char* key) { return CStringManager::getInst()->getInt(key); }
bool isShareChannel() {
  const int channel = PlatformMgr::getInstance().getPlatform()->getChannelType();
  return channel == 2010001 || channel == 1010001;
}

// A head picture as a menu button that opens that player's personal information.
engine::MenuItem* headItem(int picId, float scale, std::function<void()> open) {
  auto* head = engine::MenuItemSprite::create(headSprite(picId), headSprite(picId), nullptr,
                                              [open = std::move(open)](engine::Ref*) { open(); });
  // No button without a head picture; callers have to check for null.
  if (head == nullptr) return nullptr;
  head->setScale(scale);
  if (auto* frame = engine::Sprite::create("collection_bg_01.png")) {
    frame->setPosition(head->getContentSize().width / 2, head->getContentSize().height / 2);
    head->addChild(frame, 1);
  }
  return head;
}

// Opens the personal information of account `userId` from the rank challenge.
void openPerson(const std::string& userId) {
  CLayerJumpBackData::instance()->layerId = eLT_RankChallenge;
  CCurrPerSonalData* person = CCurrPerSonalData::instance();
  // Copied before any layer changes, since the reference may point into the button of a row that
  // goes away with the screen.
  person->person = userId;
  // -1 holds only while the information layer is being shown and is set back to 0 straight after.
  person->queryById = -1;
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(eLT_PersonalInfo, true);
  person->queryById = 0;
  layers->showUI(eLT_RankChallenge, false);
}

}  // namespace

// Both newbie classes share the primary tag, "ACE" gives the middle one, and any other name, the
// empty one included, counts as advanced.
int CRankChallenge::challengeTagOf(const std::string& rankClass) {
  if (rankClass == "LOW_LEVEL_NEWBIE" || rankClass == "HIGH_LEVEL_NEWBIE") return kPrimaryTag;
  if (rankClass == "ACE") return kMiddleTag;
  return kAdvancedTag;
}

// Goes through challengeTagOf, so the icon and the challenge button of the ranking cannot disagree
// about a class.
const char* CRankChallenge::classIconOf(const std::string& rankClass) {
  switch (challengeTagOf(rankClass)) {
    case kPrimaryTag:
      return "rankChallenge_cn.png";
    case kMiddleTag:
      return "rankChallenge_gs.png";
    default:
      return "rankChallenge_ls.png";
  }
}

// Pop-ups may outlive the screen when the scene is torn down without show(false), so they must
// stop pointing at it. The call belongs in this destructor, where the casts to the other delegate
// interfaces still work.
CRankChallenge::~CRankChallenge() { forgetPopUps(this); }

void CRankChallenge::show(bool flag) {
  CBaseUI::show(flag);
  if (flag) return;
  // Created when shown, gone when hidden, and the pop-ups that answer it go first.
  closePopUps(this);
  // Last on purpose: it may drop the final reference, so no member may be touched after it.
  removeFromParent();
}

bool CRankChallenge::init() {
  if (!CBaseUI::init()) return false;
  // Cleared before loadDynamicUI runs below, so a record left from an earlier visit can fill the
  // screen but cannot bring up the award pop-up.
  rankDataArrived_ = false;
  // The scale is global to the scheduler; back at 1, the pulses and slides here run at normal
  // speed whatever was set before.
  engine::Director::getInstance().getScheduler().setTimeScale(1);
  EventCenter::subscribe(kEventGiftList, this);
  EventCenter::subscribe(kEventGiftReceived, this);
  // Has to come before loadDynamicUI, which fills labels and a frame that are created here.
  loadStaticUI();
  loadDynamicUI();
  if (GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
      schedule != nullptr && schedule->getSecond() > number("TTJGSJSX")) {
    // Data is asked for again only when more seconds than the table's limit have passed; otherwise
    // the held record stays. The short delay lets init finish before refresh can open another
    // layer.
    scheduleOnce([this](float) { refresh(); }, "refresh", 0.01f);
  }
  const CAccountData* account = CAccountData::instance();
  // Comes after loadDynamicUI, which may just have copied a newer level into the account.
  if (account->status == 0) {
    CUMengManager::getInstance()->getFunc()->setPlayerAccount(
        account->acctId, PlatformMgr::getInstance().getPlatform()->getAccountType(), account->level,
        0, 0);
  }
  return true;
}

// Starts the age of the data again at 0, which is what init measures against its limit. The
// request only goes out here; the screen is redrawn when the reply reaches dispath.
void CRankChallenge::refresh() {
  checkNotices();
  if (GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance()) schedule->setSecond(0);
  CNetDelegate::getInst()->requestRankChallengeReqUnion();
}

// Refreshes whatever the age of the data, unlike init.
void CRankChallenge::enterForeground() {
  scheduleOnce([this](float) { refresh(); }, "refresh", 0.01f);
}

void CRankChallenge::loadStaticUI() {
  auto* background = engine::Sprite::create("rankChallenge_bg.png");
  background->setPosition(320, 480);
  addChild(background, 0);
  // The side arrow has ten frames here.
  frame_.build(this, eLT_RankChallenge, 10);

  auto* gift = engine::MenuItemImage::create("gift_bag.png", "gift_bag.png",
                                             [this](engine::Ref* s) { menuCallBack(s); });
  gift->setPosition(70, 815);
  gift->setTag(kGiftTag);
  gift_ = gift;
  // handleEvents switches this later, when gifts arrive or the last one is taken.
  gift->setVisible(!CGiftBagsData::instance()->list.empty());
  // Pulses between 0.7 and 1.1 of its size without end, one round every 1.2 seconds.
  gift->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(0.6f, 1.1f), engine::ScaleTo::create(0.6f, 0.7f))));
  auto* luck = engine::MenuItemImage::create("rankChallenge_bz1.png", "rankChallenge_bz1.png",
                                             [this](engine::Ref* s) { menuCallBack(s); });
  luck->setPosition(580.3f, 728.3f);
  luck->setTag(kLuckTag);
  // An invisible area over yesterday's first place.
  auto* yesterday = engine::MenuItem::create([this](engine::Ref* s) { menuCallBack(s); });
  yesterday->setContentSize({191, 42});
  yesterday->setAnchorPoint({0.5f, 0.5f});
  yesterday->setPosition(306, 804);
  yesterday->setTag(kYesterdayTag);
  engine::Menu* menu = engine::Menu::create({luck, yesterday});
  menu->setPosition(0, 0);
  addChild(menu, 8, kMenuTag);
  engine::Menu* giftMenu = engine::Menu::create({gift});
  giftMenu->setPosition(0, 0);
  // Its own menu, so that it can lie far above the other buttons, which are at 8.
  addChild(giftMenu, 2000);
  setMainMenu(menu);

  auto* nick = engine::LabelTTF::create("", "Helvetica", 25);
  nick->setColor({112, 12, 12});
  nick->setPosition(345, 666);
  addChild(nick, 5, kYesterdayNickTag);
  auto* score = engine::LabelAtlas::create("0", "digit_05.png", 47, 58, '0');
  score->setScale(0.4f);
  score->setAnchorPoint({0.5f, 0.5f});
  score->setPosition(462, 655);
  addChild(score, 5, kYesterdayScoreTag);
}

// Fills the screen from the rank record and can run any number of times. It needs the nodes of
// loadStaticUI. A record with a status other than 0 changes nothing, so the last good values stay
// visible.
void CRankChallenge::loadDynamicUI() {
  CRankChallengeData* record = rank();
  if (record->status != 0) return;
  CAccountData* account = CAccountData::instance();
  // The account and the match data keep copies of these values that other code reads, so they are
  // brought in line before anything is drawn.
  account->coin = record->coin;
  account->level = record->level;
  DataMatchGameInfo* match = data()->getDataMatchGameInfo();
  match->level = record->level;
  match->coins = record->coin;
  match->expPercent = record->expPre;
  frame_.fillPlayer(record->nick, record->level, record->expPre, record->coin, record->picId);
  if (auto* label = dynamic_cast<engine::LabelTTF*>(getChildByTag(kYesterdayNickTag)))
    label->setString(record->yesterdayFirst.nick);
  if (auto* label = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kYesterdayScoreTag)))
    label->setString(std::to_string(record->yesterdayFirst.score));
  GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
  // With no schedule the time is 0, which draws the icons without a countdown.
  rebuildVitality(schedule != nullptr ? schedule->getCountdown() : 0);
  buildRankingView();
  frame_.refreshBadges();
  // Set only by a reply in dispath, so the award is offered on fresh data alone.
  if (rankDataArrived_) checkAward();
}

void CRankChallenge::rebuildVitality(int seconds) {
  // This screen is the countdown's delegate, so timeEnd is called here when it runs out.
  frame_.rebuildVitality(rank()->vitality, seconds, kVitalityRow, this);
}

void CRankChallenge::buildRankingView() {
  // The whole layer is replaced, so a switch from level choice to ranking leaves none of the old
  // nodes behind.
  if (getChildByTag(kRankingLayerTag) != nullptr) removeChildByTag(kRankingLayerTag);
  auto* layer = engine::Node::create();
  addChild(layer, 3, kRankingLayerTag);
  // The builders add their buttons to this list instead of making menus, so all of them end up in
  // one menu above the pictures. Head buttons are the exception and sit in a menu of their row.
  std::vector<engine::MenuItem*> items;
  if (rank()->firstChallenge == 1) {
    buildRanking(layer, items);
  } else {
    buildLevelChoice(layer, items);
  }
  engine::Menu* menu = engine::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  layer->addChild(menu, 10, kRankingMenuTag);
}

void CRankChallenge::buildLevelChoice(engine::Node* layer, std::vector<engine::MenuItem*>& items) {
  auto* background = engine::Sprite::create("rankChallenge_bg2.png");
  background->setPosition(326, 378);
  layer->addChild(background, 0);
  items.push_back(menuItemImage("rankChallenge_phb1.png", "rankChallenge_phb2.png", 510, 615,
                                kRankingChoiceTag, false));
  const int level = rank()->level;
  for (int p = 0; p < 3; ++p) {
    const float x = 143 + 183.0f * static_cast<float>(p);
    const Level& entry = kLevels[p];
    // The first level is open to everyone, whatever its requiredLevel says.
    const bool locked = p > 0 && level < entry.requiredLevel;
    engine::MenuItem* button = menuItemImage(
        "rankChallenge_tz1.png", locked ? "rankChallenge_tz1.png" : "rankChallenge_tz2.png", x, 188,
        entry.tag, false);
    items.push_back(button);
    auto* lines = engine::Node::create();
    lines->setPosition(160 + 183.0f * static_cast<float>(p), 275);
    // A 0 ends the list early: the first two levels show three amounts, the third shows four.
    for (int i = 0; i < 4 && kCoinLines[p][i] != 0; ++i) {
      auto* line =
          engine::LabelTTF::create(textWithNumber("COINS_D", kCoinLines[p][i]), "Helvetica", 24);
      line->setColor({57, 28, 2});
      line->setPosition(20, 150 - 23.0f * static_cast<float>(i));
      lines->addChild(line);
    }
    layer->addChild(lines, 2);
    auto* name = engine::LabelTTF::create(onlineText(entry.nameKey), "Helvetica", 19, {150, 90});
    name->setPosition(x, 270);
    layer->addChild(name, 2);
    if (locked) {
      auto* lock = engine::Sprite::create("rankChallenge_zz.png");
      lock->setPosition(144 + 183.0f * static_cast<float>(p), 375);
      // Column 0 has an empty name in the table, which is never used because that column is never
      // locked.
      auto* requirement = engine::Sprite::create(kLockPictures[p]);
      requirement->setPosition(90, 220);
      lock->addChild(requirement);
      layer->addChild(lock, 5, kLockTag + p);
    }
  }
}

void CRankChallenge::buildRanking(engine::Node* layer, std::vector<engine::MenuItem*>& items) {
  const CRankChallengeData* record = rank();
  auto* background = engine::Sprite::create("rankChallenge_bbg.png");
  background->setPosition(324.5f, 380);
  layer->addChild(background, 0);
  const std::string rankClass = rankClassOf(record->rankName);
  // The button carries the tag of the player's own class, so pressing it selects the mode through
  // the same path as the level choice.
  items.push_back(menuItemImage("rankChallenge_wytz1.png", "rankChallenge_wytz2.png", 320, 202,
                                challengeTagOf(rankClass), false));
  items.push_back(menuItemImage("rankChallenge_phb1.png", "rankChallenge_phb2.png", 510, 615,
                                kRankingTag, false));
  auto* icon = engine::Sprite::create(classIconOf(rankClass));
  icon->setScale(0.5f);
  icon->setPosition(235, 610);
  layer->addChild(icon, 2);
  std::string mine = onlineText("RANK_WDSC");
  // Replaced by hand, not used as a format, so a text without "%s" is shown as it is.
  if (std::size_t at = mine.find("%s"); at != std::string::npos)
    mine.replace(at, 2, rankText(record->rankName));
  auto* text = engine::LabelTTF::create(mine, "Helvetica", 22);
  text->setColor({81, 38, 15});
  text->setPosition(320, 157);
  layer->addChild(text, 2);

  // The player's own entry is put together from the top-level fields of the record, so it exists
  // even when the player is not on today's list.
  CRankChallengeInfo own;
  own.userId = std::to_string(CAccountData::instance()->acctId);
  own.nick = record->nick;
  own.picId = record->picId;
  // Rank 0 means not ranked, and then no score counts.
  own.score = record->rank != 0 ? record->score : 0;
  own.prestige = record->prestige;
  std::vector<engine::Node*> rows;
  bool ownShown = false;
  for (std::size_t i = 0; i < record->todayRank.size(); ++i) {
    const int place = static_cast<int>(i) + 1;
    // Places start at 1: with rank 3 the entry at index 2 is replaced by the player's own data and
    // highlighted.
    const bool isOwn = record->rank != 0 && place == record->rank;
    ownShown = ownShown || isOwn;
    rows.push_back(buildRow(isOwn ? own : record->todayRank[i], place, isOwn));
  }
  // Reached when the player is unranked or ranked below the list. With two entries the own row
  // becomes the third; with four entries and rank 27 it takes over the fourth, still numbered 27.
  if (!ownShown) {
    engine::Node* row = buildRow(own, record->rank, true);
    if (rows.size() < kShownRows) {
      rows.push_back(row);
    } else {
      rows.back() = row;
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows are 84 apart from the top: 548, 464, 380, 296.
    rows[i]->setPosition(325, 548 - 84.0f * static_cast<float>(i));
    layer->addChild(rows[i], 3, kRowTag + static_cast<int>(i));
  }
  if (isShareChannel()) {
    auto* to = engine::Sprite::create("fb_share_to.png");
    to->setScale(0.6f);
    to->setPosition(490, 220);
    layer->addChild(to, 2);
    items.push_back(
        menuItemImage("fb_share_normal.png", "fb_share_active.png", 560, 195, kShareTag, false));
  }
}

// Place 0 stands for unranked: the row then shows "?" and a score of 0, whatever info holds. The
// returned row has no position or parent yet; buildRanking sets both.
engine::Node* CRankChallenge::buildRow(const CRankChallengeInfo& info, int place, bool own) {
  auto* row = engine::Sprite::create("rankChallenge_phBg1.png");
  if (own) {
    auto* highlight = engine::Sprite::create("rankChallenge_phBg2.png");
    highlight->setPosition(275, 45);
    row->addChild(highlight, 1, kRowHighlightTag);
  }
  if (place != 0) {
    auto* digits = engine::LabelAtlas::create(std::to_string(place), "digit_02.png", 47, 58, '0');
    digits->setScale(0.5f);
    digits->setAnchorPoint({0.5f, 0});
    digits->setPosition(50, 31);
    row->addChild(digits, 2, kRowRankTag);
  } else {
    auto* unknown = engine::LabelTTF::create("?", "Helvetica", 27);
    unknown->enableStroke({0, 0, 0}, 1);
    unknown->setPosition(50, 48);
    row->addChild(unknown, 2, kRowRankTag);
  }
  // Copied because the button outlives info, which may be a local of buildRanking.
  const std::string userId = info.userId;
  if (engine::MenuItem* head = headItem(info.picId, 0.4f, [userId] { openPerson(userId); })) {
    head->setPosition(120, 46);
    // A menu inside the row keeps the button in the row's coordinates, so it moves with the row.
    engine::Menu* menu = engine::Menu::create({head});
    menu->setPosition(0, 0);
    row->addChild(menu, 3);
  }
  auto* nick = engine::LabelTTF::create(info.nick, "Helvetica", 27);
  nick->enableStroke({0, 0, 0}, 1);
  nick->setAnchorPoint({0, 0.5f});
  nick->setPosition(200, 55);
  row->addChild(nick, 2, kRowNickTag);
  auto* title = engine::LabelTTF::create(
      LogicTableMgr::getInstance()->getPrestigeRow(info.prestige).name, "Helvetica", 20);
  title->setColor({70, 70, 70});
  title->setAnchorPoint({0, 0.5f});
  title->setPosition(200, 27);
  row->addChild(title, 2, kRowTitleTag);
  auto* score = engine::LabelAtlas::create(std::to_string(place != 0 ? info.score : 0),
                                           "digit_05.png", 47, 58, '0');
  score->setScale(0.4f);
  // Anchored at its right edge, so scores of different lengths line up at x 500.
  score->setAnchorPoint({1, 0.5f});
  score->setPosition(500, 33);
  row->addChild(score, 2, kRowScoreTag);
  return row;
}

// The mode is stored first because the match may start much later, after a confirmation or a
// vitality purchase, when the tag is no longer known.
void CRankChallenge::challenge(int tag) {
  for (const Level& level : kLevels) {
    if (level.tag == tag) gameMode_ = level.gameMode;
  }
  // Players past their first challenge have a class already and skip the question.
  if (rank()->firstChallenge == 1) {
    startChallenge();
    return;
  }
  for (const Level& level : kLevels) {
    // The counterpart of the lock pictures: too low a level ends the press without a message.
    if (level.tag == tag && rank()->level < level.requiredLevel) return;
  }
  // The answer comes to sysTipsDelegate, where button 0 starts the challenge.
  CSysTipsLayer::instance(this, onlineText("RANK_TIPS"));
}

void CRankChallenge::sysTipsDelegate(unsigned tag) {
  if (tag == 0) startChallenge();
}

// Can run twice for one press. Without vitality it prompts and asks for today's purchase count;
// that reply opens the offer in dispath, confirming it buys a point, and kMsgVitalityBought calls
// this again, now with vitality above 0 and gameMode_ unchanged.
void CRankChallenge::startChallenge() {
  if (rank()->vitality > 0) {
    // Hiding the screen removes it from its parent; the reference keeps it alive to the end of the
    // block.
    engine::RefPtr<CRankChallenge> keep(this);
    // Mode and match number are set before the tools layer is shown, so that it finds the new
    // match and not the last one.
    TempGameResultData::instance()->gameMode = gameMode_;
    data()->getDataMatchGameInfo()->matchId = 0;
    CLayerManager* layers = CLayerManager::getInst();
    layers->showUI(eLT_Tools, true);
    layers->showUI(eLT_RankChallenge, false);
    return;
  }
  promptKey("TIPS_TLDBZ");
  CNetDelegate::getInst()->requestTodayvitalityPayTimes();
}

// Any other button of the pop-up leads to no purchase.
void CRankChallenge::vitalityGetDelegate(int tag) {
  if (tag == CVitalityGet::kConfirmTag) frame_.buyVitality();
}

void CRankChallenge::checkAward() {
  const CRankChallengeData* record = rank();
  if (record->status != 0) return;
  frame_.applyCoins(CAccountData::instance()->coin);
  // Offered while the status is 0 and a rank name is given. dispath sets the status to 2 after a
  // successful claim, which keeps the next redraw from offering it again.
  if (record->awardStatus == 0 && !record->awardRankName.empty())
    CRankChallengeRewardGet::instance(this, *record);
}

void CRankChallenge::rankChallengeRewardGetDelegate(int tag) {
  // Only sends the request; coins and award status change in dispath at kMsgAwardClaimed.
  if (tag == CRankChallengeRewardGet::kConfirmTag) CNetDelegate::getInst()->vitalityReq();
}

void CRankChallenge::checkNotices() {
  // With no notices yet, this asks for them and stops; kMsgNotices calls the function again once
  // they have arrived.
  if (!CEventsPostData::hasInstance()) {
    CNetDelegate::getInst()->eventsPostReq();
    return;
  }
  const CEventsPostData* notices = CEventsPostData::instance();
  if (notices->status != 0) return;
  // An empty list has no first notice to compare.
  const unsigned stored = CFileManager::instance()->readVersion().noticeVersion;
  // Only the first notice is compared. With 4 stored and 5 at the front, the notice layer opens
  // and 5 is written, so the next check stays quiet.
  if (!notices->list.empty() &&
      stored < static_cast<unsigned>(notices->list.front().noticeVersion)) {
    CLayerManager::getInst()->showUI(eLT_EventsPost, true, 999999999);
    CFileManager::instance()->writeVersion(
        CAccountData::instance()->acct, static_cast<unsigned>(notices->list.front().noticeVersion));
  } else if (DataCenter::getBool(kFlagJustLoggedIn)) {
    // Cleared before the layer opens, so the weekly reward comes up once per login. When a new
    // notice goes first, the flag stays set and the reward waits for a later check.
    DataCenter::setBool(kFlagJustLoggedIn, false);
    CLayerManager::getInst()->showUI(eLT_WeekReward, true);
  }
}

// One waiting period has earned one point. The schedule and both records are updated before the
// row is redrawn: from 3 to 4 a new countdown of a full period begins, from 4 to 5 the row is full
// and gets none.
void CRankChallenge::timeEnd(unsigned) {
  const int period = GlobalSchedule::vitalityPeriod();
  if (GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance())
    schedule->setCountdown(period);
  CRankChallengeData* record = rank();
  record->vitality = GlobalSchedule::clampVitality(record->vitality + 1);
  CRewardOrderData::instance()->vitality = record->vitality;
  rebuildVitality(period);
}

void CRankChallenge::share() {
  const CRankChallengeData* record = rank();
  std::string message = onlineText("FB_SHARE2");
  if (std::size_t at = message.find("%s"); at != std::string::npos)
    message.replace(at, 2, rankText(record->rankName));
  if (std::size_t at = message.find("%d"); at != std::string::npos)
    message.replace(at, 2, std::to_string(record->rank));
  // Asked for before the platform's share call, which comes last.
  Screenshot::instance()->screenshotImage(this, "share_image.jpg");
  setSharing(true);
  PlatformMgr::getInstance().getPlatform()->share(message, "",
                                                  data()->getDataGameParamer()->getShareUrl());
}

// Entries of the side menu mean the same on each screen with this frame, so the frame decides.
void CRankChallenge::rankChallengeMenuDelegate(int id) { frame_.openFromSideMenu(id); }

void CRankChallenge::handleEvents(int eventId, void*) {
  const bool empty = CGiftBagsData::instance()->list.empty();
  if (eventId == kEventGiftList && !empty) gift_->setVisible(true);
  if (eventId == kEventGiftReceived) {
    // The received event also comes while other gifts remain, so the button goes only with the
    // last one.
    if (empty) gift_->setVisible(false);
    // The label alone is updated, from a balance the account already holds.
    frame_.setCoins(CAccountData::instance()->coin);
  }
}

// Entry point for server replies. The data is mostly in shared records by then; payload is read
// only for a purchase and for the purchase count, as a pointer to int, and null becomes -1, which
// the frame treats as a failure.
void CRankChallenge::dispath(int type, void* payload) {
  switch (type) {
    case kMsgNotices:
      checkNotices();
      break;
    case kMsgRankData:
      // The countdown is set before loadDynamicUI reads it back for the vitality row. After a
      // failed reply the running one is left alone.
      if (rank()->status == 0) {
        if (GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance())
          schedule->setCountdown(rank()->vitalitySeconds);
      }
      // Must precede loadDynamicUI, which checks it before offering an award.
      rankDataArrived_ = true;
      loadDynamicUI();
      break;
    case kMsgAwardClaimed:
      if (rank()->status != 0) {
        promptKey("TIPS_SCLQSB");
        break;
      }
      frame_.applyCoins(rank()->coin);
      // Marks the award as taken in the held record, so a redraw does not bring the pop-up back.
      rank()->awardStatus = 2;
      break;
    case kMsgVitalityBought: {
      if (!frame_.vitalityBought(payload != nullptr ? *static_cast<int*>(payload) : -1)) break;
      promptKey("TIPS_GMCG");
      // The purchase was made in order to play, so the challenge that lacked vitality goes on by
      // itself.
      startChallenge();
      break;
    }
    case kMsgBadges:
      frame_.refreshBadges();
      break;
    case kMsgPurchaseCount:
      frame_.offerVitality(payload != nullptr ? *static_cast<int*>(payload) : -1, this);
      break;
    case kMsgYesterdayAwards:
    case kMsgLuck: {
      // Both requests fill different records but end in the same pop-up, so only the status is
      // picked by type.
      const int status = type == kMsgLuck ? KLuckData::instance()->status
                                          : CYesterdayRewardData::instance()->status;
      if (status != 0) {
        promptKey("TIPS_SHUJYC");
      } else {
        CRewardTips::instance();
      }
      break;
    }
    default:
      break;
  }
}

void CRankChallenge::menuCallBack(engine::Ref* sender) {
  // Presses are dropped while the screen does not accept input, before any sound.
  if (!isControllable()) return;
  // Several cases hide the screen, which can release it while this call is still running.
  engine::RefPtr<CRankChallenge> keep(this);
  const int tag = senderTag(sender);
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  switch (tag) {
    case kAdvancedTag:
    case kMiddleTag:
    case kPrimaryTag:
      challenge(tag);
      break;
    case kRankingTag:
    case kRankingChoiceTag:
      // Noted before the switch, so the rank state knows which layer to go back to.
      CLayerJumpBackData::instance()->layerId = eLT_RankChallenge;
      CLayerManager::getInst()->showUI(eLT_RankState, true);
      // The switch to yesterday's board goes to the rank state once it exists: posted before,
      // a newly created one would never hear it.
      if (tag == kRankingChoiceTag) EventCenter::post(kEventBattlePressed);
      CLayerManager::getInst()->showUI(eLT_RankChallenge, false);
      break;
    case kShareTag:
      share();
      break;
    case kLuckTag:
      CNetDelegate::getInst()->luckRewardTips();
      break;
    case kGiftTag:
      // Opens over this screen, which is not hidden.
      CLayerManager::getInst()->showUI(eLT_GiftBag, true);
      break;
    case kYesterdayTag:
      // A score of 0 is taken as no first place yesterday, so the area does nothing.
      if (rank()->yesterdayFirst.score != 0) openPerson(rank()->yesterdayFirst.userId);
      break;
    default:
      break;
  }
}

// Going back from here leaves the app through the platform; there is no earlier layer to return
// to.
void CRankChallenge::backCall(engine::Ref*) { PlatformMgr::getInstance().getPlatform()->appExit(); }

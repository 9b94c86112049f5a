// The personal information screen (see CPersonalInfo.h).
#include "ui/social/CPersonalInfo.h"

#include <algorithm>

#include "Public/CCButton.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "tables/LogicTableMgr.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/online/COnlineFrame.h"
#include "ui/online/OnlineUiHelpers.h"
#include "ui/shop/HeadEffectInfo.h"
#include "ui/social/SocialUi.h"

namespace {

// Fills one profile card from either of two records, the player's account or the last profile
// reply. The screen's init lays out the labels, decides whether the profile is the player's own
// and sends the requests; dispath picks the record when an answer comes, and fill writes it over
// the card. Both records are first copied into one tagProfile, so fill needs no second form. The
// buttons that lead to another screen all end in leave.
constexpr engine::Color3B kBrown{138, 68, 0};
// The counts and rates have no colour of their own: dark, to read on the light card.
constexpr engine::Color3B kDark{81, 38, 5};

// One row of the label table. A label is created from it in buildFixedPart and found again by its
// tag when a value is written; first is the text shown until then.
struct LabelPlace {
  int tag;
  float x, y;
  float size;
  bool brown;
  const char* first;
};

// clang-format off
constexpr LabelPlace kLabels[] = {
    {CPersonalInfo::kNickTag, 245, 755, 30, true, "?"},
    {CPersonalInfo::kLevelTag, 285, 633, 27, true, ""},
    {CPersonalInfo::kExpTag, 435, 630, 20, false, ""},
    {CPersonalInfo::kPrestigeNameTag, 320, 709, 29, true, ""},
    {CPersonalInfo::kPrestigeTag, 320, 672, 29, true, ""},
    {CPersonalInfo::kGoldCountTag, 140, 510, 29, false, ""},
    {CPersonalInfo::kGoldCountTag + 1, 260, 510, 29, false, ""},
    {CPersonalInfo::kGoldCountTag + 2, 380, 510, 29, false, ""},
    {CPersonalInfo::kGoldCountTag + 3, 500, 510, 29, false, ""},
    {CPersonalInfo::kGoldCupTag, 140, 457, 29, false, ""},
    {CPersonalInfo::kGoldCupTag + 1, 260, 457, 29, false, ""},
    {CPersonalInfo::kGoldCupTag + 2, 380, 457, 29, false, ""},
    {CPersonalInfo::kGoldMedalTag, 140, 404, 29, false, ""},
    {CPersonalInfo::kGoldMedalTag + 1, 260, 404, 29, false, ""},
    {CPersonalInfo::kGoldMedalTag + 2, 380, 404, 29, false, ""},
    {CPersonalInfo::kWinnerTag, 470, 264, 29, false, ""},
    {CPersonalInfo::kLoserTag, 470, 219, 29, false, ""},
    {CPersonalInfo::kWinRateTag, 384, 242, 29, false, "0%"},
    {CPersonalInfo::kHiScoreTag, 203, 269, 29, false, ""},
    {CPersonalInfo::kHiLinesTag, 203, 217, 29, false, ""},
    {CPersonalInfo::kAdditionTag, 212, 84, 29, false, "0%"},
};
// clang-format on

// The two records share their field names: one copy serves both.
template <class Record>
CPersonalInfo::tagProfile profileOf(const Record& r) {
  // Each field that fill reads has to be copied here. One left out would keep its default, 0 or an
  // empty string, for both kinds of profile.
  CPersonalInfo::tagProfile p;
  p.acct = r.acct;
  p.nick = r.nick;
  p.picId = r.picId;
  p.exp = r.exp;
  p.nextExp = r.nextExp;
  p.level = r.level;
  p.winner = r.winner;
  p.loser = r.loser;
  p.hisHiScore = r.hisHiScore;
  p.hisHiLines = r.hisHiLines;
  p.prestige = r.prestige;
  p.goldCount = r.goldCount;
  p.silverCount = r.silverCount;
  p.bronzeCount = r.bronzeCount;
  p.luckCount = r.luckCount;
  p.goldCup = r.goldCup;
  p.silverCup = r.silverCup;
  p.bronzeCup = r.bronzeCup;
  p.goldMedal = r.goldMedal;
  p.silverMedal = r.silverMedal;
  p.bronzeMedal = r.bronzeMedal;
  return p;
}

// The counts of a profile reply of the player, kept in the account record.
void keepInAccount(const CUserData& user, CAccountData& account) {
  // The acct and nick are not copied and stay as the account has them. The caller must first make
  // sure that the reply is the player's, or another player's counts would replace the own ones.
  account.picId = user.picId;
  account.exp = user.exp;
  account.nextExp = user.nextExp;
  account.level = user.level;
  account.winner = user.winner;
  account.loser = user.loser;
  account.hisHiScore = user.hisHiScore;
  account.hisHiLines = user.hisHiLines;
  account.prestige = user.prestige;
  account.goldCount = user.goldCount;
  account.silverCount = user.silverCount;
  account.bronzeCount = user.bronzeCount;
  account.luckCount = user.luckCount;
  account.goldCup = user.goldCup;
  account.silverCup = user.silverCup;
  account.bronzeCup = user.bronzeCup;
  account.goldMedal = user.goldMedal;
  account.silverMedal = user.silverMedal;
  account.bronzeMedal = user.bronzeMedal;
}

}  // namespace

std::string CPersonalInfo::winRateText(int winner, int loser) {
  // The sum and the product are made in long long because they can pass the range of an int:
  // 30,000,000 wins times 100 already does. For example, 2 wins and 1 loss give 200 / 3 = 66,
  // shown as 66%.
  const long long games = static_cast<long long>(winner) + loser;
  if (games <= 0) return "0%";
  return strFormat("%lld%%", static_cast<long long>(winner) * 100 / games);
}

float CPersonalInfo::expPercent(int exp, int nextExp) {
  if (nextExp <= 0) return 100;
  // With 200 needed, 150 gives 75, while 250 gives 125 and is held at 100; a negative exp is held
  // at 0. The division drops the fraction, so 1 of 3 is 33.
  const long long percent = static_cast<long long>(exp) * 100 / nextExp;
  return static_cast<float>(std::clamp<long long>(percent, 0, 100));
}

bool CPersonalInfo::init() {
  if (!CBaseUI::init()) return false;
  // This comes before any fill, which uses expBar_ and changeHead_ directly.
  buildFixedPart();
  const CCurrPerSonalData* person = CCurrPerSonalData::instance();
  const CAccountData* account = CAccountData::instance();
  // The person is one string that may hold the id or the acct, so it is compared with both. An
  // empty acct is left out, since it would match an empty person and make that the player's own
  // profile.
  own_ = person->person == strFormat("%d", account->acctId) ||
         (!account->acct.empty() && person->person == account->acct);
  if (own_) {
    // The viewed-profile record may still hold the last player looked at: the own profile is
    // the account's.
    if (account->status == 0) fill(profileOf(*account));
    // Until this is answered, the card shows the addition that the shared record already holds.
    CNetDelegate::getInst()->requestHeadAdd();
  }
  // The own profile is requested as well: the reply brings the account's counts up to date, and
  // dispath then fills the card a second time.
  CNetDelegate::getInst()->userInfoReq(person->person, person->queryById == -1);
  return true;
}

void CPersonalInfo::buildFixedPart() {
  addChild(placed("msg_bg.png", {320, 480}), 0);
  addChild(placed("personal_bg.png", {320, 480}), 0);

  CCButton* back = getButton([this](engine::Ref* sender) { backCall(sender); },
                             "game_list_back1.png", "game_list_back2.png", nullptr, "", "", -128);
  back->setPosition(50, 913);
  addChild(back, 5, kBackTag);
  // The button is made for every profile; fill disables it when the acct shown is not the
  // player's.
  changeHead_ = getButton([this](engine::Ref*) { changeHead(); }, "personal_gg1.png",
                          "personal_gg2.png", nullptr, "", "personal_gg3.png", -128);
  changeHead_->setPosition(139, 632);
  addChild(changeHead_, 5, kChangeHeadTag);
  CCButton* ranking = getButton([this](engine::Ref*) { openRankings(); }, "personal_ck1.png",
                                "personal_ck2.png", nullptr, "", "", -128);
  ranking->setPosition(507, 408);
  addChild(ranking, 5, kRankingTag);

  engine::Sprite* barBack = placed("personal_blood_bg.png", {351, 639});
  barBack->setAnchorPoint({0, 0.5f});
  addChild(barBack, 1);
  expBar_ = engine::ProgressTimer::create(engine::Sprite::create("personal_blood.png"));
  expBar_->setType(engine::ProgressTimer::Type::Bar);
  // With the midpoint at the left edge and a change along x only, the bar grows from left to right
  // at its full height.
  expBar_->setMidpoint({0, 0.5f});
  expBar_->setBarChangeRate({1, 0});
  expBar_->setPercentage(0);
  expBar_->setPosition(452, 632);
  addChild(expBar_, 2, kExpBarTag);

  for (const LabelPlace& place : kLabels) {
    auto* text = engine::LabelTTF::create(place.first, "Helvetica", place.size);
    text->setPosition(place.x, place.y);
    text->setColor(place.brown ? kBrown : kDark);
    addChild(text, 3, place.tag);
  }
}

engine::LabelTTF* CPersonalInfo::label(int tag) const {
  // Gives null when no child has the tag or when the child is not a label, as with the tags of the
  // buttons.
  return dynamic_cast<engine::LabelTTF*>(getChildByTag(tag));
}

void CPersonalInfo::dispath(int type, void*) {
  if (type == kMsgHeadAddition) {
    // The addition reply is the player's own: another player's profile keeps "unknown".
    if (own_) showOwnAddition();
    return;
  }
  if (type != kMsgProfile) return;
  const CUserData* user = CUserData::instance();
  // A failed reply only brings up the prompt. What is already on the card, such as the own profile
  // filled from the account, stays there.
  if (user->status != 0) {
    promptKey("TIPS_HQYHXXSB");
    return;
  }
  if (!own_) {
    fill(profileOf(*user));
    return;
  }
  // The reply record is shared, so its counts are stored only when its acct is the account's. The
  // card is filled from the account in either case: on a mismatch it shows the player's earlier
  // counts, not those of someone else.
  CAccountData* account = CAccountData::instance();
  if (user->acct == account->acct) keepInAccount(*user, *account);
  fill(profileOf(*account));
}

// Can run twice on one screen, for the own profile from init and again after the reply, so each
// step replaces what the earlier call left or is kept from running again.
void CPersonalInfo::fill(const tagProfile& p) {
  if (p.acct != CAccountData::instance()->acct) changeHead_->setState(CCButton::kStateDisabled);
  auto set = [this](int tag, const std::string& text) {
    if (engine::LabelTTF* shown = label(tag)) shown->setString(text);
  };
  auto number = [&set](int tag, int value) { set(tag, strFormat("%d", value)); };
  set(kNickTag, p.nick);
  number(kLevelTag, p.level);
  set(kExpTag, strFormat("EXP  %d/%d", p.exp, p.nextExp));
  // The title belongs to the row of the current prestige, while the number after the slash is
  // taken from the next row. With a prestige of 120 and a next row at 200, the line reads 120/200.
  LogicTableMgr* tables = LogicTableMgr::getInstance();
  set(kPrestigeNameTag, tables->getPrestigeRow(p.prestige).name);
  set(kPrestigeTag,
      strFormat("%d/%d", p.prestige, tables->getNextPrestigeRow(p.prestige).prestige));
  // The order follows the tags, since the index is added to kGoldCountTag: 108 is gold, 109
  // silver, 110 bronze and 111 luck. The cups and medals below work the same way with three
  // entries.
  const int counts[] = {p.goldCount, p.silverCount, p.bronzeCount, p.luckCount};
  for (int i = 0; i < 4; ++i) number(kGoldCountTag + i, counts[i]);
  const int cups[] = {p.goldCup, p.silverCup, p.bronzeCup};
  const int medals[] = {p.goldMedal, p.silverMedal, p.bronzeMedal};
  for (int i = 0; i < 3; ++i) {
    number(kGoldCupTag + i, cups[i]);
    number(kGoldMedalTag + i, medals[i]);
  }
  number(kWinnerTag, p.winner);
  number(kLoserTag, p.loser);
  set(kWinRateTag, winRateText(p.winner, p.loser));
  number(kHiScoreTag, p.hisHiScore);
  number(kHiLinesTag, p.hisHiLines);
  expBar_->setPercentage(expPercent(p.exp, p.nextExp));

  // The old head goes first, or a second fill would stack two of them. When headSprite gives null,
  // the place stays empty.
  if (engine::Node* old = getChildByTag(kHeadTag)) old->removeFromParent();
  if (engine::Sprite* head = headSprite(p.picId)) {
    head->setPosition(140, 740);
    addChild(head, 10, kHeadTag);
  }
  // The effect buttons are only added, never removed, and each moves effectCount_ on. A second run
  // would repeat them further to the right.
  if (!effectsBuilt_) {
    effectsBuilt_ = true;
    buildEffects(p.picId);
  }
  if (own_) {
    showOwnAddition();
  } else {
    set(kAdditionTag, onlineText("WEIZHI"));
  }
}

void CPersonalInfo::buildEffects(int picId) {
  LogicTableMgr* tables = LogicTableMgr::getInstance();
  for (int effect : tables->getHeadEffectStrenthEvery(picId).have) {
    // A row with a negative id is skipped without raising effectCount_, so the next frame closes
    // the gap.
    if (tables->getHeadEffectTRow(effect).id < 0) continue;
    // The frames stand 70 apart: the first at x 390, the second at 460, the third at 530.
    engine::Sprite* frame = placed("head_effect_bg.png", {390.0f + 70.0f * effectCount_, 83});
    addChild(frame, 4);
    const engine::Size size = frame->getContentSize();
    // The effect id is captured by value because the loop variable is gone when the button is
    // pressed. The button is a child of the frame, so half the frame's size puts it in the middle.
    CCButton* button = getButton([effect](engine::Ref*) { HeadEffectInfo::instance(effect); },
                                 strFormat("lheadeffect%d.png", effect),
                                 strFormat("lheadeffect%d.png", effect), nullptr, "", "", -128);
    button->setPosition(size.width / 2, size.height / 2);
    frame->addChild(button, 1, kEffectTag + effect);
    ++effectCount_;
  }
}

void CPersonalInfo::showOwnAddition() {
  // The addition is a fraction, and the format rounds it to a whole percent: 0.25 is shown as 25%
  // and 0.126 as 13%. The label is used without a check, so kLabels must keep its row for
  // kAdditionTag.
  const float addition = CHeadAddData::instance()->totalAddition;
  label(kAdditionTag)->setString(strFormat("%.f%%", static_cast<double>(addition) * 100));
}

void CPersonalInfo::changeHead() {
  // On another player's profile the button is disabled only once fill has run. Until the reply
  // comes, this check is what keeps the head shop closed.
  if (!own_) return;
  leave(eLT_HeadImgShop);
}

void CPersonalInfo::openRankings() { leave(eLT_Rank); }

void CPersonalInfo::backCall(engine::Ref* sender) {
  // The device back key (no sender) always goes to the rank challenge.
  leave(sender == nullptr ? eLT_RankChallenge
                          : jumpBackLayer({eLT_RankChallenge, eLT_MatchLobby, eLT_MatchRounds,
                                           eLT_RankState, eLT_RewardOrder}));
}

void CPersonalInfo::leave(int layer) {
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(layer, true);
  layers->showUI(eLT_PersonalInfo, false);
}

void CPersonalInfo::show(bool flag) {
  CBaseUI::show(flag);
  // The hiding can start in one of this screen's own button handlers, so the removal waits a
  // frame. The next opening builds a new screen, with own_ decided afresh and no effects yet.
  if (!flag) removeAtNextFrame(this);
}

// The award pop-up and the rank-name reading (see CRankChallengeRewardGet.h).
#include "ui/online/CRankChallengeRewardGet.h"

#include "Public/CCButton.h"
#include "Public/Overlays.h"
#include "Public/UIHelpers.h"
#include "app/CStringManager.h"
#include "engine/core/Actions.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/MatchRecords.h"

namespace {

// The field `index` of a "|"-separated text, empty when the text has fewer fields.
std::string field(const std::string& text, std::size_t index) {
  const std::vector<std::string> fields = splitWithStr(text, "|");
  return index < fields.size() ? fields[index] : std::string();
}

// Both newbie classes share one class text in rankText() and the medal in awardPicture().
bool isNewbie(const std::string& rankClass) {
  return rankClass == "LOW_LEVEL_NEWBIE" || rankClass == "HIGH_LEVEL_NEWBIE";
}

}  // namespace

std::string rankClassOf(const std::string& rankName) { return field(rankName, 0); }

// The second field is never shown: "ACE|x|3" gives the "RANK_GS" text followed by "3". If the
// third field is missing, field() returns an empty text and the class text stands alone. A class
// not named here falls through to the last line, which uses the elite text but appends the third
// field.
std::string rankText(const std::string& rankName) {
  CStringManager* strings = CStringManager::getInst();
  const std::string rankClass = rankClassOf(rankName);
  if (rankClass.empty()) return strings->getString("RANK_NULL");
  if (isNewbie(rankClass)) return strings->getString("RANK_CN") + field(rankName, 2);
  if (rankClass == "ACE") return strings->getString("RANK_GS") + field(rankName, 2);
  if (rankClass == "ELITE") return strings->getString("RANK_LS");
  return strings->getString("RANK_LS") + field(rankName, 2);
}

std::string CRankChallengeRewardGet::awardPicture(const std::string& rankName, int rankIndex,
                                                  int luckCoin) {
  // Luck coins decide before place and class are looked at, so they give the luck medal even for a
  // place outside 1 to 3.
  if (luckCoin != 0) return "luck_medal.png";
  // This range check also guards the kPlaces index below, where place 1 reads element 0.
  if (rankIndex < 1 || rankIndex > 3) return {};
  static constexpr const char* kPlaces[3] = {"gold", "sliver", "bronze"};
  const std::string rankClass = rankClassOf(rankName);
  const char* kind = isNewbie(rankClass)    ? "medal"
                     : rankClass == "ACE"   ? "cup"
                     : rankClass == "ELITE" ? "crown"
                                            : nullptr;
  if (kind == nullptr) return {};
  // For an "ACE" rank at place 2 without luck coins this gives "reward_cup_sliver.png"; the words
  // in kPlaces are parts of picture names and must match them exactly.
  return strFormat("reward_%s_%s.png", kind, kPlaces[rankIndex - 1]);
}

// An open pop-up is freed rather than reused, because init() turns the award into labels and
// pictures once and keeps no reference to it. A new award therefore needs a new pop-up.
CRankChallengeRewardGet* CRankChallengeRewardGet::instance(
    CRankChallengeRewardGetDelegate* delegate, const CRankChallengeData& award) {
  freeInstance();
  return OverlaySlot<CRankChallengeRewardGet>::open(delegate, award);
}

void CRankChallengeRewardGet::freeInstance() { OverlaySlot<CRankChallengeRewardGet>::free(); }

CRankChallengeRewardGet* CRankChallengeRewardGet::current() {
  return OverlaySlot<CRankChallengeRewardGet>::get();
}

CRankChallengeRewardGet::~CRankChallengeRewardGet() {
  OverlaySlot<CRankChallengeRewardGet>::forget(this);
}

bool CRankChallengeRewardGet::init(CRankChallengeRewardGetDelegate* delegate,
                                   const CRankChallengeData& award) {
  if (!engine::ColorLayer::init({0, 0, 0, 100})) return false;
  delegate_ = delegate;
  takeEveryTouch(this, kTouchPriority);
  auto* background = engine::Sprite::create("reward_mainBg.png");
  background->setPosition(320, 480);
  addChild(background, 0);
  // "RANK_MS" takes a text and the place; the text is empty.
  std::string title = CStringManager::getInst()->getString("RANK_MS");
  // The placeholders are edited by hand instead of being passed to a formatter, so a text that
  // lacks one of them is still shown. With place 3, "%sNo. %d" becomes "No. 3". Only the first of
  // each kind is replaced.
  if (std::size_t at = title.find("%s"); at != std::string::npos) title.erase(at, 2);
  if (std::size_t at = title.find("%d"); at != std::string::npos)
    title.replace(at, 2, std::to_string(award.awardRankIndex));
  auto* titleLabel = engine::LabelTTF::create(title, "Helvetica", 22);
  titleLabel->setColor({57, 28, 2});
  titleLabel->setPosition(318, 560);
  addChild(titleLabel, 2, kTitleTag);

  const std::string picture =
      awardPicture(award.awardRankName, award.awardRankIndex, award.awardLuckCoin);
  // The coin icon and amount depend on the same test as the picture: place 4 without luck coins
  // shows just the title and the prestige.
  if (!picture.empty()) {
    auto* holder = engine::Sprite::create("reward_rh.png");
    holder->setPosition(290, 515);
    addChild(holder, 2, kHolderTag);
    auto* medal = engine::Sprite::create(picture);
    medal->setPosition(93, 15);
    if (award.awardLuckCoin != 0) medal->setScale(0.85f);
    holder->addChild(medal, 1, kPictureTag);
    auto* coinIcon = engine::Sprite::create("changeHead_jb.png");
    coinIcon->setPosition(380, 410);
    addChild(coinIcon, 2);
    // Both kinds of coins are shown as one sum: 100 award coins and 50 luck coins read "+150".
    auto* coins = engine::LabelTTF::create(strFormat("+%d", award.awardCoin + award.awardLuckCoin),
                                           "Helvetica", 28);
    coins->enableStroke({0, 0, 0}, 3);
    coins->setAnchorPoint({0, 0.5f});
    coins->setPosition(407, 410);
    addChild(coins, 2, kCoinsTag);
  }
  auto* prestige = engine::LabelTTF::create(strFormat("+%d", award.awardPrestige), "Helvetica", 28);
  prestige->setPosition(225, 420);
  addChild(prestige, 2, kPrestigeTag);

  CCButton* confirm =
      getButton([this](engine::Ref*) { answer(kConfirmTag); }, "reward_main_btn1.png",
                "reward_main_btn2.png", nullptr, "", "", kTouchPriority);
  confirm->setPosition(320, 344);
  confirm->setTag(kConfirmTag);
  addChild(confirm, 3);

  // Each ray swings from its start angle and back: ray 0 between -80 and 0, ray 1 between 0 and
  // 80, ray 2 between 0 and -80, ray 3 between 80 and 0. The two turns of a cycle cancel out, so
  // the angles do not drift however long the pop-up stays open. One cycle lasts 0.6 + 1.2 + 0.6 +
  // 1.2 = 3.6 seconds.
  const float starts[4] = {-80, 0, 0, 80};
  const float swings[4] = {80, 80, -80, -80};
  for (int i = 0; i < 4; ++i) {
    auto* ray = engine::Sprite::create("single_gs.png");
    // Anchored at its bottom centre, a ray turns about the shared point (320, 510) rather than
    // about its own middle.
    ray->setAnchorPoint({0.5f, 0});
    ray->setPosition(320, 510);
    ray->setRotation(starts[i]);
    ray->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateBy::create(0.6f, swings[i]), engine::DelayTime::create(1.2f),
        engine::RotateBy::create(0.6f, -swings[i]), engine::DelayTime::create(1.2f))));
    addChild(ray, 1, kRayTag + i);
  }
  return true;
}

void CRankChallengeRewardGet::onEnter() {
  engine::ColorLayer::onEnter();
  putButtonsInFront(this);
}

void CRankChallengeRewardGet::answer(int tag) {
  CRankChallengeRewardGetDelegate* delegate = delegate_;
  // This runs inside the confirm button's callback, and freeInstance() may drop the last other
  // reference, so the pop-up holds itself until the method returns. The delegate is read out
  // beforehand, and it is called after the pop-up is freed so that it may open another one without
  // that one being closed here.
  engine::RefPtr<CRankChallengeRewardGet> keep(this);
  freeInstance();
  if (delegate != nullptr) delegate->rankChallengeRewardGetDelegate(tag);
}

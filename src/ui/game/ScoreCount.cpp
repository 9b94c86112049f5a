// The settlement screen (see ScoreCount.h). The final score lives only scrambled; every value of
// the match end is kept so that a retry, or the next settlement, sends exactly the same result.
#include "ui/game/ScoreCount.h"

#include <cmath>
#include <cstdint>

#include "Game/CGameDataManager.h"
#include "Game/DataGameParamer.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMatchGameRecover.h"
#include "Game/DataStrengthen.h"
#include "Public/CCMyLabelAtlas.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/CommonFunc.h"
#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CMatchReplay.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "app/Platform.h"
#include "engine/core/Log.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "net/NetDialogs.h"
#include "net/NetSettings.h"
#include "net/Screenshot.h"
#include "tables/LogicTableMgr.h"
#include "ui/game/CCollectionsManager.h"
#include "ui/game/CGameDialogs.h"
#include "ui/game/GameUiHelpers.h"

namespace {

// Settles a finished match: it adds the bonuses to the score, sends the result and shows the
// server's answer. Init asks for the bonuses; their answer reaches dispath, which runs countScore
// and then matchEndReq, and the match-end answer runs matchEndRec, which fills the screen.
// counted_ and answered_ let these two stages take effect once, while the pending flags hold back
// a retry during a running request. flushing_ marks an earlier result being sent ahead of this
// one, taken from the static slot that leave fills after a failed request.
constexpr int kMaskTag = 99;
constexpr int kMenuTag = 98;
constexpr int kShareHiddenChannel = 1006001;
constexpr int kMinRowsForCoins = 15;

// The kinds a game can have in TempGameResultData::gameMode. The numbers matter: matchEndReq sends
// the rank-challenge kinds as kind + 1, which gives 2, 4 and 5 beside the fixed 1 and 3 of the
// other two.
enum eKind : int {
  eK_Match = 0,
  eK_Advanced = 1,
  eK_RewardOrder = 2,
  eK_Primary = 3,
  eK_Middle = 4
};

// Half a percent a level, counted in whole percents.
float levelAddition(int level) { return std::trunc(static_cast<float>(level) * 0.5f) * 0.01f; }

// The three kinds that can earn coins, get a ranking message, and drop their recovery entry before
// the result is sent.
bool isRankChallenge(int kind) {
  return kind == eK_Advanced || kind == eK_Primary || kind == eK_Middle;
}

// Inside dispath the parameter of the same name hides this helper, so the game data cannot be
// reached through data() there.
CGameDataManager* data() { return CGameDataManager::getInst(); }
int gameKind() { return TempGameResultData::instance()->gameMode; }
const char* text(const char* key) { return CStringManager::getInst()->getString(key); }

// A null sender, or one that is not a node, gives -1 instead of a crash.
int tagOf(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  return node != nullptr ? node->getTag() : -1;
}

// Returns null when the stored index does not fit the list, so callers must check. The pointer
// leads into the list itself and holds only as long as the list is not changed.
const CRewardOrderInfo* rewardOrder() {
  const CRewardOrderData* orders = CRewardOrderData::instance();
  const int index = TempGameResultData::instance()->rewardOrderIndex;
  if (index < 0 || index >= static_cast<int>(orders->list.size())) return nullptr;
  return &orders->list[static_cast<std::size_t>(index)];
}

engine::LabelTTF* addText(engine::Node* parent, const std::string& value, float x, float y,
                          int tag) {
  auto* label = engine::LabelTTF::create(value, "Helvetica", 24);
  label->setPosition(x, y);
  parent->addChild(label, 2, tag);
  return label;
}

}  // namespace

// One slot shared by all settlements. It outlives the screen but is kept in memory only, so an
// unsent result is lost when the program ends.
std::optional<ScoreCount::postData>& ScoreCount::unsentResult() {
  static std::optional<postData> result;
  return result;
}

ScoreCount::~ScoreCount() {
  // The dialog's retry must not reach a settlement that is gone.
  CReConnectLayer::setRetryHandler(CReConnectLayer::kRetryMatchEnd, {});
  CReConnectLayer::setRetryHandler(CReConnectLayer::kRetryHeadAdd, {});
}

// Starts exactly one request: the kept result of an earlier settlement if there is one, else the
// bonuses for this game. In the first case the bonuses are asked for once the earlier request has
// been answered or has failed.
bool ScoreCount::init() {
  if (!CBaseUI::init()) return false;
  CReConnectLayer::setRetryHandler(CReConnectLayer::kRetryMatchEnd, [this] { reConnect(-1); });
  CReConnectLayer::setRetryHandler(CReConnectLayer::kRetryHeadAdd, [this] { reConnect(-2); });
  if (gameKind() == eK_Match) showAdById(2);
  loadStaticUI();
  if (unsentResult()) {
    sendUnsentResult();
  } else {
    headAddPending_ = true;
    CNetDelegate::getInst()->requestHeadAdd();
  }
  return true;
}

// Needs a filled slot, since it reads the slot without a check; init tests it first. The slot is
// left filled until the answer arrives, so a failure here loses nothing. post_ is not touched, as
// it belongs to the game being settled now.
void ScoreCount::sendUnsentResult() {
  engine::log("ScoreCount: sending the result of an earlier settlement first\n");
  flushing_ = true;
  matchEndPending_ = true;
  const postData& earlier = *unsentResult();
  CNetDelegate::getInst()->requestMatchEnd(
      earlier.info, earlier.matchType, earlier.attackTargetId, earlier.expAdded, earlier.attackMark,
      earlier.toolIds, earlier.characterId, earlier.characterShow, earlier.replay);
}

void ScoreCount::loadStaticUI() {
  addDimMask(this, kMaskTag);
  auto* panel = engine::Sprite::create("scoreCount_bg.png");
  panel->setPosition(320, 480);
  addChild(panel, 0);
  std::vector<engine::MenuItem*> items = {
      menuItemImage("scoreCount_btn_ok.png", "scoreCount_btn_ok_2.png", 320, 150, kOkTag, false),
      menuItemImage("scoreCount_btn_help.png", "scoreCount_btn_help_2.png", 560, 760, kHelpGameTag,
                    false),
      menuItemImage("scoreCount_btn_help.png", "scoreCount_btn_help_2.png", 560, 560, kHelpScoreTag,
                    false)};
  if (PlatformMgr::getInstance().getPlatform()->getChannelType() != kShareHiddenChannel) {
    items.push_back(menuItemImage("scoreCount_btn_share.png", "scoreCount_btn_share_2.png", 500,
                                  150, kShareTag, false));
  }
  engine::Menu* menu = engine::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  addChild(menu, 3, kMenuTag);
  setMainMenu(menu);
}

// Coins depend on the mode alone once 15 rows are removed: 14 rows in the primary mode give 0,
// while 15 or 100 give 10. The plain match and the reward order give none.
int ScoreCount::gainCoin(int gameMode, int rowsRemoved) {
  if (rowsRemoved < kMinRowsForCoins) return 0;
  switch (gameMode) {
    case eK_Advanced:
      return 25;
    case eK_Primary:
      return 10;
    case eK_Middle:
      return 15;
    default:
      return 0;
  }
}

// The picture and level additions are summed, and the strengthening multiplies that result; the
// fraction is cut off at the end. With base 1000, picture 0.25, level 1 and strengthen 0.5 this is
// 1000 * 1.25 * 1.5 = 1875. Level 1 adds nothing, because its half percent is cut to 0; level 5
// counts as 2 percent.
int ScoreCount::finalScore(int base, float picture, int level, float strengthen) {
  const float withAdditions = static_cast<float>(base) * (1 + picture + levelAddition(level));
  return static_cast<int>(withAdditions * (1 + strengthen));
}

// Reads the bonuses from CHeadAddData, so it must run after their answer has come. It fills the
// members that matchEndReq sends and loadDynamicUI shows.
void ScoreCount::countScore() {
  DataGamingInfo* game = data()->getDataGamingInfo();
  game->isFinished = true;
  const CHeadAddData* head = CHeadAddData::instance();
  // Single precision throughout: the server recomputes the same figures the same way.
  const float picture = head->totalAddition;
  const int level = data()->getDataMatchGameInfo()->level;
  // Subtracting 1 turns the multiplier into an addition: a value of 1.5 with a strengthFactor of 0
  // gives 0.5, and a value of 1 adds nothing.
  const float level01 = levelAddition(level);
  const float strengthen =
      data()->getDataStrengthen()->getValue(eAT_SettlementMultiplier) - 1 + head->strengthFactor;
  const float base = static_cast<float>(game->score);
  const float withAdditions = base * (1 + picture + level01);
  const int final = finalScore(game->score, picture, level, strengthen);
  // The digits are stored scrambled as text. getFinalScore applies the same function with the same
  // key to get them back, so the key must not change in between.
  scrambledFinal_ = CommonFunc::simpleXOR(strFormat("%d", final), NetSettings::get().scoreKey);
  pictureAddition_ = picture;
  levelAddition_ = level01;
  strengthenAddition_ = strengthen;
  // The three point values are for display and each is cut off on its own, so together with the
  // raw score they can fall short of the final one. Raw 3 with picture 0.25 and strengthen 0.5
  // shows +0 and +1, yet the final score is 5.
  picturePoints_ = static_cast<unsigned>(base * picture);
  levelPoints_ = static_cast<unsigned>(base * level01);
  strengthenPoints_ = static_cast<unsigned>(withAdditions * strengthen);
  coins_ = gainCoin(gameKind(), game->rowsRemoved);
  // Stays 0 until matchEndRec has the server's experience value.
  expShown_ = 0;
}

int ScoreCount::getFinalScore() const {
  return std::atoi(CommonFunc::simpleXOR(scrambledFinal_, NetSettings::get().scoreKey).c_str());
}

// Joins the carried tools with commas, so tools 3 and 7 give "3,7". It is empty without tools and
// for a reward order, whatever is carried.
std::string ScoreCount::getHasBeenSelectedToolsId() const {
  if (gameKind() == eK_RewardOrder) return {};
  std::string ids;
  for (int tool : data()->getDataGameParamer()->getCarriedTools()) ids += strFormat("%d,", tool);
  if (!ids.empty()) ids.pop_back();
  return ids;
}

// Without a valid order the target is 0, which any score from 0 up reaches.
int ScoreCount::targetScore() const {
  const CRewardOrderInfo* order = rewardOrder();
  return order != nullptr ? order->mark : 0;
}

// Gathers the whole result into post_ and sends it. countScore must have run, because the coins
// and the final score come from there. A resend uses post_ again instead of gathering anew, so it
// carries the same values and the same recording.
void ScoreCount::matchEndReq() {
  CCollectionsManager* words = CCollectionsManager::getInst();
  const DataGamingInfo* game = data()->getDataGamingInfo();
  const int kind = gameKind();
  postData request;
  request.info.matchId = data()->getDataMatchGameInfo()->matchId;
  // The glyph count is reported only for a complete phrase; a partly collected one is sent as 0.
  request.info.characterNum = words->isAllCollected() ? words->getFontCount() : 0;
  request.info.coin = coins_;
  request.info.mark = getFinalScore();
  request.info.lines = game->rowsRemoved;
  request.info.mushroomCount = game->lineMines;
  request.toolIds = getHasBeenSelectedToolsId();
  if (kind == eK_RewardOrder) {
    request.matchType = 3;
    if (const CRewardOrderInfo* order = rewardOrder()) {
      request.attackTargetId = order->userId;
      request.attackMark = order->mark;
      // Falling short of the order's mark earns no experience; hitting it exactly does.
      // matchEndRec and showWinOrFailDetail draw the line at the same place.
      request.expAdded = request.info.mark < order->mark ? 0 : order->addExp;
    }
  } else if (isRankChallenge(kind)) {
    DataMatchGameRecover* recover = data()->getDataMatchGameRecover();
    // The recovery entry of this match is dropped and saved before the request goes out, so it is
    // gone even if the sending fails; from then on post_ is what a retry relies on.
    recover->remove(request.info.matchId);
    recover->save();
    request.matchType = kind + 1;
  } else {
    request.matchType = 1;
  }
  request.characterId = words->getStringIndex();
  request.characterShow = static_cast<int>(words->getFontTag());
  // The game's recording ends here, before the match end's own exchange.
  request.replay = CMatchReplay::takePacked();
  post_ = request;
  sendMatchEnd();
}

// Sends post_ as it stands, for the first try and for retries alike. The pending flag goes up
// before the request, and times_ counts the sends of this game but not those of an earlier result.
void ScoreCount::sendMatchEnd() {
  matchEndPending_ = true;
  ++times_;
  CNetDelegate::getInst()->requestMatchEnd(post_.info, post_.matchType, post_.attackTargetId,
                                           post_.expAdded, post_.attackMark, post_.toolIds,
                                           post_.characterId, post_.characterShow, post_.replay);
}

// Called by the retry handlers that init sets. The code tells which request failed; the flags
// decide whether sending it again still makes sense.
void ScoreCount::reConnect(int code) {
  if (code == kMsgMatchEndFailed) {
    // One request at a time, and none once the server has this settlement's result.
    if (matchEndPending_ || answered_ || !counted_) return;
    sendMatchEnd();
  } else if (code == kMsgHeadAddFailed) {
    // Once the score is counted the bonuses are settled, so they are not asked for a second time.
    if (headAddPending_ || counted_) return;
    headAddPending_ = true;
    CNetDelegate::getInst()->requestHeadAdd();
  }
}

void ScoreCount::dispath(int type, void* data) {
  switch (type) {
    case kMsgHeadAddAnswered:
      headAddPending_ = false;
      if (counted_) return;  // a late answer of a resent request
      // Raised before the work begins, so that a second answer returns above. countScore has to
      // come before matchEndReq, which reads the coins and the score it sets.
      counted_ = true;
      countScore();
      matchEndReq();
      break;
    case kMsgMatchEndAnswered:
      matchEndRec();
      break;
    case kMsgMatchEndFailed:
      // Must be cleared before the dialog opens: reConnect refuses a retry while the request
      // counts as pending, and leave keeps only a result that is no longer pending.
      matchEndPending_ = false;
      if (flushing_) {
        // The earlier result stays kept; this game goes on with its own requests.
        flushing_ = false;
        headAddPending_ = true;
        CNetDelegate::getInst()->requestHeadAdd();
        return;
      }
      CReConnectLayer::instance(text("TIPS_WLLJSB"), CReConnectLayer::kRetryMatchEnd, false);
      break;
    case kMsgHeadAddFailed:
      headAddPending_ = false;
      CReConnectLayer::instance(text("TIPS_WLLJSB"), CReConnectLayer::kRetryHeadAdd, false);
      break;
    case kMsgLevelUpClosed:
      // The phrase completed in the same game is rewarded after the level-up.
      if (!wordsClaimed_ && answered_ && CCollectionsManager::getInst()->isAllCollected()) {
        showWordsDialog();
      } else {
        onControll();
      }
      break;
    case kMsgWordsDoneClosed:
      // The flag makes sure that a repeated closing message does not move on by another phrase.
      if (!wordsClaimed_) {
        wordsClaimed_ = true;
        CCollectionsManager::getInst()->setNextString();
      }
      onControll();
      break;
    default:
      break;
  }
}

// Takes control from this screen until one of the closing messages in dispath gives it back. The
// layer is shown before the message is sent to it. The reward is a local variable, so the pointer
// handed over is good only during the call.
void ScoreCount::openLevelDialog(int type, int level, int coins) {
  lostControll();
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(eLT_LevelUp, true, 20);
  CUI02_11::tagReward reward{level, coins};
  layers->dispath(eLT_LevelUp, type, &reward);
}

void ScoreCount::showWordsDialog() {
  openLevelDialog(CUI02_11::kMsgWordsDone, 0, CCollectionsManager::getInst()->getFontCoin());
}

// Serves two kinds of answer. While flushing_ is up, the answer belongs to the earlier result: the
// slot is emptied and this game's own requests begin. Otherwise it is this game's answer, which
// updates the account and fills the screen once.
void ScoreCount::matchEndRec() {
  CReConnectLayer::freeInstance();
  matchEndPending_ = false;
  const CSingleMatchResultInfo* result = CSingleMatchResultInfo::instance();
  if (flushing_) {
    // The earlier settlement's answer: accepted or refused, it is not sent again.
    flushing_ = false;
    if (result->status != 0) {
      engine::log("ScoreCount: the earlier result was refused (status %d)\n", result->status);
    }
    unsentResult().reset();
    headAddPending_ = true;
    CNetDelegate::getInst()->requestHeadAdd();
    return;
  }
  if (!counted_ || answered_) return;
  // Set before the status is checked, so a refused result counts as answered too: it is neither
  // retried nor kept by leave.
  answered_ = true;
  if (result->status != 0) {
    CPromptBoxLayer::instance(text("TIPS_SHUJYC"), {255, 255, 255});
    return;
  }
  const int kind = gameKind();
  const int final = getFinalScore();
  CSingleMatchResultInfo* stored = CSingleMatchResultInfo::instance();
  // Compared with the server's earlier best, and only a higher score counts: 500 against a best of
  // 500 is not new. Reward orders have no new best.
  newBest_ = kind != eK_RewardOrder && result->hisHiScore < final;
  stored->hisHiScoreShown = std::max(result->hisHiScore, final);
  DataMatchGameInfo* match = data()->getDataMatchGameInfo();
  match->coins = result->coins;
  match->level = result->level;
  CAccountData* account = CAccountData::instance();
  account->coin = result->coins;
  account->level = result->level;
  expShown_ = kind == eK_RewardOrder && final < targetScore() ? 0 : result->expAdd;
  // One dialog at a time: when both are due, the level-up comes first and its closing message
  // opens the words dialog.
  if (result->coinsAdd != 0) {
    openLevelDialog(CUI02_11::kMsgLevelUp, result->level, result->coinsAdd);
  } else if (CCollectionsManager::getInst()->isAllCollected()) {
    showWordsDialog();
  }
  // Has to follow the updates above, since it shows the new coins, level, best score and
  // experience.
  loadDynamicUI();
  showTips();
  showWinOrFailDetail();
  showStrengthenImg();
  showFinalScore();
  if (newBest_) {
    auto* popup = engine::Sprite::create("scoreCount_newBest.png");
    popup->setPosition(320, 600);
    addChild(popup, 5, kBestPopupTag);
    addText(popup, strFormat("%d", final), 150, 120, 1);
    addText(popup, strFormat("+%d", coins_), 150, 80, 2);
    addText(popup, strFormat("+%d", expShown_), 150, 40, 3);
  }
}

// Covers the positions 1 to 100. Anything else, 0 included, gives null, and showTips deals with 0
// on its own.
const char* ScoreCount::rankingKey(int range) {
  static constexpr const char* kTop[] = {"Tip_mc1", "Tip_mc2", "Tip_mc3"};
  if (range >= 1 && range <= 3) return kTop[range - 1];
  if (range >= 4 && range <= 10) return "Tip_mc4";
  if (range >= 11 && range <= 20) return "Tip_mc5";
  if (range >= 21 && range <= 100) return "Tip_mc6";
  return nullptr;
}

// The score as a percentage of the minimum, held between 10 and 95: 1500 against 2000 gives 75,
// 5000 against 2000 gives 95 and a score of 0 gives 10. No value is returned when the minimum is
// not positive or the score is negative.
std::optional<unsigned> ScoreCount::performanceRatio(int finalScore, int minimumScore) {
  if (minimumScore <= 0 || finalScore < 0) return std::nullopt;
  // 64 bits: a score above 21 million times 100 does not fit in 32.
  const std::uint64_t ratio =
      static_cast<std::uint64_t>(finalScore) * 100 / static_cast<std::uint64_t>(minimumScore);
  return static_cast<unsigned>(std::clamp<std::uint64_t>(ratio, 10, 95));
}

void ScoreCount::showTips() {
  if (!isRankChallenge(gameKind())) return;
  const CSingleMatchResultInfo* result = CSingleMatchResultInfo::instance();
  const int range = result->rangeNumber;
  const int final = getFinalScore();
  tipsText_.clear();
  if (const char* key = rankingKey(range)) {
    // The texts for the first three positions are used as formats and receive the position; the
    // other ranges are shown as they are.
    tipsText_ = range <= 3 ? strFormat(text(key), range) : std::string(text(key));
  } else if (range == 0 && final <= 999) {
    tipsText_ = text("Tip_nhsxs");
  } else if (range == 0) {
    if (std::optional<unsigned> ratio = performanceRatio(final, result->rangeMinScore)) {
      // The bands are 90 and up, 70 to 89, 35 to 69, and below 35. A ratio of 75 takes Tip_mc8
      // with 75 put in; the percent sign is added outside the format.
      const char* band = *ratio >= 90   ? "Tip_mc7"
                         : *ratio >= 70 ? "Tip_mc8"
                         : *ratio >= 35 ? "Tip_mc9"
                                        : "Tip_mc10";
      tipsText_ = strFormat(text(band), *ratio) + "%" + text("Tip_mc_");
    }
  }
  // Positions above 100 and a class without a positive minimum have no message.
  if (getChildByTag(kTipsTag) != nullptr) removeChildByTag(kTipsTag);
  if (tipsText_.empty()) return;
  auto* label = engine::LabelBMFont::create(tipsText_, "singleGameResult.fnt");
  if (label == nullptr) return;
  label->setColor({141, 77, 18});
  label->setScale(0.6f);
  label->setPosition(320, 230);
  addChild(label, 4, kTipsTag);
}

void ScoreCount::showWinOrFailDetail() {
  if (gameKind() != eK_RewardOrder) return;
  const bool reached = getFinalScore() >= targetScore();
  auto* outcome = engine::Sprite::create(reached ? "scoreCount_tzcg.png" : "scoreCount_tzsb.png");
  outcome->setPosition(320, 820);
  addChild(outcome, 4, kOutcomeTag);
}

// Shows one icon for each equipped item that multiplies the settlement, or the default picture if
// there is none. The range check comes first, so that the table is asked only for ids from
// eST_Item01 to eST_Item14.
void ScoreCount::showStrengthenImg() {
  DataStrengthen* strengthen = data()->getDataStrengthen();
  std::vector<std::string> icons;
  for (int slot = 0; slot < DataStrengthen::kSlotCount; ++slot) {
    const int id = strengthen->getStrengthenId(slot);
    if (id < eST_Item01 || id > eST_Item14) continue;
    if (LogicTableMgr::getInstance()->getStrengthenRow(id).addition_type !=
        eAT_SettlementMultiplier) {
      continue;
    }
    icons.push_back(strFormat("strengthen_%02d.png", id));
  }
  if (icons.empty()) icons.push_back("scoreCount_addDef.png");
  for (std::size_t i = 0; i < icons.size(); ++i) {
    engine::Sprite* icon =
        getSprite(icons[i], icons[i] == "scoreCount_addDef.png" ? "" : "strengthen.plist");
    if (icon == nullptr) continue;
    icon->setScale(0.3f);
    // The icons overlap in a row going left, 15 apart. One that cannot be loaded leaves its place
    // empty.
    icon->setPosition(560 - 15.0f * static_cast<float>(i), 500);
    addChild(icon, 4, kIconTag + static_cast<int>(i));
  }
}

// Splits the score into digits from the millions down and keeps leading zeros: 12345 starts with
// 0, 0, 1, 2, 3. kDigitCount must not exceed 7, or power would reach 0 and be divided by. Old
// labels are removed first, so a further call replaces them.
void ScoreCount::showFinalScore() {
  int rest = getFinalScore();
  int power = 1000000;
  for (int k = 0; k < kDigitCount; ++k, power /= 10) {
    const int digit = rest / power;
    rest %= power;
    if (getChildByTag(kDigitTag + k) != nullptr) removeChildByTag(kDigitTag + k);
    CCMyLabelAtlas* label =
        CCMyLabelAtlas::create("0", "digit_02.png", 47, 58, '0', static_cast<unsigned>(digit));
    if (label == nullptr) continue;
    label->setPosition(110 + 60.0f * static_cast<float>(k), 640);
    addChild(label, 4, kDigitTag + k);
    label->scroll();
  }
}

// Adds its labels without removing earlier ones, so it relies on answered_ letting matchEndRec get
// here once.
void ScoreCount::loadDynamicUI() {
  const DataMatchGameInfo* match = data()->getDataMatchGameInfo();
  const CSingleMatchResultInfo* result = CSingleMatchResultInfo::instance();
  addText(this, strFormat("%d", match->coins), 160, 880, kCoinsTag);
  addText(this, strFormat("%d", match->level), 320, 880, kLevelTag);
  addText(this, strFormat("%.1f", static_cast<double>(match->expPercent)) + "%", 480, 880, kExpTag);
  addText(this, strFormat("%d", data()->getDataGamingInfo()->score), 320, 740, kRawScoreTag);
  const float ratios[3] = {pictureAddition_, levelAddition_, strengthenAddition_};
  const unsigned points[3] = {picturePoints_, levelPoints_, strengthenPoints_};
  // Each row pairs an addition, rounded to whole percents, with its points: a ratio of 0.25 worth
  // 250 points reads 25% (+250).
  for (int i = 0; i < 3; ++i) {
    addText(this,
            strFormat("%.f", static_cast<double>(ratios[i] * 100)) + "%" +
                strFormat(" (+%u)", points[i]),
            320, 560 - 40.0f * static_cast<float>(i), kAdditionTag + i);
  }
  const bool order = gameKind() == eK_RewardOrder;
  auto* title = engine::Sprite::create(order ? "scoreCount_target.png" : "scoreCount_hisScore.png");
  title->setPosition(200, 400);
  addChild(title, 2);
  addText(this, strFormat("%d", order ? targetScore() : result->hisHiScoreShown), 400, 400,
          kBestTag);
  addText(this, strFormat("+%d", coins_), 240, 330, kCoinsGainedTag);
  addText(this, strFormat("+%d", expShown_), 400, 330, kExpGainedTag);
}

// Replaces the first %d by hand instead of using the message as a format, so other percent signs
// in it do no harm: "Got %d, 100%" with 500 becomes "Got 500, 100%". A message without %d is
// returned unchanged.
std::string ScoreCount::shareText(const std::string& message, int score) {
  const std::size_t at = message.find("%d");
  if (at == std::string::npos) return message;
  return message.substr(0, at) + std::to_string(score) + message.substr(at + 2);
}

void ScoreCount::share() {
  Platform* platform = PlatformMgr::getInstance().getPlatform();
  const std::string message =
      shareText(data()->getDataGameParamer()->getShareMsg(), getFinalScore());
  Screenshot::instance()->screenshotImage(this, "share_image.jpg");
  platform->share(message, "", data()->getDataGameParamer()->getShareUrl());
}

// One help page at a time, with control taken from the main menu while it is open. The OK button
// lies inside the popup it closes, which is why the popup is removed at the next frame and not in
// the callback.
void ScoreCount::openHelp(const std::string& picture) {
  if (getChildByTag(kHelpPopupTag) != nullptr) return;
  auto* popup = engine::Layer::create();
  addDimMask(popup, kMaskTag);
  auto* page = engine::Sprite::create(picture);
  page->setPosition(320, 480);
  popup->addChild(page, 1);
  auto* ok = menuItemImage("scoreCount_btn_ok.png", "scoreCount_btn_ok_2.png", 320, 200, 0, false);
  ok->setCallback([this](engine::Ref*) {
    if (engine::Node* open = getChildByTag(kHelpPopupTag)) removeAtNextFrame(open);
    onControll();
  });
  engine::Menu* menu = engine::Menu::create({ok});
  menu->setPosition(0, 0);
  popup->addChild(menu, 2);
  addChild(popup, 10, kHelpPopupTag);
  lostControll();
}

void ScoreCount::leave() {
  GlobalSchedule::refreshDt();
  // A result whose request failed never reached the server: the next settlement sends it first.
  // One still outstanding may arrive, and a late second copy would be credited again.
  if (counted_ && !answered_ && !matchEndPending_) unsentResult() = post_;
  const int kind = gameKind();
  CGameManager* manager = CGameManager::getInst();
  TempGameResultData* context = TempGameResultData::instance();
  // A reward order goes straight back to its list; the recovery entry and the source value below
  // concern the other kinds.
  if (kind == eK_RewardOrder) {
    manager->changeState(CGameManager::eGS_Menu, eLT_RewardOrder);
    return;
  }
  context->source = 4;
  DataMatchGameRecover* recover = data()->getDataMatchGameRecover();
  recover->remove(data()->getDataMatchGameInfo()->matchId);
  recover->save();
  // A plain match asks for the match result here and leaves the state unchanged; the rank
  // challenges return to their menu.
  if (kind == eK_Match) {
    CNetDelegate::getInst()->requestMatchGetResult(2, data()->getDataMatchGameInfo()->matchId);
  } else {
    manager->changeState(CGameManager::eGS_Menu, eLT_RankChallenge);
  }
}

void ScoreCount::menuCallBack(engine::Ref* sender) {
  // Control is off while a dialog or a help page is open, so presses on the menu beneath are
  // dropped before the sound plays.
  if (!isControllable()) return;
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  switch (tagOf(sender)) {
    case kOkTag:
      leave();
      break;
    case kShareTag:
      share();
      break;
    case kHelpGameTag:
      openHelp("scoreCount_help_game.png");
      break;
    case kHelpScoreTag:
      openHelp("scoreCount_help_score.png");
      break;
    default:
      break;
  }
}

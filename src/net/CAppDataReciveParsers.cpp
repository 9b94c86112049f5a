// CAppDataRecive: the reply parsers. Each reads one reply object into its record; members are
// read through ReplyReading, so an absent, null or wrongly typed member leaves its field empty.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "Game/CGameDataManager.h"
#include "Public/GlobalSchedule.h"
#include "engine/core/Log.h"
#include "net/AccountRecords.h"
#include "net/CAppDataRecive.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "net/ReplyReading.h"
#include "tables/LogicTableMgr.h"
#include "tables/paytype.h"

using namespace reply;

namespace {

constexpr int kFirstPicture = 1000;
constexpr int kLastPicture = 1021;
constexpr int kTaskTypes = 8;
constexpr int kMissionCount = 31;

int picture(const JsonItem& object) {
  return CAppDataRecive::getPicIdIsExit(integer(object, "pic_id"));
}

// The members a profile shares with the player's own account record.
template <class Record>
void readCounts(Record& record, const JsonItem& object) {
  record.exp = integer(object, "exp");
  record.winner = integer(object, "winner");
  record.loser = integer(object, "loser");
  record.coin = integer(object, "coin");
  record.hisHiScore = integer(object, "hishiscore");
  record.hisHiLines = integer(object, "hishilines");
  record.weekHiScore = integer(object, "wkhiscore");
  record.weekHiLines = integer(object, "wkhilines");
  record.level = integer(object, "level");
  record.nextExp = integer(object, "nextexp");
  record.prevExp = integer(object, "prevexp");
}

template <class Record>
void readMedals(Record& record, const JsonItem& object) {
  record.goldCount = integer(object, "gold_count");
  record.silverCount = integer(object, "silver_count");
  record.bronzeCount = integer(object, "bronze_count");
  record.luckCount = integer(object, "luck_count");
  record.goldCup = integer(object, "gold_cup");
  record.silverCup = integer(object, "silver_cup");
  record.bronzeCup = integer(object, "bronze_cup");
  record.goldMedal = integer(object, "gold_medal");
  record.silverMedal = integer(object, "silver_medal");
  record.bronzeMedal = integer(object, "bronze_medal");
  record.prestige = integer(object, "prestige");
}

// Stable exchange sort: equal keys keep their reply order.
template <class Item, class Key>
void stableSortBy(std::vector<Item>& items, Key key) {
  std::stable_sort(items.begin(), items.end(),
                   [&](const Item& a, const Item& b) { return key(a) < key(b); });
}

CRankChallengeInfo rankChallengeEntry(const JsonItem& object) {
  CRankChallengeInfo info;
  info.userId = decimal(object, "user_id");
  info.nick = text(object, "nick");
  info.picId = picture(object);
  info.score = integer(object, "score");
  info.prestige = integer(object, "prestige");
  return info;
}

std::vector<CMatchRankInfo> matchRankList(const JsonItem& object, const char* key) {
  std::vector<CMatchRankInfo> list;
  for (const JsonItem& entry : reply::list(object, key)) {
    list.push_back(
        {integer(entry, "id"), text(entry, "nick"), picture(entry), integer(entry, "score")});
  }
  return list;
}

CTotalToolsInfo toolEntry(const JsonItem& object, bool firstRechargeOnly) {
  CTotalToolsInfo tool;
  tool.id = integer(object, "id");
  tool.name = text(object, "name");
  if (!firstRechargeOnly) {
    tool.passLevel = integer(object, "passlevel");
    tool.level = integer(object, "level");
  }
  tool.coin = integer(object, "coin");
  tool.firstRechargeOnly = firstRechargeOnly;
  return tool;
}

std::vector<int> integers(const JsonItem& object, const char* key) {
  std::vector<int> values;
  for (const JsonItem& item : reply::list(object, key)) values.push_back(item.asInt());
  return values;
}

// A price shown as it came: a text, or a number written without trailing zeros.
std::string priceText(const JsonItem& object) {
  const JsonItem price = object.member("price");
  if (price.isString()) return price.asString();
  if (!price.isNumber()) return {};
  char text[48];
  std::snprintf(text, sizeof text, "%g", price.asDouble());
  return text;
}

// Whether the product-title filter leaves `title` as it is.
bool titlePasses(std::string title) {
  static const bool loaded = paytype::load("paytype.txt");
  (void)loaded;
  return paytype::shield(title, '*');
}

}  // namespace

int CAppDataRecive::getPicIdIsExit(int picId) {
  return picId >= kFirstPicture && picId <= kLastPicture ? picId : kFirstPicture;
}

void CAppDataRecive::recRegisterData(const Reply& reply) {
  CRegisterData* record = CRegisterData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  record->acct = text(reply, "acct");
  record->token = text(reply, "token");
}

void CAppDataRecive::recUserNickData(const Reply& reply) {
  CUserNickData* record = CUserNickData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status == 0) record->nick = text(reply, "nick");
}

void CAppDataRecive::recUserData(const Reply& reply, bool alsoThePlayer) {
  CUserData* user = CUserData::forceInstance();
  user->status = integer(reply, "status");
  if (user->status == 0) {
    user->acct = text(reply, "acct");
    user->nick = text(reply, "nick");
    user->picId = picture(reply);
    readCounts(*user, reply);
    readMedals(*user, reply);
  }
  if (!alsoThePlayer) return;
  CAccountData* account = CAccountData::instance();
  account->status = user->status;
  if (user->status != 0) return;
  readCounts(*account, reply);
  readMedals(*account, reply);
}

void CAppDataRecive::recLoginToken(const Reply& reply) {
  CLoginData* login = CLoginData::forceInstance();
  login->status = integer(reply, "status");
  if (login->status != 0) return;
  login->tokenLine = "Token:" + text(reply, "token");
  CNetDelegate::getInst()->setTokenStr(login->tokenLine);
}

void CAppDataRecive::recLoginData(const Reply& reply) {
  recLoginToken(reply);
  const int status = CLoginData::instance()->status;
  const JsonItem detail = object(reply, "user_detail");

  CAccountData* account = CAccountData::forceInstance();
  account->status = status;
  CUserData* user = CUserData::forceInstance();
  user->status = status;
  if (status != 0) return;
  account->acctId = integer(detail, "acct_id");
  account->acct = text(detail, "acct");
  account->nick = text(detail, "nick");
  account->picId = picture(detail);
  account->firstRecharge = integer(detail, "first_recharge");
  account->firstRechargeAwardTaken = integer(detail, "get_fst_rge_award");
  readCounts(*account, detail);

  user->acct = account->acct;
  user->nick = account->nick;
  user->picId = account->picId;
  user->exp = account->exp;
  user->winner = account->winner;
  user->loser = account->loser;
  user->coin = account->coin;
  user->hisHiScore = account->hisHiScore;
  user->hisHiLines = account->hisHiLines;
  user->weekHiScore = account->weekHiScore;
  user->weekHiLines = account->weekHiLines;
  user->level = account->level;
}

void CAppDataRecive::recCostCoinData(const Reply& reply) {
  CCostCoinData* record = CCostCoinData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  record->coin = integer(reply, "coin");
  record->coinReported = reply.hasMember("coin");
}

void CAppDataRecive::recRechargeOrderData(const Reply& reply) {
  CRchargeOrderData* record = CRchargeOrderData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  record->orderNumber = text(reply, "order_number");
  record->orderId = integer(reply, "order_id");
  record->coinNumber = integer(reply, "coin_number");
}

void CAppDataRecive::recVersionData(const Reply& reply) {
  CVersionData* record = CVersionData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  record->clientVersion = text(reply, "c_version");
  record->mustUpdate = integer(reply, "must_up");
  record->downloadUrl = text(reply, "downurl");
  record->serverVersion = text(reply, "s_version");
  record->serverAddress = text(reply, "serv_addr");
}

void CAppDataRecive::recMsgBoardNumData(const Reply& reply) {
  CMsgBoardNumData* record = CMsgBoardNumData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status == 0) record->messageCount = integer(reply, "message_count");
}

void CAppDataRecive::recCRankChallengeRewardData(const Reply& reply) {
  CRankChallengeData* record = CRankChallengeData::instance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  record->coin = integer(reply, "coin");
  record->prestige = integer(reply, "prestige");
}

void CAppDataRecive::recCRankChallengeUserData(const Reply& reply) {
  CRankChallengeData* record = CRankChallengeData::instance();
  if (integer(reply, "status") != 0) return;
  record->level = integer(reply, "level");
  record->picId = picture(reply);
  record->nick = text(reply, "nick");
  record->coin = integer(reply, "coin");
  record->expPre = integer(reply, "exp_pre");
  record->vitality = GlobalSchedule::clampVitality(integer(reply, "vitality"));
  record->vitalitySeconds = integer(reply, "vitality_seconds");
  record->prestige = integer(reply, "prestige");
}

void CAppDataRecive::recCRankChallengeData(const Reply& reply) {
  CRankChallengeData* record = CRankChallengeData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  const std::vector<JsonItem> yesterday = list(reply, "yesterday_rank");
  if (yesterday.empty()) {
    record->yesterdayFirst.picId = kFirstPicture;
  } else {
    record->yesterdayFirst = rankChallengeEntry(yesterday.front());
  }
  const JsonItem award = object(reply, "award_info");
  record->awardStatus = integer(award, "status");
  record->awardRankName = text(award, "rank_name");
  record->awardRankIndex = integer(award, "rank_index");
  record->awardCoin = integer(award, "coin");
  record->awardPrestige = integer(award, "prestige");
  record->awardLuckCoin = integer(award, "luck_coin");
  record->firstChallenge = integer(reply, "first_challenge");
  if (record->firstChallenge != 1) return;
  record->rank = integer(reply, "rank");
  if (record->rank != 0) record->score = integer(reply, "score");
  record->rankName = text(reply, "rank_name");
  for (const JsonItem& entry : list(reply, "today_rank_info")) {
    record->todayRank.push_back(rankChallengeEntry(entry));
  }
}

void CAppDataRecive::recTipsNum(const Reply& reply) {
  CTipsNumData* record = CTipsNumData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  record->taskCount = integer(reply, "task_count");
  record->pending = record->taskCount;
  // A first-charge award waiting to be taken counts as one more thing to do.
  const CAccountData* account = CAccountData::instance();
  if (account->firstRecharge != 0 && account->firstRechargeAwardTaken == 0) ++record->pending;
}

void CAppDataRecive::recBIsFirstCharge(const Reply& reply) {
  CBIsFirstChargeData* record = CBIsFirstChargeData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  record->firstRecharge = integer(reply, "first_recharge");
  record->awardTaken = integer(reply, "get_fst_rge_award");
  CAccountData* account = CAccountData::instance();
  account->firstRechargeAwardTaken = record->awardTaken;
  account->firstRecharge = record->awardTaken == 0 ? record->firstRecharge : 0;
}

void CAppDataRecive::recBIsFirstRank(const Reply& reply) {
  CBIsFirstRankData* record = CBIsFirstRankData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status == 0) record->firstPlay = integer(reply, "first_play");
}

void CAppDataRecive::recNetGameTipsNum(const Reply& reply) {
  CNetGameTipsNumData* record = CNetGameTipsNumData::forceInstance();
  if (integer(reply, "status") == 0) record->count = integer(reply, "count");
}

void CAppDataRecive::recHeadAddData(const Reply& reply) {
  CHeadAddData* record = CHeadAddData::forceInstance();
  if (integer(reply, "status") != 0) return;
  float sum = 0;
  for (const JsonItem& entry : list(reply, "user_pic_total")) sum += real(entry, "addition");
  record->totalAddition = sum / 100;
  const int worn = CAccountData::instance()->picId;
  record->strengthFactor = static_cast<float>(
      LogicTableMgr::getInstance()->getHeadImgStrenthRow(worn).SettleAccountsAdd * 0.01);
}

void CAppDataRecive::recMyCardBillOrder(const Reply& reply) {
  CMyCardBillOrder* record = CMyCardBillOrder::forceInstance();
  if (integer(reply, "status") != 0) return;
  record->orderId = integer(reply, "order_id");
  record->orderNumber = text(reply, "order_number");
  record->coinNumber = integer(reply, "coin_number");
}

void CAppDataRecive::recKYGuid(const Reply& reply) {
  CKYGuidData* record = CKYGuidData::forceInstance();
  if (integer(reply, "status") != 0) return;
  record->guid = text(reply, "guid");
  record->account = record->guid + "@KY";
  record->username = text(reply, "username");
  record->tokenKey = text(reply, "tokenKey");
}

void CAppDataRecive::recGetGiftBag(const Reply& reply) {
  if (integer(reply, "status") != 0) return;
  const int gainId = integer(reply, "gain_id");
  std::vector<CGiftBagInfo>& gifts = CGiftBagsData::instance()->list;
  auto gift = std::find_if(gifts.begin(), gifts.end(),
                           [&](const CGiftBagInfo& info) { return info.id == gainId; });
  // A gift the list does not know (the list was refreshed meanwhile) changes nothing here; the
  // event still goes out so that the screens ask again.
  if (gift == gifts.end()) return;
  if (gift->type == 1) {
    // The account's balance is the one every screen's copy follows: the server's after the
    // gift when the reply has it. (The reward-order record's copy may be stale or never filled,
    // and the game's coins once followed it.)
    CAccountData* account = CAccountData::instance();
    account->coin =
        reply.member("coin").exists() ? integer(reply, "coin") : account->coin + gift->number;
    CRankChallengeData::instance()->coin = account->coin;
    CRewardOrderData::instance()->coin = account->coin;
    CGameDataManager::getInst()->getDataMatchGameInfo()->coins = account->coin;
  }
  gifts.erase(gift);
}

void CAppDataRecive::recTaskRewardData(const Reply& reply) {
  const int status = integer(reply, "status");
  if (status != 0) {
    // The previous lists stay for the screen; only the status tells of the failure.
    CTaskRewardData::instance()->status = status;
    return;
  }
  CTaskRewardData* record = CTaskRewardData::forceInstance();
  for (int type = 1; type <= kTaskTypes; ++type) {
    record->done.push_back({type, 0});
    record->rewarded.push_back({type, 0});
  }
  for (const JsonItem& entry : list(reply, "complete_tasks")) {
    const int type = integer(entry, "task_type");
    if (type >= 1 && type <= kTaskTypes) record->done[type - 1].count = integer(entry, "count");
  }
  for (const JsonItem& entry : list(reply, "reward_tasks")) {
    const int type = integer(entry, "task_type");
    if (type >= 1 && type <= kTaskTypes) {
      record->rewarded[type - 1].count = integer(entry, "reward_count");
    }
  }
}

void CAppDataRecive::recGoodsPriceData(const Reply& reply) {
  CGoodsPriceData* record = CGoodsPriceData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  for (const JsonItem& entry : list(reply, "trans_detail")) {
    record->list.push_back({integer(entry, "trans_code"), integer(entry, "pays")});
  }
}

void CAppDataRecive::recHasOpenTools(const Reply& reply) {
  CHasOpenToolsData* record = CHasOpenToolsData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  for (const JsonItem& entry : list(reply, "tool_tab")) {
    record->list.push_back({integer(entry, "id"), integer(entry, "state")});
  }
}

void CAppDataRecive::recHasOpenMissionData(const Reply& reply) {
  CMissionsData* record = CMissionsData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  DataMissionLockInfo* missions = CGameDataManager::getInst()->getDataMissionLockInfo();
  for (int mission = 0; mission < kMissionCount; ++mission) missions->setMissionValue(mission, -1);
  int last = 0;
  for (const JsonItem& entry : list(reply, "leveldata")) {
    const int star = integer(entry, "star");
    const int level = integer(entry, "pass_level");
    if (star == 0) continue;
    // A mission number the star table does not have would write outside it, and a star count
    // other than 1 … 3 would read as "locked" or as stars no mission gives.
    if (level < 1 || level > kMissionCount || star < 1 || star > 3) {
      engine::log("Mission progress: mission %d with %d stars ignored\n", level, star);
      continue;
    }
    missions->setMissionValue(level - 1, star);
    record->list.push_back({level - 1, star});
    last = level;
  }
  // The mission after the last one with stars is open.
  if (last < kMissionCount) {
    missions->setMissionValue(last, 0);
    record->list.push_back({last, 0});
  }
}

void CAppDataRecive::recMedalRankList(const Reply& reply) {
  if (integer(reply, "status") != 0) return;
  CRankInfoData* record = CRankInfoData::instance();
  record->medalList.clear();
  for (const JsonItem& entry : list(reply, "list")) {
    record->medalList.push_back({integer(entry, "id"), text(entry, "nick"), picture(entry),
                                 integer(entry, "gold_count"), integer(entry, "silver_count"),
                                 integer(entry, "bronze_count"), integer(entry, "luck_count")});
  }
  record->goldCount = integer(reply, "gold_count");
  record->silverCount = integer(reply, "silver_count");
  record->bronzeCount = integer(reply, "bronze_count");
  record->luckCount = integer(reply, "luck_count");
}

void CAppDataRecive::recPrestigeRankList(const Reply& reply) {
  if (integer(reply, "status") != 0) return;
  CRankInfoData* record = CRankInfoData::instance();
  record->prestigeList.clear();
  for (const JsonItem& entry : list(reply, "list")) {
    record->prestigeList.push_back(
        {integer(entry, "id"), text(entry, "nick"), picture(entry), integer(entry, "prestige")});
  }
  record->prestige = integer(reply, "prestige");
}

void CAppDataRecive::recScoreRankList(const Reply& reply) {
  if (integer(reply, "status") != 0) return;
  CRankInfoData* record = CRankInfoData::instance();
  record->scoreList.clear();
  for (const JsonItem& entry : list(reply, "list")) {
    record->scoreList.push_back({integer(entry, "usr_from_id"), text(entry, "nick"), picture(entry),
                                 integer(entry, "score")});
  }
  record->hiScore = integer(reply, "hiscore");
}

void CAppDataRecive::recMatchRankList(const Reply& reply, int board) {
  if (integer(reply, "status") != 0) return;
  CRankInfoData* record = CRankInfoData::instance();
  CMatchRankBoard& day = board == 0 ? record->yesterday : record->today;
  day.top = matchRankList(reply, "top_three");
  day.list = matchRankList(reply, "list");
  const JsonItem self = object(reply, "self_rank");
  day.score = integer(self, "score");
  day.rank = integer(self, "rank");
  day.rankName = text(reply, "rank_name");
}

void CAppDataRecive::recGameListData(const Reply& reply) {
  CGameListData* record = CGameListData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  for (const JsonItem& entry : list(reply, "match_detail")) {
    const JsonItem match = object(entry, "match_event");
    CGameListInfo info;
    info.type = integer(entry, "type");
    info.level = integer(match, "level");
    info.coin = integer(match, "coin");
    info.createTime = text(match, "create_time");
    info.acct = text(match, "acct");
    info.matchId = integer(match, "match_id");
    info.matchStatus = integer(match, "match_status");
    info.mapId = integer(match, "map_id");
    info.nick = text(match, "nick");
    info.picId = picture(match);
    info.round = integer(match, "round");
    info.diffTime = integer(match, "diff_time");
    if (info.diffTime == 0) info.diffTime = 1;
    info.winner = integer(match, "winner");
    info.messageCount = integer(match, "message_count");
    info.acctId = integer(match, "acct_id");
    record->list.push_back(info);
  }
  stableSortBy(record->list, [](const CGameListInfo& info) { return info.diffTime; });
}

void CAppDataRecive::recGameBoardData(const Reply& reply) {
  CGameMsgBoardListData* record = CGameMsgBoardListData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  for (const JsonItem& entry : list(reply, "list")) {
    const JsonItem message = object(entry, "msg_detail");
    record->list.push_back({integer(entry, "type"), integer(message, "match_id"),
                            text(message, "msg"), text(message, "acct"), text(message, "nick"),
                            text(message, "create_time"), picture(message)});
  }
}

void CAppDataRecive::recMatchResultData(const Reply& reply) {
  CMatchResultData* record = CMatchResultData::forceInstance();
  record->status = integer(reply, "status");
  record->winner = integer(reply, "winner");
  if (record->status != 0) return;
  for (const JsonItem& entry : list(reply, "match_result_detail")) {
    const JsonItem result = object(entry, "match_result");
    record->list.push_back({integer(entry, "type"), integer(result, "match_id"),
                            integer(result, "round"), text(result, "nick"),
                            integer(result, "score"), text(result, "fin_time")});
  }
}

void CAppDataRecive::recCoinShopData(const Reply& reply) {
  CCoinsShopData* record = CCoinsShopData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  for (const JsonItem& entry : list(reply, "list")) {
    CCoinShopInfo info;
    info.money = real(entry, "money");
    info.discountType = integer(entry, "discount_type");
    info.discountPer = integer(entry, "discount_per");
    info.num = integer(entry, "num");
    info.name = text(entry, "name");
    info.goodsId = integer(entry, "goods_id");
    const float share = static_cast<float>(info.discountPer) / 100;
    if (info.discountType == 1) {
      info.money = info.money * (1 - share);
    } else if (info.discountType == 2) {
      const float bonus = static_cast<float>(info.num) * share;
      // A negative or non-finite bonus has no unsigned value: it counts as none.
      info.bonus = bonus >= 0 && bonus < 4294967040.0f ? static_cast<unsigned>(bonus) : 0;
    }
    record->list.push_back(info);
  }
}

void CAppDataRecive::recEventPostData(const Reply& reply) {
  CEventsPostData* record = CEventsPostData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  for (const JsonItem& entry : list(reply, "data")) {
    if (!entry.isArray()) continue;
    CEventsPostInfo info;
    info.noticeVersion = entry.element(3).asInt();
    info.intValue = entry.element(0).asInt();
    info.textValue = entry.element(1).asString();
    info.content = entry.element(2).asString();
    record->list.push_back(info);
  }
}

void CAppDataRecive::recHeadImgData(const Reply& reply) {
  CHeadImgData* record = CHeadImgData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  record->userPrestige = integer(reply, "user_prestige");
  for (const JsonItem& entry : list(reply, "all_pics")) {
    CHeadAllImgInfo info;
    info.id = integer(entry, "id");
    info.type = integer(entry, "type");
    info.price = integer(entry, info.type == 4 ? "prestige" : "coin");
    info.addition = real(entry, "addition");
    info.name = text(entry, "name");
    info.describe = text(entry, "describe");
    record->list.push_back(info);
  }
  for (const JsonItem& entry : list(reply, "own_pics")) record->ownedIds.push_back(picture(entry));
}

void CAppDataRecive::recRewardOrder(const Reply& reply, bool refresh) {
  const int status = integer(reply, "status");
  CRewardOrderData* record =
      refresh ? CRewardOrderData::instance() : CRewardOrderData::forceInstance();
  record->status = status;
  if (status != 0) return;
  if (!refresh) {
    record->nick = text(reply, "nick");
    record->picId = picture(reply);
    record->level = integer(reply, "level");
    record->expPre = integer(reply, "exp_pre");
    record->coin = integer(reply, "coin");
    record->vitality = GlobalSchedule::clampVitality(integer(reply, "vitality"));
    record->vitalitySeconds = integer(reply, "vitality_seconds");
  }
  record->list.clear();
  for (const JsonItem& entry : list(reply, "att_data")) {
    record->list.push_back({integer(entry, "user_id"), text(entry, "nick"), picture(entry),
                            integer(entry, "mark"), integer(entry, "addexp"),
                            integer(entry, "attstatus")});
  }
  record->allAttacked = !record->list.empty() &&
                        std::all_of(record->list.begin(), record->list.end(),
                                    [](const CRewardOrderInfo& info) { return info.isBeaten(); });
}

void CAppDataRecive::recYesterdayReward(const Reply& reply) {
  CYesterdayRewardData* record = CYesterdayRewardData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  int firstPlaces = 0;
  for (const JsonItem& entry : list(reply, "user_award_info")) {
    CYesterdayRewardInfo info{integer(entry, "award_type"), integer(entry, "rank_index"),
                              text(entry, "nick"), integer(entry, "award_gold_num")};
    if (info.awardType == 1) ++firstPlaces;
    record->list.push_back(info);
  }
  static const std::array<int, 3> kPlaceholderGold = {5000, 3000, 2000};
  for (int rank = firstPlaces + 1; rank <= 3; ++rank) {
    record->list.push_back({1, rank, "--", kPlaceholderGold[rank - 1]});
  }
  stableSortBy(record->list, [](const CYesterdayRewardInfo& info) { return info.rankIndex; });
}

void CAppDataRecive::recTotalTools(const Reply& reply) {
  const int mode = TempGameResultData::instance()->gameMode;
  CTotalToolsData* tools = nullptr;
  CTotalToolsData1* oneVsOne = nullptr;
  if (mode == 0) {
    oneVsOne = CTotalToolsData1::forceInstance();
  } else if (mode == 1 || mode == 3 || mode == 4) {
    tools = CTotalToolsData::forceInstance();
  } else {
    return;
  }
  const int status = integer(reply, "status");
  std::vector<CTotalToolsInfo>& list = tools ? tools->list : oneVsOne->list;
  (tools ? tools->status : oneVsOne->status) = status;
  if (status != 0) return;
  for (const JsonItem& entry : reply::list(reply, "tooltab"))
    list.push_back(toolEntry(entry, false));
  for (const JsonItem& entry : reply::list(reply, "frist_recharge")) {
    list.push_back(toolEntry(entry, true));
  }
}

void CAppDataRecive::recGiftBags(const Reply& reply) {
  if (integer(reply, "status") != 0) return;
  CGiftBagsData* record = CGiftBagsData::forceInstance();
  for (const JsonItem& entry : list(reply, "list")) {
    record->list.push_back({integer(entry, "id"), integer(entry, "type"), integer(entry, "number"),
                            text(entry, "gift_name"), text(entry, "describe")});
  }
}

void CAppDataRecive::recLuckRewardData(const Reply& reply) {
  KLuckData* record = KLuckData::forceInstance();
  record->status = integer(reply, "status");
  if (record->status != 0) return;
  record->todayRank = integers(reply, "today_rank");
  record->luckNumber = integers(reply, "luck_number");
  for (const JsonItem& entry : list(reply, "yesterday_luck_rank")) {
    record->yesterdayLuckRank.push_back(
        {integer(entry, "rank"), text(entry, "nick"), integer(entry, "coin")});
  }
  record->todayRankCount = static_cast<int>(record->todayRank.size());
  record->luckNumberCount = static_cast<int>(record->luckNumber.size());
  record->yesterdayLuckRankCount = static_cast<int>(record->yesterdayLuckRank.size());
}

void CAppDataRecive::recPayValData(const Reply& reply) {
  CPaVal* record = CPaVal::forceInstance();
  if (integer(reply, "status") != 0) return;
  for (const JsonItem& entry : list(reply, "list")) {
    record->list.push_back({integer(entry, "goods_id"), real(entry, "money"), text(entry, "name"),
                            integer(entry, "num"), text(entry, "product_id")});
  }
}

void CAppDataRecive::recMyCardBillData(const Reply& reply) {
  CMyCardBillData* record = CMyCardBillData::forceInstance();
  if (integer(reply, "status") != 0) return;
  for (const JsonItem& group : list(reply, "response")) {
    std::vector<KBillVal> kept;
    for (const JsonItem& product : list(group, "products")) {
      std::string title = text(product, "title");
      // A title holding a listed word is not offered.
      if (!titlePasses(title)) continue;
      kept.push_back({text(product, "sku"), title, priceText(product)});
    }
    if (kept.empty()) continue;
    record->groupTitles.push_back(text(group, "title"));
    record->groupCodes.push_back(text(group, "code"));
    record->groupProducts.push_back(std::move(kept));
  }
}

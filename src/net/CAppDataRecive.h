// CAppDataRecive: the parsers that fill the client data records from server replies, and the
// list of outstanding request ids that decides when the transport's waiting indicator may go.
#pragma once

#include <string>
#include <vector>

namespace engine {
class JsonItem;
}

class CAppDataRecive {
 public:
  using Reply = engine::JsonItem;

  // --- reply parsers: each fills its record of AccountRecords.h, EconomyRecords.h or
  // MatchRecords.h from one reply object; fields other than the status stay empty unless the
  // status is 0 ---
  static void recRegisterData(const Reply& reply);
  static void recUserNickData(const Reply& reply);
  // A viewed profile; with `alsoThePlayer` the player's own counts are updated too.
  static void recUserData(const Reply& reply, bool alsoThePlayer);
  // The token line only (the renewal after an expired token).
  static void recLoginToken(const Reply& reply);
  // The token line and the player's account records.
  static void recLoginData(const Reply& reply);
  static void recCostCoinData(const Reply& reply);
  static void recRechargeOrderData(const Reply& reply);
  static void recVersionData(const Reply& reply);
  static void recMsgBoardNumData(const Reply& reply);
  static void recCRankChallengeRewardData(const Reply& reply);
  static void recCRankChallengeUserData(const Reply& reply);
  static void recCRankChallengeData(const Reply& reply);
  static void recTipsNum(const Reply& reply);
  static void recBIsFirstCharge(const Reply& reply);
  static void recBIsFirstRank(const Reply& reply);
  static void recNetGameTipsNum(const Reply& reply);
  static void recHeadAddData(const Reply& reply);
  static void recMyCardBillOrder(const Reply& reply);
  static void recKYGuid(const Reply& reply);
  static void recGetGiftBag(const Reply& reply);
  static void recTaskRewardData(const Reply& reply);
  static void recGoodsPriceData(const Reply& reply);
  static void recHasOpenTools(const Reply& reply);
  static void recHasOpenMissionData(const Reply& reply);
  static void recMedalRankList(const Reply& reply);
  static void recPrestigeRankList(const Reply& reply);
  static void recScoreRankList(const Reply& reply);
  // `board`: 0 yesterday, 1 today.
  static void recMatchRankList(const Reply& reply, int board);
  static void recGameListData(const Reply& reply);
  static void recGameBoardData(const Reply& reply);
  static void recMatchResultData(const Reply& reply);
  static void recCoinShopData(const Reply& reply);
  static void recEventPostData(const Reply& reply);
  static void recHeadImgData(const Reply& reply);
  // `refresh`: keep the record and replace only the list (request 1040).
  static void recRewardOrder(const Reply& reply, bool refresh);
  static void recYesterdayReward(const Reply& reply);
  static void recTotalTools(const Reply& reply);
  static void recGiftBags(const Reply& reply);
  static void recLuckRewardData(const Reply& reply);
  static void recPayValData(const Reply& reply);
  static void recMyCardBillData(const Reply& reply);
  // A picture id from a reply: 1000 … 1021 as it stands, anything else 1000.
  static int getPicIdIsExit(int picId);

  // The outstanding-request list, in sending order. Ids may repeat (a request sent twice).
  static void addAcId(unsigned id);
  // Removes the first entry equal to `id`; nothing when there is none.
  static void delAcById(unsigned id);
  static void delAlAcId();
  static const std::vector<unsigned>& getAllAcId();
};

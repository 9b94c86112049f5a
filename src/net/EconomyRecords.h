// Economy and task records: coins, prices, shop entries, orders, tools, gifts, head pictures,
// missions, notices and payment offers. Each field notes the reply key it comes from.
#pragma once

#include <string>
#include <vector>

#include "net/RecordSingleton.h"

struct CCostCoinData : RecordSingleton<CCostCoinData> {
  int status = 0;
  int coin = 0;  // "coin", the balance after paying
  // Whether the reply carried "coin" at all: a vitality purchase's reply may not, and the
  // price is then taken from the coins held.
  bool coinReported = false;
};

struct CGoodsPriceInfo {
  int transCode = 0;  // "trans_code"
  int pays = 0;       // "pays"
};

struct CGoodsPriceData : RecordSingleton<CGoodsPriceData> {
  int status = 0;
  std::vector<CGoodsPriceInfo> list;  // "trans_detail"
};

struct CCoinShopInfo {
  float money = 0;       // "money"
  int discountType = 0;  // "discount_type"
  int discountPer = 0;   // "discount_per"
  int num = 0;           // "num"
  unsigned bonus = 0;    // computed from the discount
  std::string name;      // "name"
  int goodsId = 0;       // "goods_id"
};

struct CCoinsShopData : RecordSingleton<CCoinsShopData> {
  int status = 0;
  std::vector<CCoinShopInfo> list;
  int chosen = -1;  // the row of the package last bought
};

struct CRchargeOrderData : RecordSingleton<CRchargeOrderData> {
  int status = 0;
  std::string orderNumber;  // "order_number"
  int orderId = 0;          // "order_id"
  int coinNumber = 0;       // "coin_number"
};

struct CBIsFirstChargeData : RecordSingleton<CBIsFirstChargeData> {
  int status = 0;
  int firstRecharge = 0;  // "first_recharge"
  int awardTaken = 0;     // "get_fst_rge_award"
};

struct CTipsNumData : RecordSingleton<CTipsNumData> {
  int status = 0;
  int pending = 0;    // task count plus one when a first-charge award waits
  int taskCount = 0;  // "task_count"
};

struct CTaskRewardInfo {
  int taskType = 0;  // 1 … 8
  int count = 0;
};

struct CTaskRewardData : RecordSingleton<CTaskRewardData> {
  int status = 0;
  std::vector<CTaskRewardInfo> done;      // eight entries
  std::vector<CTaskRewardInfo> rewarded;  // eight entries
};

struct CHasOpenToolsInfo {
  int id = 0;
  int state = 0;
};

struct CHasOpenToolsData : RecordSingleton<CHasOpenToolsData> {
  int status = 0;
  std::vector<CHasOpenToolsInfo> list;  // "tool_tab"
};

struct CTotalToolsInfo {
  int id = 0;
  std::string name;
  int passLevel = 0;  // "passlevel"
  int level = 0;
  int coin = 0;
  bool firstRechargeOnly = false;
};

struct CTotalToolsData : RecordSingleton<CTotalToolsData> {
  int status = 0;
  std::vector<CTotalToolsInfo> list;
};

struct CTotalToolsData1 : RecordSingleton<CTotalToolsData1> {
  int status = 0;
  std::vector<CTotalToolsInfo> list;
};

struct CGiftBagInfo {
  int id = 0;
  int type = 0;
  int number = 0;        // "number"
  std::string giftName;  // "gift_name"
  std::string describe;  // "describe"
};

struct CGiftBagsData : RecordSingleton<CGiftBagsData> {
  int status = 0;
  std::vector<CGiftBagInfo> list;
};

struct CHeadAllImgInfo {
  int id = 0;
  int type = 0;
  int price = 0;
  float addition = 0;
  std::string name;
  std::string describe;
};

struct CHeadImgData : RecordSingleton<CHeadImgData> {
  int status = 0;
  int userPrestige = 0;  // "user_prestige"
  std::vector<CHeadAllImgInfo> list;
  std::vector<int> ownedIds;
};

struct CHeadAddData : RecordSingleton<CHeadAddData> {
  float totalAddition = 0;  // a fraction
  float strengthFactor = 0;
};

struct CMissionsInfo {
  int index = 0;  // mission number minus 1
  int star = 0;
};

struct CMissionsData : RecordSingleton<CMissionsData> {
  int status = 0;
  std::vector<CMissionsInfo> list;
};

// The first entry of "data" is an array whose elements 3, 0, 1 and 2 fill these fields in order.
struct CEventsPostInfo {
  int noticeVersion = 0;
  int intValue = 0;
  std::string textValue;
  std::string content;  // notice lines separated by "|"
};

struct CEventsPostData : RecordSingleton<CEventsPostData> {
  int status = 0;
  std::vector<CEventsPostInfo> list;
};

struct CPayUrlData : RecordSingleton<CPayUrlData> {
  std::string payUrl;  // "pay_url"
};

struct KPayVal {
  int goodsId = 0;  // "goods_id"
  float money = 0;
  std::string name;
  int num = 0;
  std::string productId;  // "product_id"
};

struct CPaVal : RecordSingleton<CPaVal> {
  std::vector<KPayVal> list;
};

struct KBillVal {
  std::string sku;
  std::string title;
  std::string price;
};

struct CMyCardBillData : RecordSingleton<CMyCardBillData> {
  std::vector<std::string> groupTitles;
  std::vector<std::string> groupCodes;
  std::vector<std::vector<KBillVal>> groupProducts;
};

struct CMyCardBillOrder : RecordSingleton<CMyCardBillOrder> {
  int orderId = 0;
  std::string orderNumber;
  int coinNumber = 0;
};

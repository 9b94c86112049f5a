// CNetDelegate: the one place that knows the server's request vocabulary. Each request has one
// operation here that builds its form body and hands it to the transport (CClientNet); every
// reply comes back through handleRecv, which fills the records and tells the waiting screen.
// It also keeps the connection properties the transport turns into header lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/CClientNet.h"

class DataGameParamer;
namespace engine {
class JsonItem;
}

class CNetDelegate {
 public:
  // Opponent of a match created by hand or for a random opponent.
  struct tagMacthCreateInfo {
    std::string acct;
    std::string nick;  // may be empty
    int level = 0;
    int map_id = 0;
  };
  // What the settlement screen reports at the end of an online game.
  struct tagSendMatchEndInfo {
    int matchId = 0;
    int characterNum = 0;  // collected characters, 0 unless the whole collection is complete
    int coin = 0;
    int mark = 0;
    int lines = 0;
    int mushroomCount = 0;
  };
  static CNetDelegate* getInst();
  virtual ~CNetDelegate() = default;

  // --- connection properties ---
  virtual const std::string& getUserAgent() const { return userAgent_; }
  virtual void setUserAgent(const std::string& value) { userAgent_ = value; }
  virtual const std::string& getPromotionId() const { return promotionId_; }
  virtual void setPromotionId(const std::string& value) { promotionId_ = value; }
  virtual const std::string& getTimeStamp() const { return timeStamp_; }
  virtual void setTimeStamp(const std::string& value) { timeStamp_ = value; }
  virtual const std::string& getTokenStr() const { return tokenStr_; }
  virtual void setTokenStr(const std::string& value) { tokenStr_ = value; }
  virtual const std::string& getAccount() const { return account_; }
  virtual void setAccount(const std::string& value) { account_ = value; }
  virtual const std::string& getIpAddr() const { return ipAddr_; }
  virtual void setIpAddr(const std::string& value) { ipAddr_ = value; }
  virtual const std::string& getHttpStr() const { return httpStr_; }
  virtual void setHttpStr(const std::string& value) { httpStr_ = value; }
  virtual const std::string& getClientVer() const { return clientVer_; }
  virtual void setClientVer(const std::string& value) { clientVer_ = value; }
  virtual const std::string& getClientVerForShow() const { return clientVerForShow_; }
  virtual void setClientVerForShow(const std::string& value) { clientVerForShow_ = value; }
  virtual const std::string& getDeviceModel() const { return deviceModel_; }
  virtual void setDeviceModel(const std::string& value) { deviceModel_ = value; }
  virtual const std::string& getSystemVersion() const { return systemVersion_; }
  virtual void setSystemVersion(const std::string& value) { systemVersion_ = value; }
  virtual const std::string& getVersion() const { return version_; }
  virtual void setVersion(const std::string& value) { version_ = value; }
  virtual bool getbIsGameStateMenu() const { return bIsGameStateMenu_; }
  virtual void setbIsGameStateMenu(bool value) { bIsGameStateMenu_ = value; }

  // Builds the properties above (once, from the constructor).
  void getUserAgentInf();
  // "platid:%d" with the account kind, "channelid:%d" with the channel.
  std::string getPlatId() const;
  std::string getChannelId() const;
  // The engine's name of the platform this client runs on ("Linux" on the desktop host).
  static const char* platformName();
  static const char* platformName(int targetPlatform);
  // The engine's code of the platform this client runs on (3 Android, 4 iPhone, 5 iPad).
  static int targetPlatform();

  // --- request catalogue ---
  void registerReq(const std::string& devId, const std::string& account,
                   const std::string& password, int accountType, int channel);
  void fastRegReq(const std::string& devId);
  void setNickName();
  void useNick(const std::string& nick, int picId);
  void LoginReq(const std::string& account, const std::string& password, int accountType,
                const std::string& session);
  void LoginForTokenReq(const std::string& account, const std::string& password, int accountType,
                        const std::string& session);
  void gameMsgBoardReq(int type, int matchId);
  void sendMsgReq(int matchId, const std::string& message);
  void userInfoReq(const std::string& account, bool byId);
  void changeUserHeadImg(int picId);
  void inquiryPrice(int transcode, bool all);
  void coinShopReq();
  void eventsPostReq();
  void getFirstChargeRewardReq();
  void getRechargeOrderReq(int goodsId, int coinNumber);
  void requesInGameOrder();
  void requestCheckVersion(int accountType, int channel);
  void MsgBoardNumReq(int matchId);
  void MsgBoardOpenReq(int matchId);
  void HeadImgReq();
  void requestMedalRankList();
  void requestPrestigeRankList();
  void requestScoreRankList();
  void requestYesterdayRankList();
  void requestTodayRankList();
  void HeadImgSelectedReq(int picId);
  void HeadImgBuyReq(int picId);
  void RankChallengeReq();
  void vitalityReq();
  void vitalityBuyReq();
  void requestGetTaskRewardList();
  void requestGetTaskReward(int taskType, int count);
  void requestTipsNum();
  void requestBIsFirstCharge();
  void requestVerifyReceipt(const std::string& orderNumber, const std::string& receiptData);
  void requestTodayvitalityPayTimes();
  void requestRewardOrder();
  void requestRefreshChallengeGoal();
  void requestYesterdayReward();
  void requestHasOpenTools();
  void requestTotalTools();
  void requestRewardOrderUnion();
  void requestRankChallengeReqUnion();
  void requestGiftBags();
  void requestGetGiftBag(int giftId);
  void requestOneAndOneFightReqUnion(int accountId, int type);
  void requestHasOpenMission();
  void requestKYGuid(const std::string& tokenKey);
  void luckRewardTips();
  void requestHeadAdd();
  void requestPondletFastRegister();
  void requesPondletRegister(const std::string& email, const std::string& password);
  void requesPondletLogin(const std::string& email, const std::string& password);
  void requesPondletPay(const std::string& orderNumber);
  void requesMyCardInGamePay(const std::string& cardNumber, const std::string& cardPassword,
                             const std::string& orderNumber);
  void requesPayPalPay(const std::string& orderNumber);
  void requesMyCardPayMentPay(const std::string& orderNumber);
  void requesMOLWalletdPay(const std::string& orderNumber);
  void requesMOLTopUpPay(const std::string& orderNumber);
  void requesPayVal(int payType);
  void requesPayOrderID(int payType);
  void requesMyCardBillPayVal();
  void requesMyCardBillOrder(const std::string& sku);
  void requesMyCardBillPay(const std::string& orderNumber);
  void requesUserCoin();
  void requesGooglePlayPay(const std::string& packageName, const std::string& productId,
                           const std::string& purchaseToken, const std::string& purchaseJson,
                           const std::string& signature, const std::string& orderNumber);
  void requestMatchGetUser();
  void requestMatchCreate(const tagMacthCreateInfo& info);
  void requestMatchEnd(const tagSendMatchEndInfo& info, int matchType, int attackTargetId,
                       int expAdded, int attackMark, const std::string& toolIds, int characterId,
                       int characterShow, const std::string& replay = {});
  void requestMatchGetResult(int type, int matchId);
  void submitOpinions(const std::string& text);
  void requestSetPassLevel(int mission, int score, int stars, int gameTime);
  // `parameterText`: the operator's parameter text from the platform.
  void getYiDongUK(const std::string& parameterText);
  void requestIsFirstRank();
  void requestSetIsFirstRank();
  void requestSetShareReward();
  void requestSetPraiseReward();
  void requestCollectWord();
  // The reply is routed by the transcode (1001 … 1004).
  void costCoinReq(int transcode, int coins);

  // The version check's "config" read into `parameters` (every key: an absent one reads as 0);
  // false with `fault` set when the result could not build a board (`parameters` then partly
  // written). The match replay's verifier reads the server's configuration the same way.
  static bool readBoardConfig(const engine::JsonItem& config, DataGameParamer& parameters,
                              std::string& fault);
  // The check value of a match end: MD5 of the signed numbers followed by the salt.
  static std::string matchEndVerify(const tagSendMatchEndInfo& info, int matchType,
                                    const std::string& salt);
  // `text` with every byte but the unreserved ones (letters, digits, "-", ".", "_", "~")
  // written as %XX, so that a "&" or "=" in a value can neither add nor change a field.
  static std::string formEncode(const std::string& text);

  // --- replies ---
  // Every reply body with its request id; a null id is ignored. The id stays the caller's.
  // The answered request is the transport's record of it (sent once more after an expired
  // token is renewed).
  void handleRecv(const std::int32_t* requestId, const std::string& body);
  void handleRecv(const std::int32_t* requestId, const std::string& body,
                  const CClientNet::tagPostInfo* answered);
  // The same for a body the transport has parsed already (it checks every reply is an object).
  void handleRecv(const std::int32_t* requestId, const engine::JsonItem& reply,
                  const CClientNet::tagPostInfo* answered);
  // A failed exchange: the score screen's two requests go back to it, others show the dialog.
  void handleError(const std::int32_t* requestId);
  void handleCheckVersionResult(const engine::JsonItem& reply);

  // Tests watch what the catalogue sends; with an observer set nothing reaches the transport.
  using RequestObserver = std::function<void(const CClientNet::tagPostInfo&)>;
  void setRequestObserver(RequestObserver observer) { observer_ = std::move(observer); }
  // Forgets the automatic registration of this launch (tests of a second launch).
  void resetLaunchState();

 protected:
  CNetDelegate();

 private:
  void send(int requestId, const char* path, std::string body, bool withToken,
            std::vector<engine::HttpRequest::Part> parts = {});
  // To the observer when one is set, else to the transport.
  void post(const CClientNet::tagPostInfo& request);

  // --- reply handling (CNetDelegateReplies.cpp) ---
  void dispatch(int requestId, const engine::JsonItem& reply);
  void renewExpiredToken(int requestId);
  void handleTokenRenewed(const engine::JsonItem& reply);
  void handleRegister(const engine::JsonItem& reply);
  void handleLogin(const engine::JsonItem& reply);
  void handleMatchGetUser(const engine::JsonItem& reply);
  void handleMatchCreate(const engine::JsonItem& reply);
  void handleMatchEnd(const engine::JsonItem& reply);
  void handleMatchGetResult(const engine::JsonItem& reply);
  void handleCollectWord(const engine::JsonItem& reply);
  void handleCombinedPage(int requestId, const engine::JsonItem& reply);
  // Sends the automatic registration of a platform account, at most once per launch.
  void registerPlatformAccount();

  std::string userAgent_;
  std::string promotionId_;
  std::string timeStamp_;
  std::string tokenStr_;
  std::string account_;
  std::string ipAddr_;
  std::string httpStr_;
  std::string clientVer_;
  std::string clientVerForShow_;
  std::string deviceModel_;
  std::string systemVersion_;
  std::string version_;
  bool bIsGameStateMenu_ = false;

  RequestObserver observer_;
  // Requests answered "token expired", sent once more when the renewed token arrives.
  std::vector<CClientNet::tagPostInfo> pendingResends_;
  // Ids sent once more and not answered yet: their second "token expired" is not resent.
  std::vector<int> resentIds_;
  bool tokenRenewalInFlight_ = false;
  bool registeredThisLaunch_ = false;
  // A platform login of this launch was answered "no such account".
  bool noAccountThisLaunch_ = false;
};

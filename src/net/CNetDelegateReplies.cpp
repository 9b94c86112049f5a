// CNetDelegate: the reply side. Every reply body reaches handleRecv with its request id: an
// expired token is renewed first (and the answered request sent once more), then the reply is
// parsed into its record and the waiting screen hears of it by an event or a layer message.
#include <algorithm>
#include <cmath>

#include "Game/CGameDataManager.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/GlobalSchedule.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "app/LayerIds.h"
#include "app/Platform.h"
#include "engine/core/Log.h"
#include "net/AccountRecords.h"
#include "net/CAppDataRecive.h"
#include "net/CFileManager.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"
#include "net/MatchRecords.h"
#include "net/NetDialogs.h"
#include "net/NetSettings.h"
#include "net/ReplyReading.h"
#include "ui/game/CCollectionsManager.h"
#include "ui/shop/CPurchaseController.h"

using namespace reply;

namespace {

// Values of a reply's "status" that the handlers below test for by name. A status without a name
// here takes the last else of its handler.
constexpr int kStatusOk = 0;
constexpr int kStatusTokenExpired = 1;
constexpr int kStatusNoAccount = 26;
constexpr int kStatusWrongPassword = 41;
constexpr int kStatusNoPublisherAccount = 46;
constexpr int kStatusPublisherBalance = 45;
// The status a configuration that cannot build a board gets: the version check failed.
constexpr int kStatusConfigRefused = -2;

// Compared with the match record's gameMode in handleMatchEnd: the first also refreshes the
// vitality and its countdown, the second gets fixed range fields instead of those in the reply.
constexpr int kGameModeOneVsOne = 0;
constexpr int kGameModeRewardOrder = 2;

Platform* platform() { return PlatformMgr::getInstance().getPlatform(); }
CLayerManager* layers() { return CLayerManager::getInst(); }
const char* text(const char* key) { return CStringManager::getInst()->getString(key); }

bool isShown(int layer) { return layers()->getShownLayers().count(layer) != 0; }

// The own account kinds: the game's own, the publisher's two, and the two Facebook kinds of the
// publisher screen, which go through the login screens like the others (their login replies are
// answered there, not by the automatic platform login).
bool isOwnAccountKind(int kind) { return kind == 0 || (kind >= 5 && kind <= 8); }

// `data` is handed on as a bare pointer. The dispatch code passes the address of a local status,
// which is gone once dispatch returns, so a receiver must read the value during the call and not
// keep the pointer.
void postEvent(int eventId, void* data = nullptr) { EventCenter::post(eventId, data); }

// Both conditions are needed: a reply with status 0 but an empty order number counts as a failed
// payment.
bool hasValidOrder(int status, const std::string& orderNumber) {
  return status == kStatusOk && !orderNumber.empty();
}

// Layer message `type` to the first of `candidates` that is shown, if any.
void dispathToFirstShown(std::initializer_list<int> candidates, int type, void* data) {
  // The order of `candidates` is a priority. With {eLT_RankChallenge, eLT_RewardOrder} and both
  // shown, only eLT_RankChallenge gets the message; with neither shown it is dropped.
  for (int layer : candidates) {
    if (isShown(layer)) {
      layers()->dispath(layer, type, data);
      return;
    }
  }
}

// Whether `config` can build boards: every width at least 1 and no divisor or cycle of the
// block formulas 0 (or, for the two float divisors, not a finite number).
bool configBuildsBoards(const DataGameParamer& config, std::string& fault) {
  // An absent key reads as 0, so a configuration that lacks one of the five widths is refused here
  // as "board width 0". Negative widths are refused too.
  for (int index = 0; index <= 4; ++index) {
    if (config.getIntValue(index) <= 0) {
      fault = "board width " + std::to_string(config.getIntValue(index));
      return false;
    }
  }
  // Unlike the widths above, these entries are refused for exactly 0 only.
  for (int index : {6, 8, 10, 12, 14, DataGameParamer::kFloorCycle, 24}) {
    if (config.getIntValue(index) == 0) {
      fault = "cycle at index " + std::to_string(index) + " is 0";
      return false;
    }
  }
  for (int index : {DataGameParamer::kFloorDivisor, DataGameParamer::kToolDivisor}) {
    const float divisor = config.getFloatValue(index);
    // NaN compares unequal to 0, so the finite test is needed to catch it along with the
    // infinities.
    if (divisor == 0.0f || !std::isfinite(divisor)) {
      fault = "divisor at index " + std::to_string(index) + " is " + std::to_string(divisor);
      return false;
    }
  }
  return true;
}

// The version check's "config" read into a copy of the current parameters; false (and the
// parameters untouched) when the copy could not build a board.
bool applyConfig(const JsonItem& config) {
  // The copy starts from the current values and not from a blank record because readBoardConfig
  // leaves kImageUploadPath alone when the reply does not name it. The path known so far then
  // survives.
  DataGameParamer read = *CGameDataManager::getInst()->getDataGameParamer();
  std::string fault;
  if (!CNetDelegate::readBoardConfig(config, read, fault)) {
    engine::log("Version check: configuration refused (%s), previous parameters kept\n",
                fault.c_str());
    return false;
  }
  // Done on the copy, before it is assigned, so that the live parameters change in one step.
  read.resetProbability();
  *CGameDataManager::getInst()->getDataGameParamer() = read;
  return true;
}

void readAdvertisements(const JsonItem& reply) {
  // Without an "ad_info" array the function returns before forceInstance, and the entries of an
  // earlier check stay.
  if (!reply.member("ad_info").isArray()) return;
  // Each version check brings the whole list: a retried check must not count an entry twice.
  CAdConfInfoData* ads = CAdConfInfoData::forceInstance();
  for (const JsonItem& entry : list(reply, "ad_info")) {
    CAdConfInfo info;
    info.adId = integer(entry, "ad_id");
    info.show = integer(entry, "show");
    const std::string types = reply::text(entry, "ad_type");
    std::size_t start = 0;
    // Splits a comma list. For "3,7" the first pass takes "3" and moves start to 2, the second
    // takes "7" and moves start to 4, past the size of 3, which ends the loop. Because of `<=`, a
    // trailing comma as in "3," adds a last entry of 0. An empty text is kept out by the first
    // test, or it would add a 0 as well.
    while (!types.empty() && start <= types.size()) {
      std::size_t comma = types.find(',', start);
      if (comma == std::string::npos) comma = types.size();
      info.adTypes.push_back(std::atoi(types.substr(start, comma - start).c_str()));
      start = comma + 1;
    }
    info.p = integer(entry, "p");
    ads->list.push_back(info);
  }
}

// The dialog of a failed exchange; with `exit` its button ends the process.
void showNetworkError(const std::string& message, bool exit) {
  CExceptionLayer::instance(message, exit);
}

// The coin balance lives in two records, CAccountData and the match game info. The login, first
// charge, task reward and balance replies bring both to the server's value; a handler that changes
// only one leaves the two apart.
void setGameCoins(int coins) { CGameDataManager::getInst()->getDataMatchGameInfo()->coins = coins; }

}  // namespace

// Driven by the key table: each entry names the JSON key, the index it is stored at and the type
// to read. The check runs after all keys are written, so `read` is changed even when the result is
// false, and a caller that must keep its old values has to pass a copy, as applyConfig does.
bool CNetDelegate::readBoardConfig(const JsonItem& config, DataGameParamer& read,
                                   std::string& fault) {
  for (const DataGameParamer::ConfigKey& key : DataGameParamer::configKeys()) {
    const JsonItem value = config.member(key.key);
    switch (key.kind) {
      case DataGameParamer::eInteger:
        read.setIntValue(key.index, value.asInt());
        break;
      case DataGameParamer::eFloat:
        read.setFloatValue(key.index, static_cast<float>(value.asDouble()));
        break;
      case DataGameParamer::eText:
        // The image upload path is the one text that keeps its value when the key is absent; the
        // other texts are overwritten in that case.
        if (key.index != DataGameParamer::kImageUploadPath || value.exists()) {
          read.setStringValue(key.index, value.asString());
        }
        break;
    }
  }
  return configBuildsBoards(read, fault);
}

// --- entry ---

void CNetDelegate::handleRecv(const std::int32_t* requestId, const std::string& body) {
  // The transport's record is looked up at the time of the call, so it must still be that of the
  // request this body answers: it is what gets queued and sent again when the token has expired.
  handleRecv(requestId, body, CClientNet::getInst()->answeredRequest());
}

void CNetDelegate::handleRecv(const std::int32_t* requestId, const std::string& body,
                              const CClientNet::tagPostInfo* answered) {
  if (!requestId) return;
  // Lives until the nested call returns, so that the handlers read the reply while its document
  // still exists.
  const engine::JsonDocument document = engine::JsonDocument::parse(body);
  handleRecv(requestId, document.root(), answered);
}

void CNetDelegate::handleRecv(const std::int32_t* requestId, const JsonItem& reply,
                              const CClientNet::tagPostInfo* answered) {
  if (!requestId) return;
  const int id = *requestId;
  if (!reply.isObject()) {
    engine::log("Rec ID = %d: the reply is not a JSON object, dropped\n", id);
    return;
  }
  // A request sent once more after a renewal is answered now: it will not be sent a third time.
  auto resent = std::find(resentIds_.begin(), resentIds_.end(), id);
  // There is one mark for each resent request, and a reply takes away one only. Two waiting
  // requests with the same id leave two marks, and each of their replies uses up its own.
  const bool wasResent = resent != resentIds_.end();
  if (wasResent) resentIds_.erase(resent);

  // The login requests answer their own failures; an expired token there would only loop.
  if (integer(reply, "status") == kStatusTokenExpired && id != 1008 && id != 1009) {
    // For example, 1033 answered with status 1 is queued here and sent again after the renewal. If
    // that second try is also answered with status 1, its mark is found, it is not queued again
    // and the request ends there, though the token is still renewed. Either way dispatch is not
    // reached, so no screen hears of this reply.
    if (!wasResent && answered) pendingResends_.push_back(*answered);
    renewExpiredToken(id);
    return;
  }
  dispatch(id, reply);
}

void CNetDelegate::renewExpiredToken(int requestId) {
  engine::log("Rec ID = %d: token expired, logging in again\n", requestId);
  // Several requests can be answered "token expired" at about the same time. Each is queued by
  // handleRecv, but only the first starts a login; the others wait for the same renewed token. The
  // flag is cleared by handleTokenRenewed, by handleError for 1009 and by resetLaunchState.
  if (tokenRenewalInFlight_) return;
  const CFileManager::tagUserInf stored = CFileManager::instance()->readUserInf();
  const int kind = platform()->getAccountType();
  std::string account = stored.account;
  std::string session;
  // The login differs by account kind: 7 and 8 send the stored account with a suffix and no
  // session, 0 sends it as stored, and the remaining kinds add the platform's session id.
  if (kind == 7 || kind == 8) {
    account += "@pondlet";
  } else if (kind != 0) {
    session = platform()->getSessionId();
  }
  // Set before the request goes out, so that an answer or failure arriving during the call clears
  // the flag and is not overwritten afterwards.
  tokenRenewalInFlight_ = true;
  LoginForTokenReq(account, stored.password, kind, session);
}

void CNetDelegate::handleTokenRenewed(const JsonItem& reply) {
  // Cleared whether or not the renewal succeeded, so that a later "token expired" can start a new
  // one.
  tokenRenewalInFlight_ = false;
  // Has to run before the status test and the resend loop, which read the login record and the
  // token string.
  CAppDataRecive::recLoginToken(reply);
  // The queue is taken over whole before anything is sent. A request queued while the loop runs
  // then waits for the next renewal and does not change the list being walked. If the renewal was
  // refused, the requests taken over are dropped.
  std::vector<CClientNet::tagPostInfo> waiting = std::move(pendingResends_);
  pendingResends_.clear();
  if (CLoginData::instance()->status != kStatusOk) {
    engine::log("Token renewal refused (status %d): %zu request(s) not sent again\n",
                CLoginData::instance()->status, waiting.size());
    return;
  }
  for (CClientNet::tagPostInfo& request : waiting) {
    // The record still carries the expired token. An empty header means the request was sent
    // without a token, and it is sent again in the same way.
    if (!request.tokenHeader.empty()) request.tokenHeader = getTokenStr();
    // The mark is set before the request is posted, so that even a reply arriving during the call
    // finds it.
    resentIds_.push_back(request.id());
    post(request);
  }
}

void CNetDelegate::handleError(const std::int32_t* requestId) {
  if (!requestId) return;
  // The renewal itself failed, so no token is coming for the waiting requests: they are dropped,
  // and the cleared flag lets a later expired reply try again. The function then goes on, and 1009
  // ends in the default dialog unless the purchase controller claims it.
  if (*requestId == 1009) {
    tokenRenewalInFlight_ = false;
    pendingResends_.clear();
  }
  // A resent request that failed will not be answered: a later one of the same id is new.
  auto resent = std::find(resentIds_.begin(), resentIds_.end(), *requestId);
  if (resent != resentIds_.end()) resentIds_.erase(resent);
  // A purchase under way closes its overlay and says what happened itself.
  if (CPurchaseController::getInst()->transportFailed(*requestId)) return;
  switch (*requestId) {
    case 1052:
      // The score screen tells the two failures apart by the message type: -2 for request 1052 and
      // -1 for 1071. Their normal answers arrive there as 530 and 1071.
      layers()->dispath(eLT_ScoreCount, -2, nullptr);
      break;
    case 1071:
      layers()->dispath(eLT_ScoreCount, -1, nullptr);
      break;
    case 1019:
      // Start-up cannot go on without the version check: offer to check again.
      CReConnectLayer::instance(text("TIPS_WLLJSB"), CReConnectLayer::kRetryVersionCheck,
                                DataCenter::getBool(kFlagNetworkFailureFatal));
      break;
    default:
      // Whether the dialog's button ends the process depends on the flag, which handleLogin clears
      // at the first login reply of an own account kind.
      showNetworkError(text("TIPS_WLLJSB"), DataCenter::getBool(kFlagNetworkFailureFatal));
      break;
  }
}

// Clears the registration, renewal and resend state only. The connection properties and the
// request observer stay, and requests already sent are not called back.
void CNetDelegate::resetLaunchState() {
  registeredThisLaunch_ = false;
  noAccountThisLaunch_ = false;
  tokenRenewalInFlight_ = false;
  pendingResends_.clear();
  resentIds_.clear();
}

// --- dispatch ---

void CNetDelegate::dispatch(int id, const JsonItem& reply) {
  using R = CAppDataRecive;
  const int status = integer(reply, "status");
  // Receivers take a non-const pointer, so they get the address of this copy, while the decisions
  // below use the constant `status`. The address is valid only until dispatch returns.
  int statusValue = status;
  int* statusData = &statusValue;
  // A case that fills a record does so before it posts the event or layer message, because the
  // receiver reads the record when it hears of it. Keep that order in new cases. Parts of a
  // combined page also enter here, under the id of the single reply they stand for.
  switch (id) {
    case 1000:
      handleRegister(reply);
      break;
    case 1001:
    case 1003:
      R::recCostCoinData(reply);
      layers()->dispath(eLT_Tools, 1001, nullptr);
      break;
    case 1002:
      R::recCostCoinData(reply);
      layers()->dispath(eLT_Relive, 1002, nullptr);
      break;
    case 1004:
      R::recCostCoinData(reply);
      layers()->dispath(eLT_Tools, 527, nullptr);
      break;
    case 1005:
      R::recRegisterData(reply);
      postEvent(kEventDeviceAccount);
      break;
    case 1006:
      R::recUserNickData(reply);
      postEvent(kEventRandomNick);
      break;
    case 1007:
      postEvent(kEventNickUsed, statusData);
      break;
    case 1008:
      handleLogin(reply);
      break;
    // A status of 1 reaches this case, since handleRecv exempts 1008 and 1009 from the expiry
    // check. handleTokenRenewed then treats it as a refused renewal.
    case 1009:
      handleTokenRenewed(reply);
      break;
    case 1010:
      R::recGameBoardData(reply);
      layers()->dispath(eLT_MsgBoard, 1010, nullptr);
      break;
    case 1011:
      layers()->dispath(eLT_MsgBoard, 1011, statusData);
      break;
    case 1012:
      R::recUserData(reply, false);
      layers()->dispath(eLT_PersonalInfo, 504, nullptr);
      break;
    case 1013:
      layers()->dispath(eLT_PersonalInfo, 505, statusData);
      break;
    case 1014:
      R::recGoodsPriceData(reply);
      // The strengthen screen shows the server's price of the next roll.
      layers()->dispath(eLT_Tools, 1014, nullptr);
      break;
    case 1015:
      R::recCoinShopData(reply);
      layers()->dispath(eLT_CoinsShop, 506, nullptr);
      break;
    case 1016:
      R::recEventPostData(reply);
      layers()->dispath(eLT_RankChallenge, 507, nullptr);
      break;
    case 1017:
      // The reward's coins are in the server's balance.
      if (status == kStatusOk) {
        CAccountData::instance()->coin = integer(reply, "coin");
        setGameCoins(CAccountData::instance()->coin);
      }
      layers()->dispath(eLT_FirstCharge, 508, statusData);
      break;
    case 1018: {
      R::recRechargeOrderData(reply);
      CPurchaseController* purchases = CPurchaseController::getInst();
      // A purchase that is waiting for its order takes the reply for itself, and neither the
      // payment events nor the shop message below follow.
      if (purchases->waitsForOrder()) {
        purchases->orderAnswered();
        break;
      }
      // A payment goes on only with an order the server made: a refused order is a failed
      // payment, never event 48 with an empty or earlier order number.
      const int kind = platform()->getAccountType();
      // Only kinds 6 and 7 continue by an event; the others get just message 509 for the coin
      // shop.
      if (kind == 6 || kind == 7) {
        postEvent(hasValidOrder(status, CRchargeOrderData::instance()->orderNumber)
                      ? kEventRechargeOrder
                      : kEventPaymentFailed);
      }
      layers()->dispath(eLT_CoinsShop, 509, nullptr);
      break;
    }
    case 1019:
      handleCheckVersionResult(reply);
      break;
    case 1020:
      R::recMsgBoardNumData(reply);
      layers()->dispath(eLT_MatchRounds, 510, nullptr);
      break;
    case 1022:
      R::recHeadImgData(reply);
      // The record is filled for any status, but the shop is told only of an accepted reply.
      if (status == kStatusOk) layers()->dispath(eLT_HeadImgShop, 511, nullptr);
      break;
    case 1023:
      R::recMedalRankList(reply);
      postEvent(kEventMedalBoard);
      break;
    case 1024:
      R::recPrestigeRankList(reply);
      postEvent(kEventPrestigeBoard);
      break;
    case 1025:
      R::recScoreRankList(reply);
      postEvent(kEventScoreBoard);
      break;
    case 1026:
      // One reader serves both boards: 0 stands for yesterday's list and 1, in the next case, for
      // today's.
      R::recMatchRankList(reply, 0);
      postEvent(kEventYesterdayBoard);
      break;
    case 1027:
      R::recMatchRankList(reply, 1);
      postEvent(kEventTodayBoard);
      break;
    case 1028:
      layers()->dispath(eLT_HeadImgShop, 513, statusData);
      break;
    case 1029:
      // The balances after the purchase are the server's; the shop shows them.
      if (status == kStatusOk) {
        CAccountData::instance()->coin = integer(reply, "coin");
        CHeadImgData::instance()->userPrestige = integer(reply, "prestige");
      }
      layers()->dispath(eLT_HeadImgShop, 514, statusData);
      break;
    case 1030:
      // No message is sent here. On the combined page 1045 the "user_data" part, handled right
      // after this one, sends message 515 to the ranking screen.
      R::recCRankChallengeData(reply);
      break;
    case 1031:
      R::recCRankChallengeRewardData(reply);
      layers()->dispath(eLT_RankChallenge, 516, CRankChallengeData::instance());
      break;
    case 1032:
      R::recCostCoinData(reply);
      dispathToFirstShown({eLT_RankChallenge, eLT_RewardOrder}, 517, statusData);
      break;
    case 1033:
      R::recTaskRewardData(reply);
      postEvent(kEventTaskList);
      break;
    case 1034:
      // A coin reward is in the server's balance (the client's table may name another amount).
      if (status == kStatusOk) {
        CAccountData::instance()->coin = integer(reply, "coin");
        setGameCoins(CAccountData::instance()->coin);
      }
      postEvent(kEventTaskReward, statusData);
      break;
    case 1035:
      R::recTipsNum(reply);
      dispathToFirstShown({eLT_RankChallenge, eLT_MatchLobby, eLT_RewardOrder}, 518, nullptr);
      break;
    case 1036:
      R::recBIsFirstCharge(reply);
      CPurchaseController::getInst()->firstChargeAnswered();
      layers()->dispath(eLT_CoinsShop, 519, nullptr);
      layers()->dispath(eLT_FirstCharge, 519, nullptr);
      break;
    case 1037:
      CPurchaseController::getInst()->receiptAnswered(status, integer(reply, "coin"));
      layers()->dispath(eLT_CoinsShop, 520, statusData);
      break;
    case 1038: {
      // A refused reply is passed on as -1, which keeps it apart from a real count of 0. The
      // pointer is to a local and valid only during the call.
      int count = status == kStatusOk ? integer(reply, "count") : -1;
      dispathToFirstShown({eLT_RankChallenge, eLT_RewardOrder}, 521, &count);
      break;
    }
    case 1039:
      // Also reached from the combined page 1044. The flag is what separates this reply from 1040,
      // which uses the same reader and record.
      R::recRewardOrder(reply, false);
      layers()->dispath(eLT_RewardOrder, 522, nullptr);
      break;
    case 1040:
      R::recRewardOrder(reply, true);
      layers()->dispath(eLT_RewardOrder, 523, CRewardOrderData::instance());
      break;
    case 1041:
      R::recYesterdayReward(reply);
      layers()->dispath(eLT_RankChallenge, 524, nullptr);
      break;
    case 1042:
      R::recHasOpenTools(reply);
      layers()->dispath(eLT_Tools, 525, nullptr);
      break;
    case 1043:
      R::recTotalTools(reply);
      layers()->dispath(eLT_Tools, 526, nullptr);
      break;
    case 1044:
    case 1045:
    case 1048:
      handleCombinedPage(id, reply);
      break;
    case 1046:
      R::recGiftBags(reply);
      if (status == kStatusOk) postEvent(kEventGiftList);
      break;
    case 1047:
      R::recGetGiftBag(reply);
      if (status == kStatusOk) postEvent(kEventGiftReceived);
      break;
    case 1049:
      R::recHasOpenMissionData(reply);
      // The target state was chosen at login: handleLogin sets the flag to true for an own account
      // that has a nick and to false for a platform account, each time before it asks for the
      // mission progress answered here.
      CGameManager::getInst()->changeState(
          getbIsGameStateMenu() ? CGameManager::eGS_Menu : CGameManager::eGS_Logo, -1);
      postEvent(kEventMissionProgress);
      break;
    case 1050:
      R::recKYGuid(reply);
      if (status == kStatusOk) platform()->init(nullptr);
      break;
    case 1051:
      R::recLuckRewardData(reply);
      layers()->dispath(eLT_RankChallenge, 529, nullptr);
      break;
    case 1052:
      R::recHeadAddData(reply);
      layers()->dispath(eLT_ScoreCount, 530, nullptr);
      layers()->dispath(eLT_PersonalInfo, 530, nullptr);
      break;
    case 1053: {
      const JsonItem customer = object(reply, "customerInfo");
      // The e-mail and password are stored only when the status is 0 and "customerInfo" has a
      // "message". The event below goes out in every case, so by itself it does not show that the
      // two texts were set.
      if (status == kStatusOk && customer.exists() && customer.member("message").exists()) {
        DataCenter::setString(kTextPublisherEmail, reply::text(customer, "email"));
        DataCenter::setString(kTextPublisherPassword, reply::text(customer, "password"));
      }
      postEvent(kEventQuickRegistered);
      break;
    }
    case 1054:
      postEvent(status == kStatusOk ? kEventPublisherRegistered : kEventPublisherRegisterFailed);
      break;
    case 1055:
      if (status == kStatusOk) {
        CPondletSeesionID::forceInstance()->sessionId = reply::text(reply, "sessionid");
        postEvent(kEventPublisherLoggedIn);
      } else {
        // A refused publisher login (a wrong e-mail or password) is told to the player, who
        // would otherwise wait on a screen that never moves.
        postEvent(kEventPaymentFailed);
      }
      break;
    case 1056:
      // Status 0 posts the done event, 45 the balance event, and any other value the failed event.
      postEvent(status == kStatusOk                 ? kEventPaymentDone
                : status == kStatusPublisherBalance ? kEventPublisherBalance
                                                    : kEventPaymentFailed);
      break;
    case 1068:
      CPurchaseController::getInst()->purchaseDataAnswered(status, integer(reply, "coin"));
      break;
    case 1057:
      postEvent(status == kStatusOk ? kEventPaymentDone : kEventPaymentFailed);
      break;
    case 1058:
    case 1059:
      if (status == kStatusOk) {
        CPayUrlData::forceInstance()->payUrl = reply::text(reply, "pay_url");
        postEvent(kEventPaymentPage);
      }
      break;
    case 1060:
    case 1061:
    case 1066:
      if (status == kStatusOk) {
        // The address is stored before the event, since the event carries no data of its own. A
        // refusal is reported as a failed payment.
        CPayUrlData::forceInstance()->payUrl = reply::text(reply, "pay_url");
        postEvent(kEventPaymentPage);
      } else {
        postEvent(kEventPaymentFailed);
      }
      break;
    case 1062:
    case 1063:
      R::recPayValData(reply);
      postEvent(kEventPriceList);
      break;
    case 1064:
      R::recMyCardBillData(reply);
      postEvent(kEventPriceList);
      break;
    case 1065:
      R::recMyCardBillOrder(reply);
      postEvent(hasValidOrder(status, CMyCardBillOrder::instance()->orderNumber)
                    ? kEventRechargeOrder
                    : kEventPaymentFailed);
      break;
    case 1067:
      if (status == kStatusOk) {
        CAccountData::instance()->coin = integer(reply, "coin");
        setGameCoins(CAccountData::instance()->coin);
        postEvent(kEventCoinsRefreshed);
      }
      break;
    case 1069:
      handleMatchGetUser(reply);
      break;
    case 1070:
      handleMatchCreate(reply);
      break;
    case 1071:
      handleMatchEnd(reply);
      break;
    case 1072:
      handleMatchGetResult(reply);
      break;
    case 1073:
      layers()->dispath(eLT_OpinionsBoard, 1073, statusData);
      break;
    case 1076:
      R::recBIsFirstRank(reply);
      layers()->dispath(eLT_Tools, 533, nullptr);
      break;
    case 1077:
      layers()->dispath(eLT_Tools, 534, statusData);
      break;
    case 1078:
      postEvent(kEventShareReward, statusData);
      break;
    case 1079:
      postEvent(kEventPraiseReward, statusData);
      break;
    case 1080:
      handleCollectWord(reply);
      break;
    default:
      break;  // 1021, 1074, 1075: nothing to keep
  }
}

// The parts of a combined page are whole replies carried as JSON text; one that does not parse
// as an object is skipped and the others still count.
void CNetDelegate::handleCombinedPage(int id, const JsonItem& page) {
  // A refused page is dropped whole: none of its parts is looked at and no message is sent.
  if (integer(page, "status") != kStatusOk) return;
  // A part that is absent or not a string is skipped silently; a string that is no JSON object is
  // logged. Parts go to dispatch or to a reader directly and not through handleRecv, so a status 1
  // inside a part starts no token renewal.
  auto part = [&](const char* key, const std::function<void(const JsonItem&)>& handle) {
    const JsonItem member = page.member(key);
    if (!member.isString()) return;
    // The part has its own document, which must stay alive until `handle` returns.
    const engine::JsonDocument document = engine::JsonDocument::parse(member.asString());
    if (!document.root().isObject()) {
      engine::log("Rec ID = %d: part \"%s\" is not a reply, skipped\n", id, key);
      return;
    }
    handle(document.root());
  };
  // Read before "task_count_result", whose dispatch as 1035 sends message 518, so that the shown
  // screen finds both counts in place.
  part("onevone_count_result", CAppDataRecive::recNetGameTipsNum);
  if (id == 1044) part("attack_reward_result", [&](const JsonItem& r) { dispatch(1039, r); });
  if (id == 1045) {
    // The ranking record is filled before the "user_data" part sends message 515.
    part("today_rank_result", [&](const JsonItem& r) { dispatch(1030, r); });
    part("user_data", [](const JsonItem& r) {
      CAppDataRecive::recCRankChallengeUserData(r);
      layers()->dispath(eLT_RankChallenge, 515, nullptr);
    });
  }
  if (id == 1048) {
    part("query_by_acct_result", [](const JsonItem& r) {
      CAppDataRecive::recUserData(r, true);
      layers()->dispath(eLT_MatchLobby, 502, nullptr);
    });
    part("match_get_invite_result", [](const JsonItem& r) {
      CAppDataRecive::recGameListData(r);
      layers()->dispath(eLT_MatchLobby, 503, nullptr);
    });
  }
  part("task_count_result", [&](const JsonItem& r) { dispatch(1035, r); });
  if (id == 1045) part("get_gift_result", [&](const JsonItem& r) { dispatch(1046, r); });
}

// --- account ---

void CNetDelegate::registerPlatformAccount() {
  // Ends the possible circle of login, status 26, registration and login. The first 26 of a launch
  // registers the account; if the login after it is answered 26 again, this branch shows the
  // dialog that ends the process.
  if (registeredThisLaunch_) {
    engine::log("Login: the platform account is still unknown after one registration\n");
    showNetworkError(text("TIPS_DENGLSB"), true);
    return;
  }
  // Set before the request, so that an answer arriving during the call already counts as the one
  // attempt.
  registeredThisLaunch_ = true;
  registerReq(NetSettings::get().deviceId, platform()->getAccount(), platform()->getPassword(),
              platform()->getAccountType(), platform()->getChannelType());
}

void CNetDelegate::handleRegister(const JsonItem& reply) {
  CAppDataRecive::recRegisterData(reply);
  const int kind = platform()->getAccountType();
  // The split follows isOwnAccountKind: 0, 5 and 6 get one event and 7 and 8 another, and the
  // screens go on from there. Only the remaining kinds, the platform accounts, log in
  // automatically below.
  if (kind == 0 || kind == 5 || kind == 6) {
    postEvent(kEventRegistered);
  } else if (kind == 7 || kind == 8) {
    postEvent(kEventPublisherKindRegistered);
  } else if (CRegisterData::instance()->status == kStatusOk || !noAccountThisLaunch_) {
    // The automatic login after the automatic registration. A refused registration still logs
    // in while no login of this launch was answered "no such account" (the account may exist
    // already, on a device without a stored login); after such an answer only a registration
    // that succeeded does, so that a refusal and a 26 never send each other for ever.
    LoginReq(platform()->getAccount(), platform()->getPassword(), kind, platform()->getSessionId());
  } else {
    engine::log("Login: registration of the platform account refused (status %d)\n",
                CRegisterData::instance()->status);
    showNetworkError(text("TIPS_DENGLSB"), true);
  }
}

void CNetDelegate::handleLogin(const JsonItem& reply) {
  // Fills the login and account records first; the status, nick and coins used below are read from
  // them.
  CAppDataRecive::recLoginData(reply);
  const int status = CLoginData::instance()->status;
  const int kind = platform()->getAccountType();
  CAccountData* account = CAccountData::instance();
  // Receipts the store paid and the server has not answered are verified first.
  if (status == kStatusOk) CPurchaseController::getInst()->resendJournal();
  // A platform account has no login screen, so each outcome is settled here: success goes on to
  // the mission progress, status 26 to the automatic registration, and any other status to a
  // dialog that ends the process.
  if (!isOwnAccountKind(kind)) {
    if (status == kStatusOk) {
      requestCollectWord();
      requestGetTaskRewardList();
      account->password = platform()->getPassword();
      platform()->initUmsGetUID(account->nick);
      // This stored login is what renewExpiredToken reads back when the token runs out.
      CFileManager::instance()->writeUserInf(1, platform()->getAccount(),
                                             platform()->getPassword());
      // Must be set before the mission progress is asked for, because the answer (1049) reads it
      // to choose the next state.
      setbIsGameStateMenu(false);
      requestHasOpenMission();
    } else if (status == kStatusNoAccount) {
      // From now on handleRegister logs in again only after a registration that succeeded. It is
      // set before the registration is sent, so that its answer sees it.
      noAccountThisLaunch_ = true;
      CFileManager::instance()->writeUserInf(0, "", "");
      registerPlatformAccount();
    } else {
      showNetworkError(text("TIPS_DENGLSB"), true);
    }
  } else {
    // Cleared for any login reply of an own kind, a refused one too. The general failure dialog at
    // the end of this branch reads the flag after this line, so its button does not end the
    // process.
    DataCenter::setBool(kFlagNetworkFailureFatal, false);
    DataCenter::setBool(kFlagJustLoggedIn, true);
    if (status == kStatusOk) {
      requestCollectWord();
      requestGetTaskRewardList();
      postEvent(kEventLoggedIn);
      platform()->initUmsGetUID(account->nick);
      // The literal text "nil" counts as no nick, like an empty one. Such an account goes to the
      // role creation screen, and the mission progress is not requested here.
      if (!account->nick.empty() && account->nick != "nil") {
        setbIsGameStateMenu(true);
        requestHasOpenMission();
      } else {
        layers()->showUI(eLT_CreateRole, true);
      }
    } else if (status == kStatusNoPublisherAccount) {
      CPromptBoxLayer::instance(text("GET_PONDLT_INFO_ERROR"), engine::colors::white);
    } else if (status == kStatusNoAccount) {
      // An unknown account also loses its stored login. A wrong password (41) shows the same
      // prompt but leaves the stored login in place.
      CFileManager::instance()->writeUserInf(0, "", "");
      CPromptBoxLayer::instance(text("TIPS_ZHANGHAOCW"), engine::colors::white);
    } else if (status == kStatusWrongPassword) {
      CPromptBoxLayer::instance(text("TIPS_ZHANGHAOCW"), engine::colors::white);
    } else {
      showNetworkError(text("TIPS_DENGLSB"), DataCenter::getBool(kFlagNetworkFailureFatal));
    }
  }
  // Runs on every path, also after a refused login, and copies whatever balance the account record
  // holds then.
  setGameCoins(CAccountData::instance()->coin);
}

// --- version check ---

void CNetDelegate::handleCheckVersionResult(const JsonItem& reply) {
  CAppDataRecive::recVersionData(reply);
  CVersionData* version = CVersionData::instance();
  if (version->status == kStatusOk) {
    // The configuration comes first: when it is refused, the mission table and the server address
    // stay as they were.
    if (!applyConfig(object(reply, "config"))) {
      // Handled as a failed version check: the start-up scene shows its dialog.
      version->status = kStatusConfigRefused;
    } else {
      DataMissionLockInfo* missions = CGameDataManager::getInst()->getDataMissionLockInfo();
      // Starts the table afresh on each accepted check: mission 0 gets 0 and each later one -1, so
      // that no value of an earlier check is left over.
      missions->setMissionValue(0, 0);
      for (int mission = 1; mission < DataMissionLockInfo::kMissionCount; ++mission) {
        missions->setMissionValue(mission, -1);
      }
      // A malformed address does not fail the version check. The status stays 0 and the client
      // goes on with the address it had.
      if (isServerAddress(version->serverAddress)) {
        setIpAddr(getHttpStr() + version->serverAddress);
      } else {
        engine::log("Version check: serv_addr \"%s\" is no host[:port][/path], kept %s\n",
                    version->serverAddress.c_str(), getIpAddr().c_str());
      }
    }
  }
  // Runs for a failed check as well; a reply without the list changes nothing.
  readAdvertisements(reply);
  // Posted last and for every outcome, so that the receiver finds the final status in the version
  // record, including the one set for a refused configuration.
  postEvent(kEventVersionChecked);
}

// --- matches ---

void CNetDelegate::handleMatchGetUser(const JsonItem& reply) {
  if (integer(reply, "status") != kStatusOk) return;
  // Begins the match record. handleMatchCreate later completes it through instance(), so the
  // source and opponent id set here are still there when the match has been created.
  TempGameResultData* match = TempGameResultData::forceInstance();
  // Read again in handleMatchGetResult, where 3 means that the rounds screen replaces the new
  // match screen.
  match->source = 3;
  match->opponentId = decimal(reply, "acct_id");
  match->opponentNick = reply::text(reply, "nick");
  match->opponentPicId = CAppDataRecive::getPicIdIsExit(integer(reply, "pic_id"));
  match->round = 1;
  match->matchState = 0;
  // Finding an opponent is the first half of the step: the match is requested at once with an
  // empty nick, level 1 and map 1. The answer (1070) brings the match id and sets the opponent's
  // nick and picture again.
  requestMatchCreate({reply::text(reply, "acct"), "", 1, 1});
}

void CNetDelegate::handleMatchCreate(const JsonItem& reply) {
  int status = integer(reply, "status");
  if (status == kStatusOk) {
    TempGameResultData* match = TempGameResultData::instance();
    match->matchId = integer(reply, "match_id");
    match->opponentPicId = CAppDataRecive::getPicIdIsExit(integer(reply, "pic_id"));
    match->opponentNick = reply::text(reply, "nick");
    match->round = 1;
    match->matchState = 0;
  }
  // Sent for a refusal too; the screen learns the outcome from the status behind the pointer,
  // which is valid only during the call.
  layers()->dispath(eLT_NewMatch, -1, &status);
}

void CNetDelegate::handleMatchEnd(const JsonItem& reply) {
  // The result is begun anew for each reply. When the server refuses, only `status` is filled and
  // the match record is not touched.
  CSingleMatchResultInfo* result = CSingleMatchResultInfo::forceInstance();
  result->status = integer(reply, "status");
  if (result->status == kStatusOk) {
    TempGameResultData* match = TempGameResultData::instance();
    result->level = integer(reply, "level");
    result->coinsAdd = integer(reply, "coins_add");
    result->coins = integer(reply, "coins");
    result->exp = integer(reply, "exp");
    result->matchStatus = integer(reply, "match_status");
    result->expAdd = integer(reply, "exp_add");
    result->expTarget = integer(reply, "exp_targ");
    result->hisHiScore = integer(reply, "hishiscore");
    result->hisHiScoreShown = result->hisHiScore;
    // For a reward order the two range fields get fixed values, and the reply's own are not read.
    if (match->gameMode == kGameModeRewardOrder) {
      result->rangeNumber = 0;
      result->rangeMinScore = 1;
    } else {
      result->rangeNumber = integer(reply, "range_number");
      result->rangeMinScore = integer(reply, "range_min_score");
    }
    if (match->gameMode == kGameModeOneVsOne) {
      CRankChallengeData* rank = CRankChallengeData::instance();
      // The server's value is clamped before it is stored; the seconds are stored as sent.
      rank->vitality = GlobalSchedule::clampVitality(integer(reply, "vitality"));
      rank->vitalitySeconds = integer(reply, "vitality_seconds");
      // The schedule may not exist yet. The seconds are then still kept in the record, only no
      // countdown is set.
      if (GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance()) {
        schedule->setCountdown(rank->vitalitySeconds);
      }
    }
    // The round and state go back into the current match, replacing what handleMatchCreate put
    // there.
    match->round = integer(reply, "round");
    match->matchState = result->matchStatus;
  }
  // Sent whatever the status, so the score screen has to look at the result's `status` before it
  // uses the numbers.
  layers()->dispath(eLT_ScoreCount, 1071, nullptr);
}

void CNetDelegate::handleMatchGetResult(const JsonItem& reply) {
  CAppDataRecive::recMatchResultData(reply);
  // The source decides where the player goes: 3, set by handleMatchGetUser, opens the rounds and
  // closes the new match screen; 4 and 5 change to the menu state with argument 9; any other value
  // closes the lobby and opens the rounds.
  const int source = TempGameResultData::instance()->source;
  if (source == 3) {
    // The rounds screen is opened before the new match screen is closed; the lobby branch below
    // works the other way round.
    layers()->showUI(eLT_MatchRounds, true);
    layers()->showUI(eLT_NewMatch, false);
  } else if (source == 4 || source == 5) {
    CGameManager::getInst()->changeState(CGameManager::eGS_Menu, 9);
  } else {
    layers()->showUI(eLT_MatchLobby, false);
    layers()->showUI(eLT_MatchRounds, true);
  }
}

void CNetDelegate::handleCollectWord(const JsonItem& reply) {
  if (integer(reply, "status") != kStatusOk) return;
  // A negative id from the server is raised to 0 before it is used as an index.
  const int index = std::max(0, integer(reply, "character_id"));
  CCollectionsManager* collection = CCollectionsManager::getInst();
  // A true result is taken as a refusal of the index. The reply's "character_show" is then ignored
  // and the tag becomes 0, so that it does not describe a word that was not accepted.
  const bool rejected = collection->setStringIndex(index);
  collection->setFontTag(rejected ? 0u : static_cast<unsigned>(integer(reply, "character_show")));
}

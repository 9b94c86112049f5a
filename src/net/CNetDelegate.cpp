// CNetDelegate: the connection properties and the request catalogue. Every operation formats
// its form body as a growable string (free-text values percent-encoded, numbers as they are)
// and hands one request record to the transport.
#include "net/CNetDelegate.h"

#include <cstdio>
#include <ctime>

#include "app/Platform.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "net/MD5.h"
#include "net/NetSettings.h"

namespace {

// Turns game operations into HTTP requests and holds the properties those requests share, such as
// base address, user agent and client version. An operation builds its form text with FormBody and
// calls send with a request id, a path and whether the login token goes along; send fills a
// tagPostInfo and post gives it to CClientNet, or to the observer if one is set. The id travels
// with the record and comes back to handleRecv or handleError, so it ties a reply to its
// operation. The shared properties are set up in the constructor, before a first request can be
// built.
constexpr const char* kVersion = "1.06.001";
// Body of a request without fields; other such requests send the single space below. Which one
// goes out is fixed per operation.
constexpr const char* kNilBody = "nil";
constexpr const char* kSpaceBody = " ";

Platform* platform() { return PlatformMgr::getInstance().getPlatform(); }

// The engine's code of the platform this build runs on.
int currentTargetPlatform() {
#if defined(__ANDROID__)
  // The codes returned here are the ones platformName(int) switches on, so the two must change
  // together.
  return 3;
#elif defined(__APPLE__)
  return 2;
#elif defined(_WIN32)
  return 0;
#else
  return 1;
#endif
}

// "name=value&name=value…": numbers written as they are, texts percent-encoded. The fields added
// are kept as plain parts too, for a request sent as a multipart form.
class FormBody {
 public:
  FormBody() = default;
  // Fields follow those already in `start` (which have no parts).
  explicit FormBody(std::string start) : text_(std::move(start)) {}
  // The number's text is the same in the joined body and in the part, since digits and a minus
  // sign need no encoding.
  FormBody& add(const char* name, long long value) {
    return field(name, std::to_string(value), std::to_string(value));
  }
  FormBody& add(const char* name, int value) {
    return field(name, std::to_string(value), std::to_string(value));
  }
  // The joined body gets the encoded text, the part the plain one: "a b" is a%20b in the body and
  // stays "a b" as a part.
  FormBody& add(const char* name, const std::string& text) {
    return field(name, CNetDelegate::formEncode(text), text);
  }
  // Moves the text out and leaves the parts alone, so take and takeParts can both be called once
  // on the same form, in either order.
  std::string take() { return std::move(text_); }
  std::vector<engine::HttpRequest::Part> takeParts() { return std::move(parts_); }

 private:
  // The separator goes in front of every field but the first: adding pic_id 3 to "nick=a%20b"
  // gives "nick=a%20b&pic_id=3". Fields keep the order of the add calls, which the match-end
  // signature depends on.
  FormBody& field(const char* name, const std::string& encoded, const std::string& plain) {
    if (!text_.empty()) text_ += '&';
    text_ += name;
    text_ += '=';
    text_ += encoded;
    parts_.push_back({name, plain, {}});
    return *this;
  }
  std::string text_;
  std::vector<engine::HttpRequest::Part> parts_;
};

}  // namespace

CNetDelegate* CNetDelegate::getInst() {
  // Built on the first call, and the constructor reads the platform object, the settings and the
  // view's frame size, so these must be ready by then.
  static CNetDelegate instance;
  return &instance;
}

CNetDelegate::CNetDelegate() {
  getUserAgentInf();
  // The base ends in "/api" without a slash after it, so the catalogue's paths begin with one:
  // "/user/login" gives an address ending in "/api/user/login".
  setIpAddr(getHttpStr() + NetSettings::get().serverAddress + "/api");
}

const char* CNetDelegate::platformName(int targetPlatform) {
  switch (targetPlatform) {
    case 0:
      return "Windows";
    case 1:
      return "Linux";
    case 2:
      return "MacOS";
    case 3:
      return "Android";
    case 6:
      return "BlackBerry";
    case 7:
      return "NaCl";
    case 8:
      return "Emscripten";
    case 9:
      return "Tizen";
    // Codes without a case, such as 4 and 5, end up here as well.
    default:
      return "ios";
  }
}

const char* CNetDelegate::platformName() { return platformName(currentTargetPlatform()); }

int CNetDelegate::targetPlatform() { return currentTargetPlatform(); }

void CNetDelegate::getUserAgentInf() {
  setHttpStr("https://");
  setVersion(kVersion);
  setClientVer(std::string("v") + kVersion);

  const NetSettings& settings = NetSettings::get();
  // For display only: channel type 12 gives "12_v1.06.001", while requests go on using
  // getClientVer without the prefix or a test suffix.
  std::string shown = std::to_string(platform()->getChannelType()) + "_" + getClientVer();
  // Without this guard an empty server address would equal a test address that is also left empty,
  // and the version shown would get a test suffix.
  if (!settings.serverAddress.empty()) {
    if (settings.serverAddress == settings.testServerLocal) {
      shown += "_test49";
    } else if (settings.serverAddress == settings.testServerExternal) {
      shown += "_test73";
    }
  }
  setClientVerForShow(shown);

  const engine::Size frame = engine::Director::getInstance().getView().frameSize;
  // Large enough for any two ints: 11 characters each, the "x", the ";" and the terminator make
  // 25.
  char size[32];
  std::snprintf(size, sizeof size, "%dx%d;", static_cast<int>(frame.width),
                static_cast<int>(frame.height));
  // Nothing separates platform name and size, and the second semicolon comes from the size text:
  // on Android with a 960x640 frame the line is "User-Agent:CLIENT(v1.06.001;Android960x640;find
  // 5;1.0)".
  setUserAgent("User-Agent:CLIENT(" + getClientVer() + ";" + platformName() + size + "find 5;" +
               "1.0" + ")");
  setPromotionId("PromotionId:0000000001");

  // The stamp holds the time of this call, not the time at which a later request is sent.
  std::tm local = engine::Clock::localTime();
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  setTimeStamp(std::string("TimeStamp:") + stamp);
  // Header lines of the iPhone and iPad builds only.
  setDeviceModel("");
  setSystemVersion("");
}

std::string CNetDelegate::getPlatId() const {
  // Asked from the platform on each call instead of being kept as a property, so the header line
  // follows the platform's current answer. The result is a complete "Name:value" line, as
  // headerLines needs.
  return "platid:" + std::to_string(platform()->getAccountType());
}

std::string CNetDelegate::getChannelId() const {
  return "channelid:" + std::to_string(platform()->getChannelType());
}

// Works byte by byte, so a UTF-8 character of two bytes becomes two escapes: C3 A9 gives %C3%A9. A
// space becomes %20, not a plus sign, and an empty text stays empty.
std::string CNetDelegate::formEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The unsigned type matters: a negative char would make c >> 4 negative and index outside kHex.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first, then the low one: "/" is 0x2F and gives %2F.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The single place where catalogue operations become records. Address, user agent, promotion line
// and token are read at this moment, so a request sent after the token changes carries the new
// one. A non-empty parts list makes the transport send a multipart form instead of the body.
void CNetDelegate::send(int requestId, const char* path, std::string body, bool withToken,
                        std::vector<engine::HttpRequest::Part> parts) {
  CClientNet::tagPostInfo request;
  request.requestId = std::make_unique<int>(requestId);
  request.url = getIpAddr() + path;
  request.body = std::move(body);
  request.parts = std::move(parts);
  request.userAgentHeader = getUserAgent();
  request.promotionHeader = getPromotionId();
  // Registration and login pass false, since they are sent before a login has supplied a token.
  if (withToken) request.tokenHeader = getTokenStr();
  post(request);
}

void CNetDelegate::post(const CClientNet::tagPostInfo& request) {
  // The observer replaces the transport: with one set, nothing reaches CClientNet, so no id is
  // listed as pending and no reply follows.
  if (observer_) {
    observer_(request);
    return;
  }
  CClientNet::getInst()->post(request);
}

// --- the catalogue, in request-id order ---

void CNetDelegate::registerReq(const std::string& devId, const std::string& account,
                               const std::string& password, int accountType, int channel) {
  // Of the two platform fields, "plat_id" carries the caller's account type as a number and
  // "platform" the name of the system this build runs on.
  send(1000, "/user/reg",
       FormBody()
           .add("dev_id", devId)
           .add("acct", account)
           .add("password", password)
           .add("plat_id", accountType)
           .add("version", getClientVer())
           .add("platform", std::string(platformName()))
           .add("channel_id", channel)
           .take(),
       false);
}

void CNetDelegate::fastRegReq(const std::string& devId) {
  send(1005, "/user/getruser", FormBody().add("dev_id", devId).take(), false);
}

void CNetDelegate::setNickName() { send(1006, "/user/getrnick", kNilBody, true); }

void CNetDelegate::useNick(const std::string& nick, int picId) {
  // A picture id is also sent by 1013, 1028 and 1029, but to other paths; only this request joins
  // it with the nickname.
  send(1007, "/user/setuserinfo", FormBody().add("nick", nick).add("pic_id", picId).take(), true);
}

namespace {
// Shared by requests 1008 and 1009 so that their fields cannot drift apart. The uin is not a
// parameter: it is read from the platform when the body is built.
std::string loginBody(const std::string& account, const std::string& password, int accountType,
                      const std::string& session) {
  return FormBody()
      .add("acct", account)
      .add("password", password)
      .add("plat_id", accountType)
      .add("uin", platform()->getLoginUin())
      .add("session", session)
      .take();
}
}  // namespace

void CNetDelegate::LoginReq(const std::string& account, const std::string& password,
                            int accountType, const std::string& session) {
  // Remembered when the request is sent, not when it succeeds, so a refused login leaves this
  // account set too.
  setAccount(account);
  send(1008, "/user/login", loginBody(account, password, accountType, session), false);
}

void CNetDelegate::LoginForTokenReq(const std::string& account, const std::string& password,
                                    int accountType, const std::string& session) {
  setAccount(account);
  // Path and body are those of LoginReq; the id 1009 is what tells the reply handling which of the
  // two was sent.
  send(1009, "/user/login", loginBody(account, password, accountType, session), false);
}

void CNetDelegate::gameMsgBoardReq(int type, int matchId) {
  send(1010, "/game/match_msg_get", FormBody().add("type", type).add("match_id", matchId).take(),
       true);
}

void CNetDelegate::sendMsgReq(int matchId, const std::string& message) {
  send(1011, "/game/match_msg_send", FormBody().add("match_id", matchId).add("msg", message).take(),
       true);
}

// The flag decides how the same text is sent: as the number "acct_id" or as the encoded text
// "acct". With byId set, text that does not begin with a number is sent as 0, because strtoll
// returns 0 when it converts nothing.
void CNetDelegate::userInfoReq(const std::string& account, bool byId) {
  FormBody body;
  if (byId) {
    // Account ids may pass the int range; the text is read as the number it writes.
    body.add("acct_id", std::strtoll(account.c_str(), nullptr, 10));
  } else {
    body.add("acct", account);
  }
  send(1012, "/user/query_by_acct", body.take(), true);
}

void CNetDelegate::changeUserHeadImg(int picId) {
  send(1013, "/user/modify_user_pic", FormBody().add("pic_id", picId).take(), true);
}

void CNetDelegate::inquiryPrice(int transcode, bool all) {
  // With all set, the transcode is ignored and a single space is the whole body.
  send(1014, "/game/querypays", all ? kSpaceBody : FormBody().add("transcode", transcode).take(),
       true);
}

void CNetDelegate::coinShopReq() { send(1015, "/game/query_sell_info", kSpaceBody, true); }
void CNetDelegate::eventsPostReq() { send(1016, "/game/query_notice", kSpaceBody, true); }
void CNetDelegate::getFirstChargeRewardReq() {
  send(1017, "/game/get_fst_recharge_award", kSpaceBody, true);
}

void CNetDelegate::getRechargeOrderReq(int goodsId, int coinNumber) {
  send(1018, "/pay/get_order_number",
       FormBody().add("goods_id", goodsId).add("coin_number", coinNumber).take(), true);
}

// Shares id 1018 with getRechargeOrderReq although path and body differ, so the id alone does not
// tell the two replies apart; the record's url does.
void CNetDelegate::requesInGameOrder() { send(1018, "/pay/get_order_num", kSpaceBody, true); }

void CNetDelegate::requestCheckVersion(int accountType, int channel) {
  // The account type is named "platform_id" here but "plat_id" in the registration and login
  // bodies; the names belong to the individual requests and cannot be unified on this side alone.
  send(1019, "/game/check_version",
       FormBody()
           .add("version", getClientVer())
           .add("platform_id", accountType)
           .add("channel_id", channel)
           .take(),
       true);
}

void CNetDelegate::MsgBoardNumReq(int matchId) {
  // The message board has separate requests for reading (1010), sending (1011), counting (1020)
  // and viewing (1021). The last two carry only the match id.
  send(1020, "/game/match_msg_get_count", FormBody().add("match_id", matchId).take(), true);
}

void CNetDelegate::MsgBoardOpenReq(int matchId) {
  send(1021, "/game/match_msg_view", FormBody().add("match_id", matchId).take(), true);
}

void CNetDelegate::HeadImgReq() { send(1022, "/pic/get_pic_list", kSpaceBody, true); }
void CNetDelegate::requestMedalRankList() { send(1023, "/rank/get_medal_rank", kNilBody, true); }
void CNetDelegate::requestPrestigeRankList() {
  send(1024, "/rank/get_prestige_rank", kNilBody, true);
}
void CNetDelegate::requestScoreRankList() { send(1025, "/rank/get_history_rank", kNilBody, true); }
void CNetDelegate::requestYesterdayRankList() {
  send(1026, "/rank/get_yesterday_match_rank", kNilBody, true);
}
void CNetDelegate::requestTodayRankList() {
  send(1027, "/rank/get_today_match_rank", kNilBody, true);
}

void CNetDelegate::HeadImgSelectedReq(int picId) {
  send(1028, "/pic/change_pic", FormBody().add("pic_id", picId).take(), true);
}

void CNetDelegate::HeadImgBuyReq(int picId) {
  send(1029, "/pic/buy_pic", FormBody().add("pic_id", picId).take(), true);
}

void CNetDelegate::RankChallengeReq() { send(1030, "/game/get_today_rank", kSpaceBody, true); }
// Go by the path, not the method name: this one asks for the rank award, and the next one is the
// request that adds vitality.
void CNetDelegate::vitalityReq() { send(1031, "/game/gain_rank_award", kSpaceBody, true); }
void CNetDelegate::vitalityBuyReq() { send(1032, "/game/add_vitality", kSpaceBody, true); }
void CNetDelegate::requestGetTaskRewardList() {
  send(1033, "/task/get_task_list", kSpaceBody, true);
}

void CNetDelegate::requestGetTaskReward(int taskType, int count) {
  send(1034, "/task/give_task_reward",
       FormBody().add("task_type", taskType).add("count", count).take(), true);
}

void CNetDelegate::requestTipsNum() { send(1035, "/task/get_task_count", kSpaceBody, true); }
void CNetDelegate::requestBIsFirstCharge() {
  send(1036, "/pay/get_first_recharge_info", kSpaceBody, true);
}

void CNetDelegate::requestVerifyReceipt(const std::string& orderNumber,
                                        const std::string& receiptData) {
  // Encoding matters for the receipt: if it is Base64 text, its "+", "/" and "=" go out as %2B,
  // %2F and %3D, so they cannot be taken for form syntax.
  send(1037, "/pay/pay_notify_app",
       FormBody().add("order_number", orderNumber).add("receiptdata", receiptData).take(), true);
}

void CNetDelegate::requestTodayvitalityPayTimes() {
  send(1038, "/vitality/get_recover_vitality_count", kSpaceBody, true);
}
void CNetDelegate::requestRewardOrder() { send(1039, "/game/attack_reward", kSpaceBody, true); }
void CNetDelegate::requestRefreshChallengeGoal() {
  send(1040, "/game/attack_reward_refresh", kSpaceBody, true);
}
void CNetDelegate::requestYesterdayReward() {
  send(1041, "/game/get_day_rank_yesterday_award", kSpaceBody, true);
}
void CNetDelegate::requestHasOpenTools() { send(1042, "/game/match_tool", kSpaceBody, true); }
void CNetDelegate::requestTotalTools() { send(1043, "/game/tool", kSpaceBody, true); }
void CNetDelegate::requestRewardOrderUnion() {
  // Goes to a "/page/" path, as do 1045 and 1048, while the plain request 1039 uses
  // "/game/attack_reward".
  send(1044, "/page/attack_reward_page", kSpaceBody, true);
}
void CNetDelegate::requestRankChallengeReqUnion() {
  send(1045, "/page/tierl_rank_page", kSpaceBody, true);
}
void CNetDelegate::requestGiftBags() { send(1046, "/user/get_gift", kSpaceBody, true); }

void CNetDelegate::requestGetGiftBag(int giftId) {
  send(1047, "/user/gain_gift", FormBody().add("id", giftId).take(), true);
}

void CNetDelegate::requestOneAndOneFightReqUnion(int accountId, int type) {
  send(1048, "/page/one_vs_one", FormBody().add("acct_id", accountId).add("type", type).take(),
       true);
}

void CNetDelegate::requestHasOpenMission() { send(1049, "/user/get_pass_level", kSpaceBody, true); }

void CNetDelegate::requestKYGuid(const std::string& tokenKey) {
  // The "tokenKey" field is the caller's own value in the body; the login token still goes
  // separately as a header line.
  send(1050, "/user/get_kuaiyong_token", FormBody().add("tokenKey", tokenKey).take(), true);
}

void CNetDelegate::luckRewardTips() { send(1051, "/game/get_luck_rank", kSpaceBody, true); }
void CNetDelegate::requestHeadAdd() { send(1052, "/pic/get_own_pic_total", kSpaceBody, true); }
void CNetDelegate::requestPondletFastRegister() {
  // Like registration and login above, requests 1053 to 1055 go out without the token line; the
  // payment request 1056 has it again.
  send(1053, "/pondlet/createTempCustomer", kSpaceBody, false);
}

void CNetDelegate::requesPondletRegister(const std::string& email, const std::string& password) {
  send(1054, "/pondlet/register", FormBody().add("email", email).add("password", password).take(),
       false);
}

void CNetDelegate::requesPondletLogin(const std::string& email, const std::string& password) {
  send(1055, "/pondlet/login_pondlet",
       FormBody().add("email", email).add("password", password).take(), false);
}

void CNetDelegate::requesPondletPay(const std::string& orderNumber) {
  send(1056, "/pay/pay_notify_pondlet", FormBody().add("order_number", orderNumber).take(), true);
}

void CNetDelegate::requesMyCardInGamePay(const std::string& cardNumber,
                                         const std::string& cardPassword,
                                         const std::string& orderNumber) {
  // The body order differs from the parameter order, the order number coming first here and last
  // in the signature. All three are strings, so swapped arguments would still compile.
  send(1057, "/pay/pay_notify_mycard_ingame",
       FormBody()
           .add("order_number", orderNumber)
           .add("cardno", cardNumber)
           .add("cardpwd", cardPassword)
           .take(),
       true);
}

void CNetDelegate::requesPayPalPay(const std::string& orderNumber) {
  send(1058, "/pay/pay_notify_paypal", FormBody().add("order_number", orderNumber).take(), true);
}

void CNetDelegate::requesMyCardPayMentPay(const std::string& orderNumber) {
  send(1059, "/pay/pay_notify_mycard_payment", FormBody().add("order_number", orderNumber).take(),
       true);
}

void CNetDelegate::requesMOLWalletdPay(const std::string& orderNumber) {
  send(1060, "/pay/pay_notify_mol_wallet", FormBody().add("order_number", orderNumber).take(),
       true);
}

void CNetDelegate::requesMOLTopUpPay(const std::string& orderNumber) {
  send(1061, "/pay/pay_notify_mol", FormBody().add("order_number", orderNumber).take(), true);
}

void CNetDelegate::requesPayVal(int payType) {
  // Same path and field as requesPayOrderID below; only the ids 1062 and 1063 keep the replies
  // apart.
  send(1062, "/pondlet/get_sell_info", FormBody().add("pay_type", payType).take(), true);
}

void CNetDelegate::requesPayOrderID(int payType) {
  send(1063, "/pondlet/get_sell_info", FormBody().add("pay_type", payType).take(), true);
}

void CNetDelegate::requesMyCardBillPayVal() {
  send(1064, "/pondlet/get_billing_sku", kSpaceBody, true);
}

void CNetDelegate::requesMyCardBillOrder(const std::string& sku) {
  send(1065, "/pondlet/get_order_num", FormBody().add("sku", sku).take(), true);
}

void CNetDelegate::requesMyCardBillPay(const std::string& orderNumber) {
  send(1066, "/pay/pay_notify_mycard_billing", FormBody().add("order_number", orderNumber).take(),
       true);
}

void CNetDelegate::requesUserCoin() { send(1067, "/user/get_user_coin", kSpaceBody, true); }

void CNetDelegate::requesGooglePlayPay(const std::string& packageName, const std::string& productId,
                                       const std::string& purchaseToken,
                                       const std::string& purchaseJson,
                                       const std::string& signature,
                                       const std::string& orderNumber) {
  // The "token" field is the purchase token, not the login token of the header line. The JSON text
  // is encoded as a whole, so a quote becomes %22 and an "&" inside it %26, and it stays one
  // field.
  send(1068, "/pay/pay_notify_google",
       FormBody()
           .add("packageName", packageName)
           .add("productId", productId)
           .add("token", purchaseToken)
           .add("originalJson", purchaseJson)
           .add("signature", signature)
           .add("order_number", orderNumber)
           .take(),
       true);
}

void CNetDelegate::requestMatchGetUser() { send(1069, "/game/match_get_usr", kNilBody, true); }

void CNetDelegate::requestMatchCreate(const tagMacthCreateInfo& info) {
  // The field names on the wire equal the member names of the record, but they are separate
  // literals, so renaming a member does not change the request.
  send(1070, "/game/match_create",
       FormBody()
           .add("acct", info.acct)
           .add("nick", info.nick)
           .add("level", info.level)
           .add("map_id", info.map_id)
           .take(),
       true);
}

namespace {
// The one definition of the signed fields, used for the digest and for the request body. Names,
// order and number formatting all enter the digest, so changing any of them changes "verify" and
// needs the same change on the side that checks it.
FormBody signedMatchFields(const CNetDelegate::tagSendMatchEndInfo& info, int matchType) {
  FormBody body;
  body.add("match_id", info.matchId)
      .add("character_num", info.characterNum)
      .add("coin", info.coin)
      .add("mark", info.mark)
      .add("lines", info.lines)
      .add("mushroom_count", info.mushroomCount)
      .add("match_type", matchType);
  return body;
}

// The text begins "match_id=7&character_num=5" for match 7 with 5 characters and ends with the
// match type; no "&" follows before the salt is appended.
std::string signedMatchText(const CNetDelegate::tagSendMatchEndInfo& info, int matchType) {
  return signedMatchFields(info, matchType).take();
}
}  // namespace

std::string CNetDelegate::matchEndVerify(const tagSendMatchEndInfo& info, int matchType,
                                         const std::string& salt) {
  // The salt follows the signed text directly and is never sent itself.
  return MD5_hex(signedMatchText(info, matchType) + salt);
}

// Builds the match-end form in three steps: the signed fields, then target or tool fields
// depending on the match type, then the digest and the character fields. An empty replay sends it
// as a form body, any other replay as multipart.
void CNetDelegate::requestMatchEnd(const tagSendMatchEndInfo& info, int matchType,
                                   int attackTargetId, int expAdded, int attackMark,
                                   const std::string& toolIds, int characterId, int characterShow,
                                   const std::string& replay) {
  // Computed from info and matchType, the same input as the body's first seven fields, so the two
  // agree. Fields added further down are not part of the digest.
  const std::string verify = matchEndVerify(info, matchType, NetSettings::get().signSalt);
  FormBody body = signedMatchFields(info, matchType);
  // A reward-order attack names its target instead of the tools.
  if (matchType == 3) {
    // Only for match type 3; the tool ids passed by the caller are then left out, just as these
    // three values are for the other types.
    body.add("att_id", attackTargetId).add("exp_add", expAdded).add("att_mark", attackMark);
  } else {
    body.add("tool_id", toolIds);
  }
  body.add("verify", verify).add("character_id", characterId).add("character_show", characterShow);
  // Both branches use id 1071 and the same path, so the reply is handled alike with or without a
  // replay.
  if (replay.empty()) {
    send(1071, "/game/match_end", body.take(), true);
    return;
  }
  // The packed replay is binary and larger than a form body may be: every field goes as a part.
  std::vector<engine::HttpRequest::Part> parts = body.takeParts();
  // Added straight to the parts and not through FormBody, which would also percent-encode it into
  // the joined text and make that up to three times the size of the replay.
  parts.push_back({"replay", replay, {}});
  // The joined text is still passed as the body, but the transport sends the parts in its place
  // because the list is not empty.
  send(1071, "/game/match_end", body.take(), true, std::move(parts));
}

void CNetDelegate::requestMatchGetResult(int type, int matchId) {
  send(1072, "/game/match_get_result", FormBody().add("type", type).add("match_id", matchId).take(),
       true);
}

void CNetDelegate::submitOpinions(const std::string& text) {
  // Free text from the player: "a&b" is sent as a%26b, so it cannot start a new field.
  send(1073, "/mail/mail_to_gm", FormBody().add("content", text).take(), true);
}

void CNetDelegate::requestSetPassLevel(int mission, int score, int stars, int gameTime) {
  // The id must stay equal to CClientNet::kSilentRequestId; with another number this upload would
  // be listed as pending and bring up the waiting indicator.
  send(1074, "/user/set_pass_level",
       FormBody()
           .add("pass_level", mission)
           .add("level_score", score)
           .add("star", stars)
           .add("game_time", gameTime)
           .take(),
       true);
}

// The base address already ends in "/api"; this path carries it once more, as the server
// expects for this one request.
void CNetDelegate::getYiDongUK(const std::string& parameterText) {
  // The parameter text goes as one encoded value, so any "&" or "=" inside it stays part of
  // "cpparam".
  send(1075, "/api/user/get_mobile_user", FormBody().add("cpparam", parameterText).take(), true);
}

void CNetDelegate::requestIsFirstRank() { send(1076, "/game/get_first_play", kNilBody, true); }
void CNetDelegate::requestSetIsFirstRank() { send(1077, "/user/set_first_play", kNilBody, true); }
void CNetDelegate::requestSetShareReward() {
  send(1078, "/task/facebook_daily_share", kNilBody, true);
}
void CNetDelegate::requestSetPraiseReward() { send(1079, "/task/facebook_praise", kNilBody, true); }
void CNetDelegate::requestCollectWord() { send(1080, "/user/get_user_character", kNilBody, true); }

void CNetDelegate::costCoinReq(int transcode, int coins) {
  // The transcode serves as request id and as a field: 2001 with 50 coins is sent under id 2001
  // with the body "transcode=2001&coins=50". A transcode equal to a catalogue id would reach the
  // reply handling under that id, and 1074 would also hide the waiting indicator.
  send(transcode, "/game/paycoin",
       FormBody().add("transcode", transcode).add("coins", coins).take(), true);
}

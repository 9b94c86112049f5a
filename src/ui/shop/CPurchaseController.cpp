// CPurchaseController: a coin purchase from order to balance (see CPurchaseController.h).
#include "ui/shop/CPurchaseController.h"

#include <algorithm>

#include "Game/CGameDataManager.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/GlobalSchedule.h"
#include "app/CStringManager.h"
#include "app/CUMengManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"
#include "ui/shop/CProcessForIap.h"

namespace {

constexpr int kAppStoreChannel = 2003001;
constexpr int kChannel2009001 = 2009001;
constexpr int kChannel1006001 = 1006001;
constexpr int kTargetAndroid = 3;
constexpr int kTargetIPhone = 4;
constexpr int kTargetIPad = 5;

// Statuses of 1037 after which sending the receipt again cannot change the answer: credited,
// credited before, or refused for good (malformed, no such order, not the account's, a price
// that is not the goods', a bad or used receipt).
constexpr int kFinalReceiptStatuses[] = {0, 2, 5, 6, 7, 11, 12};
constexpr int kStatusAlreadyCredited = 7;

const char* text(const char* key) { return CStringManager::getInst()->getString(key); }
void prompt(const char* key) { CPromptBoxLayer::instance(text(key), engine::colors::white); }
Platform* platform() { return PlatformMgr::getInstance().getPlatform(); }

bool isIosTarget(int target) { return target == kTargetIPhone || target == kTargetIPad; }

void showBalance(int balance) {
  CAccountData::instance()->coin = balance;
  CGameDataManager::getInst()->getDataMatchGameInfo()->coins = balance;
  EventCenter::post(kEventCoinsRefreshed);
}

// A JSON string literal of `value`.
std::string quoted(const std::string& value) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : value) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

CPurchaseController* CPurchaseController::getInst() {
  static CPurchaseController controller;
  return &controller;
}

bool CPurchaseController::appStorePath() {
  const int channel = platform()->getChannelType();
  return (channel == kAppStoreChannel || channel == kPublisherChannel2) &&
         isIosTarget(CNetDelegate::targetPlatform());
}

// The channels whose own side credits the coins and reports nothing the client could check.
bool CPurchaseController::creditsWithoutMessage() {
  const int channel = platform()->getChannelType();
  const int target = CNetDelegate::targetPlatform();
  return ((channel == kDefaultChannel || channel == kChannel2009001) && isIosTarget(target)) ||
         (channel == kChannel1006001 && target == kTargetAndroid) || channel == kPublisherChannel;
}

bool CPurchaseController::buyPackage(const CCoinShopInfo& package) {
  if (stage_ != eStage::Idle) return false;
  package_ = package;
  stage_ = eStage::Ordering;
  CProcessForIap::instance(text("TIPS_JYCLZ"));
  // An order first on every path, the store's included: the receipt is verified against the
  // order made for this purchase, never against one left from an earlier one.
  CNetDelegate::getInst()->getRechargeOrderReq(package.goodsId, package.num);
  return true;
}

void CPurchaseController::orderAnswered() {
  if (stage_ != eStage::Ordering) return;
  const CRchargeOrderData* order = CRchargeOrderData::instance();
  if (order->status != 0 || order->orderNumber.empty()) {
    CProcessForIap::freeInstance();
    prompt("TIPS_SCHQDDHSB");
    stage_ = eStage::Idle;
    return;
  }
  stage_ = eStage::Paying;
  tagJournalEntry bought;
  bought.order = order->orderNumber;
  bought.goods = package_.goodsId;
  watchedOrder_ = bought.order;
  // The platform may answer on any thread and at any time; the answer is taken on the main
  // thread by this process-wide controller, never by the screen that started the purchase.
  platform()->buyAsyn(order->orderId, order->orderNumber, std::to_string(package_.goodsId),
                      package_.name, package_.name, static_cast<float>(order->coinNumber), 1,
                      [bought](const tagBuyResult& result) {
                        engine::Director::getInstance().getScheduler().performInMainThread(
                            [bought, result] { getInst()->complete(bought, result); });
                      });
}

void CPurchaseController::complete(const tagJournalEntry& order, const tagBuyResult& result) {
  const bool watched = order.order == watchedOrder_ && stage_ == eStage::Paying;
  if (result.resultCode == 0 && !result.receipt.empty()) {
    // The store has taken the money: the receipt is kept on disk before anything is sent, so
    // that neither a kill nor a lost reply can lose it.
    tagJournalEntry paid = order;
    paid.receipt = result.receipt;
    addToJournal(paid);
    if (watched) {
      stage_ = eStage::Verifying;
      CProcessForIap::instance(text("TIPS_ZZYZSJ"));
    }
    toVerify_.push_back(paid);
    verifyNext();
    return;
  }
  if (!watched) return;
  CProcessForIap::freeInstance();
  finishWithoutReceipt(result.resultCode);
}

void CPurchaseController::googlePlayPaid(const std::string& order,
                                         const tagGooglePlayResult& result) {
  // As with a receipt: on disk before it is sent, so that a kill or a lost reply between the
  // store's sale and the server's credit loses nothing.
  const tagJournalEntry paid{
      order, result.purchaseToken, 0, result.productId, result.originalJson, result.signature};
  addToJournal(paid);
  toVerify_.push_back(paid);
  verifyNext();
}

// A purchase that brought no receipt to verify: nothing is credited here; what the server
// holds is fetched (a channel that credits on its own side may have paid).
void CPurchaseController::finishWithoutReceipt(int code) {
  if (appStorePath()) {
    static const char* const kAppStoreTexts[] = {"TIPS_GMSB", "TIPS_GMSB", "TIPS_YJGMGSP",
                                                 "TIPS_SPTJJDL"};
    if (code >= 0 && code <= 3) {
      prompt(kAppStoreTexts[code]);
    } else {
      CPromptBoxLayer::instance("error !", engine::colors::white);
    }
  } else if (!creditsWithoutMessage()) {
    static const char* const kTexts[] = {"TIPS_GMCLZ", "TIPS_YHQXCZ", "TIPS_WLLJCCL",
                                         "TIPS_FWDCLSB", "TIPS_CZSB"};
    prompt(code >= 0 && code <= 4 ? kTexts[code] : "TIPS_GMGCFSCW");
  }
  refreshBalanceAndFirstCharge();
  endPurchase();
}

void CPurchaseController::refreshBalanceAndFirstCharge() {
  CNetDelegate::getInst()->requesUserCoin();
  CNetDelegate::getInst()->requestBIsFirstCharge();
}

void CPurchaseController::endPurchase() {
  stage_ = eStage::Idle;
  watchedOrder_.clear();
  GlobalSchedule::refreshDt();
}

void CPurchaseController::verifyNext() {
  if (verifying_ || toVerify_.empty()) return;
  verifying_ = true;
  const tagJournalEntry& next = toVerify_.front();
  if (next.isGooglePlay()) {
    CNetDelegate::getInst()->requesGooglePlayPay("", next.productId, next.receipt,
                                                 next.purchaseData, next.signature, next.order);
  } else {
    CNetDelegate::getInst()->requestVerifyReceipt(next.order, next.receipt);
  }
}

bool CPurchaseController::isFinal(int status) {
  return std::ranges::find(kFinalReceiptStatuses, status) != std::end(kFinalReceiptStatuses);
}

std::optional<CPurchaseController::tagJournalEntry> CPurchaseController::takeAnswer(
    int status, bool googlePlay) {
  if (!verifying_ || toVerify_.empty() || toVerify_.front().isGooglePlay() != googlePlay)
    return std::nullopt;
  tagJournalEntry answered = std::move(toVerify_.front());
  toVerify_.pop_front();
  verifying_ = false;
  if (isFinal(status)) removeFromJournal(answered.order);
  return answered;
}

void CPurchaseController::purchaseDataAnswered(int status, int balance) {
  const bool queued = takeAnswer(status, true).has_value();
  if (queued && status == 0) showBalance(balance);
  // Credited before is what a resend after a lost reply hears: the coins are there, nothing
  // failed.
  EventCenter::post(status == 0 || status == kStatusAlreadyCredited ? kEventPaymentDone
                                                                    : kEventPaymentFailed);
  if (queued) verifyNext();
}

void CPurchaseController::receiptAnswered(int status, int balance) {
  const std::optional<tagJournalEntry> answer = takeAnswer(status, false);
  if (!answer) return;
  const tagJournalEntry& answered = *answer;
  const bool final = isFinal(status);
  const bool watched = answered.order == watchedOrder_ && stage_ == eStage::Verifying;
  if (status == 0) {
    showBalance(balance);
    prompt("TIPS_GMCG");
    if (watched) {
      CUMengManager::getInstance()->getFunc()->buyCoin(static_cast<unsigned>(package_.money), 2,
                                                       package_.num);
      CProcessForIap::instance(text("TIPS_GMCG"));
      stage_ = eStage::Confirming;
      CNetDelegate::getInst()->requestBIsFirstCharge();
    }
  } else {
    if (status != kStatusAlreadyCredited) prompt(final ? "TIPS_GMSB" : "TIPS_GMDYZ");
    CNetDelegate::getInst()->requesUserCoin();
    if (watched) {
      CProcessForIap::freeInstance();
      CNetDelegate::getInst()->requestBIsFirstCharge();
      endPurchase();
    }
  }
  verifyNext();
}

void CPurchaseController::firstChargeAnswered() {
  if (stage_ != eStage::Confirming) return;
  CProcessForIap::freeInstanceAfter(kOverlaySecondsAfterFirstCharge);
  endPurchase();
}

bool CPurchaseController::transportFailed(int requestId) {
  switch (requestId) {
    case 1018:
      if (stage_ != eStage::Ordering) return false;
      CProcessForIap::freeInstance();
      prompt("TIPS_WLLJSB");
      stage_ = eStage::Idle;
      return true;
    case 1037:
    case 1068:
      if (!verifying_ || toVerify_.empty() ||
          toVerify_.front().isGooglePlay() != (requestId == 1068))
        return false;
      // The receipt or purchase data stays in the journal and goes again after the next login;
      // the rest of the queue waits with it.
      verifying_ = false;
      toVerify_.clear();
      CProcessForIap::freeInstance();
      prompt("TIPS_GMDYZ");
      if (stage_ == eStage::Verifying) endPurchase();
      return true;
    case 1036:
      if (stage_ != eStage::Confirming) return false;
      CProcessForIap::freeInstance();
      prompt("TIPS_WLLJSB");
      endPurchase();
      return true;
    default:
      return false;
  }
}

void CPurchaseController::resendJournal() {
  for (const tagJournalEntry& entry : readJournal()) {
    const bool queued = std::ranges::any_of(
        toVerify_, [&](const tagJournalEntry& other) { return other.order == entry.order; });
    if (!queued) toVerify_.push_back(entry);
  }
  verifyNext();
}

void CPurchaseController::resetLaunchState() {
  stage_ = eStage::Idle;
  toVerify_.clear();
  verifying_ = false;
  watchedOrder_.clear();
  package_ = {};
}

std::string CPurchaseController::journalPath() {
  return engine::FileUtils::getInstance().getWritablePath() + kJournalName;
}

std::vector<CPurchaseController::tagJournalEntry> CPurchaseController::readJournal() {
  std::vector<tagJournalEntry> entries;
  const std::optional<std::string> bytes = engine::FileUtils::readFile(journalPath());
  if (!bytes) return entries;
  const engine::JsonDocument document = engine::JsonDocument::parse(*bytes);
  const engine::JsonItem list = document.root();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const engine::JsonItem item = list.element(i);
    tagJournalEntry entry{
        item.member("order").asString(),        item.member("receipt").asString(),
        item.member("goods").asInt(),           item.member("product").asString(),
        item.member("purchaseData").asString(), item.member("signature").asString()};
    if (entry.order.empty() || entry.receipt.empty()) {
      engine::log("CPurchaseController: journal entry %zu is incomplete, skipped", i);
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool CPurchaseController::writeJournal(const std::vector<tagJournalEntry>& entries) {
  if (entries.empty()) {
    engine::FileUtils::removeFile(journalPath());
    return true;
  }
  std::string bytes = "[";
  for (const tagJournalEntry& entry : entries) {
    if (bytes.size() > 1) bytes += ",";
    bytes += "{\"order\":" + quoted(entry.order) + ",\"receipt\":" + quoted(entry.receipt) +
             ",\"goods\":" + std::to_string(entry.goods);
    if (entry.isGooglePlay())
      bytes += ",\"product\":" + quoted(entry.productId) +
               ",\"purchaseData\":" + quoted(entry.purchaseData) +
               ",\"signature\":" + quoted(entry.signature);
    bytes += "}";
  }
  bytes += "]";
  return engine::FileUtils::writeFileAtomically(journalPath(), bytes);
}

void CPurchaseController::addToJournal(const tagJournalEntry& entry) {
  std::vector<tagJournalEntry> entries = readJournal();
  std::erase_if(entries, [&](const tagJournalEntry& other) { return other.order == entry.order; });
  entries.push_back(entry);
  if (!writeJournal(entries)) engine::log("CPurchaseController: the journal cannot be written");
}

void CPurchaseController::removeFromJournal(const std::string& order) {
  std::vector<tagJournalEntry> entries = readJournal();
  const auto removed =
      std::erase_if(entries, [&](const tagJournalEntry& other) { return other.order == order; });
  if (removed > 0) writeJournal(entries);
}

// FBPayVal: the price list of a payment method (see FBPayVal.h).
#include "ui/shop/FBPayVal.h"

#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "app/Platform.h"
#include "engine/core/Director.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "net/EventIds.h"
#include "tables/paytype.h"
#include "ui/shop/CPurchaseController.h"
#include "ui/shop/FBPay.h"

namespace {
// Shows the prices of the method chosen on FBPay and carries a touched row through to payment.
// init sends the request that fits the method, the price-list event fills the table, and chooseRow
// asks for an order. The order event then leads to payForOrder, which starts the payment. Operator
// billing leaves this path at chooseRow and continues on the MyCardBill layer. The rows live in
// shared net records, while waitingForOrder_ ties an order event to a request of this screen.
const char* text(const char* key) { return CStringManager::getInst()->getString(key); }
}  // namespace

bool FBPayVal::init() {
  if (!CBaseUI::init()) return false;
  // FBPay must have filled both slots before this layer is created; they are read once and fixed
  // for the screen's life.
  method_ = DataCenter::getInt(kSlotPayMethod);
  payType_ = DataCenter::getInt(kSlotPayTypeCode);
  initFrame("pay_val.png", 50,
            {kEventPublisherBalance, kEventPaymentDone, kEventPaymentFailed, kEventPaymentPage,
             kEventPriceList, kEventRechargeOrder, kEventForeground, kEventCoinsRefreshed,
             kEventGooglePlayFailed});
  // The table is made before the request, because fillList reloads it when the answer comes.
  table_ = addRowTable(this, this, kTableTag);
  if (method_ == FBPay::eM_MyCardBilling) {
    // Billing has its own request and takes no pay-type code; its local table is loaded before the
    // answer is asked for.
    paytype::load("paytype.txt");
    CNetDelegate::getInst()->requesMyCardBillPayVal();
  } else {
    CNetDelegate::getInst()->requesPayVal(payType_);
  }
  return true;
}

void FBPayVal::fillList() {
  // The count is taken when the list event arrives. Until then it stays 0, so the table is empty
  // and chooseRow turns every row away.
  rowCount_ = method_ == FBPay::eM_MyCardBilling
                  ? static_cast<unsigned>(CMyCardBillData::instance()->groupTitles.size())
                  : static_cast<unsigned>(CPaVal::instance()->list.size());
  table_->reloadData();
}

// Builds a row's text from the record that matches the method, and returns an empty string for a
// row outside it, so a cell can be drawn whatever the data holds.
std::string FBPayVal::rowLabel(unsigned row) const {
  if (method_ == FBPay::eM_MyCardBilling) {
    const auto& groups = CMyCardBillData::instance()->groupProducts;
    // Rows are counted by group titles but labelled from group products, so a title with no
    // products still gets a row, with a blank label.
    if (row >= groups.size() || groups[row].empty()) return {};
    // The first product's price stands for the whole group. The price is text: "50" becomes 50.0,
    // and text that is no number becomes 0.
    return strFormat(text("COIN_PAY_NT"), std::atof(groups[row].front().price.c_str()));
  }
  const auto& list = CPaVal::instance()->list;
  if (row >= list.size() || method_ == FBPay::eM_PcPay) return {};
  const KPayVal& value = list[row];
  const char* format = nullptr;
  switch (method_) {
    case FBPay::eM_PayPal:
    case FBPay::eM_GooglePlay:
      format = "COIN_PAY_Dollar";
      break;
    case FBPay::eM_MyCardPayment:
      format = "COIN_PAY_MYCARD";
      break;
    case FBPay::eM_MolWallet:
      format = "COIN_PAY_MACOIN";
      break;
    case FBPay::eM_Publisher:
      format = "COIN_PAY_PONDLET";
      break;
    default:
      // A method without a price format shows the bare name.
      return value.name;
  }
  // With the name "A" and a money text of "B" the row reads "A  (B)".
  return value.name + "  (" + strFormat(text(format), static_cast<double>(value.money)) + ")";
}

engine::TableViewCell* FBPayVal::tableCellAtIndex(engine::TableView* table, unsigned idx) {
  return rowCell(table, rowLabel(idx));
}

void FBPayVal::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
  chooseRow(cell->getIdx());
}

// Billing rows open a group and order nothing yet; other rows copy the chosen goods into the
// fields and ask the server for one order.
void FBPayVal::chooseRow(unsigned row) {
  if (row >= rowCount_) return;
  if (method_ == FBPay::eM_MyCardBilling) {
    // MyCardBill::init reads this slot, so it is set before the layer is shown. This list is
    // hidden, not removed, and MyCardBill::backCall shows it again.
    DataCenter::setInt(kSlotPriceRow, static_cast<int>(row));
    CLayerManager::getInst()->showUI(eLT_MyCardBill, true);
    CLayerManager::getInst()->showUI(eLT_FBPayVal, false);
    return;
  }
  const KPayVal& value = CPaVal::instance()->list[row];
  goodsId_ = value.goodsId;
  money_ = value.money;
  coins_ = value.num;
  productId_ = value.productId;
  // Raised before the request, so the order event finds it set.
  waitingForOrder_ = true;
  CNetDelegate::getInst()->getRechargeOrderReq(goodsId_, 1);
}

void FBPayVal::payForOrder() {
  // Event 48 comes only with an order the server made (status 0 and a number); it is this
  // screen's only when this screen asked for it.
  if (!waitingForOrder_) return;
  // Lowered before paying, so a second order event without a new row touch starts no second
  // payment.
  waitingForOrder_ = false;
  // A copy of its own: the store callback below uses it later, when the shared record may hold
  // another order.
  const std::string order = CRchargeOrderData::instance()->orderNumber;
  CNetDelegate* net = CNetDelegate::getInst();
  switch (method_) {
    case FBPay::eM_PayPal:
      net->requesPayPalPay(order);
      break;
    case FBPay::eM_MyCardPayment:
      net->requesMyCardPayMentPay(order);
      break;
    case FBPay::eM_MolWallet:
      net->requesMOLWalletdPay(order);
      break;
    case FBPay::eM_Publisher:
      net->requesPondletPay(order);
      break;
    case FBPay::eM_GooglePlay:
      // The store's purchase data goes to the server (request 1068) through the purchase
      // journal, from wherever the player is by then; its answer is event 43 or 44 and the
      // balance is the server's.
      PlatformMgr::getInstance().getPlatform()->googlePlayBuy(
          productId_, order, [order](const tagGooglePlayResult& result) {
            // Moves the handling to the main thread, where events and the purchase controller are
            // used. The lambdas capture the order and result by value and not this screen, which
            // may be gone when the store answers.
            engine::Director::getInstance().getScheduler().performInMainThread([order, result] {
              // A result code of 0 is not enough: without a purchase token there is nothing to
              // prove the purchase with, so it counts as failed.
              if (result.resultCode != 0 || result.purchaseToken.empty()) {
                EventCenter::post(kEventGooglePlayFailed);
                return;
              }
              CPurchaseController::getInst()->googlePlayPaid(order, result);
            });
          });
      break;
    default:
      break;
  }
}

void FBPayVal::handleEvents(int eventId, void* data) {
  switch (eventId) {
    case kEventPublisherBalance:
      message("COIN_NO_ENOUGH");
      break;
    case kEventPaymentDone:
      // The server has credited the order: its balance is fetched, nothing is added here.
      message("COIN_PAY_SUCCESS");
      CNetDelegate::getInst()->requesUserCoin();
      GlobalSchedule::refreshDt();
      CNetDelegate::getInst()->requestBIsFirstCharge();
      break;
    case kEventPaymentFailed:
      // Drops the pending request, so an order event that still follows is ignored by payForOrder.
      waitingForOrder_ = false;
      message("COIN_PAY_FAIL");
      break;
    case kEventPriceList:
      fillList();
      break;
    case kEventRechargeOrder:
      payForOrder();
      break;
    case kEventForeground:
      CNetDelegate::getInst()->requesUserCoin();
      break;
    case kEventGooglePlayFailed:
      // The message appears 0.05 s after the event and not while it is being handled.
      scheduleOnce([](float) { message("COIN_PAY_FAIL"); }, "google play failed", kFailureDelay);
      break;
    default:
      CPayScreen::handleEvents(eventId, data);
      break;
  }
}

void FBPayVal::backCall(engine::Ref*) {
  CLayerManager::getInst()->showUI(eLT_FBPay, true);
  removeLater();
}

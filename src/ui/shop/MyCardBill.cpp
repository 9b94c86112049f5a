// MyCardBill: the operator billing products of one group (see MyCardBill.h).
#include "ui/shop/MyCardBill.h"

#include <cstdlib>

#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "engine/ui/LabelTTF.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "net/EventIds.h"

namespace {

// Lists the products of the billing group whose index FBPayVal left in a DataCenter slot, and
// shows the rate of coins to price above them. A touched row asks for an order by its sku; the
// order event then sends the payment request with the new order's id. The table methods, the rate
// and chooseRow all read the group through products(), so they share one range check. Events not
// handled here go on to CPayScreen.
constexpr engine::Color3B kTextColour{78, 28, 28};
const char* text(const char* key) { return CStringManager::getInst()->getString(key); }

// Returns a reference to avoid copying the list; a negative or too large group gives a shared
// empty list, which must therefore be static to outlive the call.
const std::vector<KBillVal>& products(int group) {
  static const std::vector<KBillVal> none;
  const auto& groups = CMyCardBillData::instance()->groupProducts;
  return group >= 0 && static_cast<std::size_t>(group) < groups.size() ? groups[group] : none;
}

}  // namespace

bool MyCardBill::init() {
  if (!CBaseUI::init()) return false;
  // Read before anything else uses group_, because the rate label and the table depend on it.
  group_ = DataCenter::getInt(kSlotPriceRow);
  initFrame("payval_type.png", 30,
            {kEventPaymentFailed, kEventPaymentPage, kEventRechargeOrder, kEventCoinsRefreshed});
  engine::Node* background = getBackground();
  const engine::Size size = background->getContentSize();
  // A group without products gets no rate label, as there is no first price to work from.
  if (!products(group_).empty()) {
    const double price = std::atof(products(group_).front().price.c_str());
    // Appended piece by piece: "(" + a temporary trips a false -Wrestrict of GCC 12.
    std::string rate = "(";
    rate += strFormat(text("COIN_PAY_NT"), price);
    rate += " = ";
    // At 67 coins a unit, a price of "30" shows 2010 coins. The cast drops the fraction: 0.5 gives
    // 33.5 and shows 33.
    rate += strFormat(text("COIN_PAY_JB"), static_cast<int>(price * kCoinsPerPriceUnit));
    rate += ")";
    auto* label = engine::LabelTTF::create(rate, "Helvetica", 22);
    label->setColor(kTextColour);
    label->setPosition(size.width / 2, size.height - 60);
    background->addChild(label, 2, kRateTag);
  }
  table_ = addRowTable(this, this, kTableTag);
  table_->setTouchPriority(kTablePriority);
  table_->reloadData();
  return true;
}

unsigned MyCardBill::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned>(products(group_).size());
}

engine::TableViewCell* MyCardBill::tableCellAtIndex(engine::TableView* table, unsigned idx) {
  const auto& list = products(group_);
  return rowCell(table, idx < list.size() ? list[idx].title : std::string());
}

void MyCardBill::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
  chooseRow(cell->getIdx());
}

void MyCardBill::chooseRow(unsigned row) {
  const auto& list = products(group_);
  // The list is read afresh at the touch, so the row is checked against its present size.
  if (row >= list.size()) return;
  // FBPayVal, hidden below, listens for the same order event. Its billing branch does not raise
  // its own flag, so the order is taken up here.
  waitingForOrder_ = true;
  CNetDelegate::getInst()->requesMyCardBillOrder(list[row].sku);
}

void MyCardBill::handleEvents(int eventId, void* data) {
  switch (eventId) {
    case kEventPaymentFailed:
      waitingForOrder_ = false;
      message("COIN_PAY_FAIL");
      break;
    case kEventRechargeOrder:
      // Billing names its order by the order id, not by the order number text.
      if (!waitingForOrder_) break;
      // Cleared before the payment request, so a repeated order event does not pay twice.
      waitingForOrder_ = false;
      CNetDelegate::getInst()->requesMyCardBillPay(
          std::to_string(CMyCardBillOrder::instance()->orderId));
      break;
    default:
      CPayScreen::handleEvents(eventId, data);
      break;
  }
}

void MyCardBill::backCall(engine::Ref*) {
  // The price list was hidden and not removed when this layer opened, so it is shown again here.
  removeLater();
  CLayerManager::getInst()->showUI(eLT_FBPayVal, true);
}

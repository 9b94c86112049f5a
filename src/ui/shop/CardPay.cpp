// CardPay: the prepaid card pop-up (see CardPay.h).
#include "ui/shop/CardPay.h"

#include "Public/CCButton.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/Overlays.h"
#include "Public/Prompt.h"
#include "app/CStringManager.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "net/EventIds.h"

namespace {

// Runs the card payment from opening to result. init builds the two text boxes and the buttons,
// subscribes to four events and sends the first request; from then on handleEvents drives the
// flow. A filled price list leads to an order request for its first entry, the order event stores
// the number, and confirm can then send both texts with it. A payment result or an empty price
// list closes the pop-up.
constexpr engine::Color3B kHintColour{78, 28, 28};
constexpr engine::Color3B kRed{255, 0, 0};
// The pop-up's controls answer before its own layer, which swallows every other touch.
constexpr int kControlPriority = CardPay::kTouchPriority - 1;

const char* text(const char* key) { return CStringManager::getInst()->getString(key); }
void promptBox(const char* key) { CPromptBoxLayer::instance(text(key), engine::colors::white); }

}  // namespace

// Returns the pop-up already open, if there is one, so repeated calls keep its typed text and its
// order.
CardPay* CardPay::instance() {
  if (CardPay* open = OverlaySlot<CardPay>::get()) return open;
  return OverlaySlot<CardPay>::open();
}

CardPay* CardPay::current() { return OverlaySlot<CardPay>::get(); }

void CardPay::freeInstance() { OverlaySlot<CardPay>::free(); }

// Empties the slot when the layer is destroyed by some other way than freeInstance, so current()
// does not hand out a dead pointer.
CardPay::~CardPay() { OverlaySlot<CardPay>::forget(this); }

bool CardPay::init() {
  if (!engine::Layer::init()) return false;
  engine::Node* shade = takeEveryTouchOverShade(this, kTouchPriority);
  engine::Sprite* panel = engine::Sprite::create("pay_card_bg.png");
  panel->setPosition(320, 480);
  shade->addChild(panel, 1, kPanelTag);
  // One row per text box, with y measured inside the panel; masked selects both the input flag and
  // the member that keeps the box.
  const struct {
    int tag;
    float y;
    bool masked;
  } boxes[] = {{kNumberTag, 200, false}, {kPasswordTag, 130, true}};
  for (const auto& row : boxes) {
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create("register_login_bg_01.png");
    engine::EditBox* edit = engine::EditBox::create(frame->getContentSize(), frame);
    edit->setAnchorPoint({0.5f, 0.5f});
    edit->setPosition(270, row.y);
    edit->setFontColor(kRed);
    edit->setMaxLength(kMaxLength);
    edit->setInputMode(engine::EditBoxInputMode::SingleLine);
    edit->setReturnType(engine::KeyboardReturnType::Done);
    edit->setInputFlag(row.masked ? engine::EditBoxInputFlag::Password
                                  : engine::EditBoxInputFlag::Sensitive);
    edit->setTouchPriority(kControlPriority);
    panel->addChild(edit, 2, row.tag);
    (row.masked ? password_ : number_) = edit;
  }
  CCButton* ok =
      CCButton::buttonWithFiles([this](engine::Ref*) { confirm(); }, "public_Error_Btn1.png",
                                "reward_main_btn2.png", "", kControlPriority);
  ok->setPosition(130, 50);
  panel->addChild(ok, 2, kOkTag);
  CCButton* close =
      CCButton::buttonWithFiles([](engine::Ref*) { freeInstance(); }, "public_Error_Btn3.png",
                                "public_Error_Btn4.png", "", kControlPriority);
  close->setPosition(350, 50);
  panel->addChild(close, 2, kCloseTag);
  auto* hint = engine::LabelTTF::create(text("MYCARDINGAME_TIP"), "Helvetica", 22);
  hint->setColor(kHintColour);
  hint->setPosition(220, 270);
  panel->addChild(hint, 2);
  // Subscribed before the request below goes out, so an answer that arrives at once still finds
  // this handler.
  for (int id : {kEventPaymentDone, kEventPaymentFailed, kEventPriceList, kEventRechargeOrder})
    EventCenter::subscribe(id, this);
  CNetDelegate::getInst()->requesInGameOrder();
  return true;
}

void CardPay::confirm() {
  const std::string& number = number_->getText();
  const std::string& password = password_->getText();
  // The checks run in order and the first that fails shows its prompt and returns, leaving the
  // pop-up open with its text.
  if (number.empty()) {
    promptBox("QSRZH");
    return;
  }
  if (password.empty()) {
    promptBox("QSRMM");
    return;
  }
  // Pressed before the server made this pop-up's order: nothing is sent with an empty or an
  // earlier order number.
  if (orderNumber_.empty()) {
    promptBox("MYCARD_ORDER_WAIT");
    return;
  }
  CNetDelegate::getInst()->requesMyCardInGamePay(number, password, orderNumber_);
}

void CardPay::handleEvents(int eventId, void*) {
  switch (eventId) {
    case kEventRechargeOrder:
      // One order event is taken per wait. The flag starts true and each filled price list raises
      // it again, so a repeated event leaves the stored number alone.
      if (!waitingForOrder_) break;
      waitingForOrder_ = false;
      orderNumber_ = CRchargeOrderData::instance()->orderNumber;
      break;
    case kEventPaymentDone:
      Prompt::instance(text("COIN_PAY_SUCCESS"), Prompt::eOP_OkRefresh, eLT_Empty);
      // Posted before freeInstance, which can destroy this object; nothing after that call may
      // touch a member.
      EventCenter::post(kEventCardOrderDone);
      freeInstance();
      break;
    case kEventPaymentFailed:
      Prompt::instance(text("COIN_PAY_FAIL"), Prompt::eOP_Ok, eLT_Empty);
      freeInstance();
      break;
    case kEventPriceList:
      // With an empty list there is no front() to order, so the pop-up closes.
      if (CPaVal::instance()->list.empty()) {
        freeInstance();
      } else {
        // The flag and the cleared number come before the request: done afterwards, they would
        // wipe an order that was answered at once. Until the new number arrives, confirm only
        // shows the wait prompt.
        waitingForOrder_ = true;
        orderNumber_.clear();
        CNetDelegate::getInst()->getRechargeOrderReq(CPaVal::instance()->list.front().goodsId, 1);
      }
      break;
    default:
      break;
  }
}

// FBPay: the payment-type screen (see FBPay.h).
#include "ui/shop/FBPay.h"

#include "Public/CCButton.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/Platform.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EventIds.h"
#include "ui/shop/CCoinsShop.h"
#include "ui/shop/CardPay.h"

// Turns a press on a method button into the next payment step. Card, message-only and
// not-yet-ready store methods end in pressMethod; the rest leave their method number and pay-type
// code in two DataCenter slots and open the price list, whose init reads both. Events come through
// handleEvents, which answers three kinds itself and passes the others to CPayScreen. Leaving by
// the back button either reports to the kept delegate or shows the layer that CCoinsShop names.
int FBPay::payTypeCode(int method) {
  switch (method) {
    case eM_PayPal:
      return 10905;
    case eM_MyCardPayment:
      return 10904;
    case eM_MolWallet:
      return 10907;
    case eM_Publisher:
      return 10901;
    case eM_GooglePlay:
      return 10801;
    default:
      return 0;
  }
}

bool FBPay::init() {
  if (!CBaseUI::init()) return false;
  initFrame("pay_type.png", 50,
            {kEventPaymentFailed, kEventPaymentPage, kEventForeground, kEventCoinsRefreshed,
             kEventCardOrderDone});
  engine::Node* background = getBackground();
  const float middle = background->getContentSize().width / 2;
  for (int method = 1; method <= 9; ++method) {
    const std::string picture = strFormat("pondlet_pay%d.png", method);
    CCButton* button =
        CCButton::buttonWithFiles([this, method](engine::Ref*) { pressMethod(method); }, picture,
                                  picture, "", kMethodPriority);
    // Buttons go down in steps of 70: method 1 sits at y 620, method 9 at y 60.
    button->setPosition(middle, 690 - 70 * method);
    background->addChild(button, 2, kMethodTagBase + method);
  }
  return true;
}

void FBPay::setDispathDegalete(CBaseUI* delegate) {
  CBaseUI::setDispathDegalete(delegate);
  delegateKeeper_ = delegate;
}

void FBPay::pressMethod(int method) {
  // Recorded before the switch, so it also holds methods that go no further than a message or the
  // card pop-up.
  lastMethod_ = method;
  switch (method) {
    case eM_Mol:
      message("MOL_NO_USER");
      return;
    case eM_PcPay:
      message("COIN_PC_PAY");
      return;
    case eM_MyCardCard:
      CardPay::instance();
      return;
    case eM_GooglePlay:
      if (!PlatformMgr::getInstance().getPlatform()->bIsGooglePlayReady()) {
        message("GOOGLEPLAY_READY");
        return;
      }
      break;
    default:
      break;
  }
  // Both slots must be written before showUI, because FBPayVal::init picks its request from them.
  // Operator billing stores code 0 here, and the list then goes by the method number instead.
  DataCenter::setInt(kSlotPayMethod, method);
  DataCenter::setInt(kSlotPayTypeCode, payTypeCode(method));
  removeLater();
  CLayerManager::getInst()->showUI(eLT_FBPayVal, true);
}

void FBPay::handleEvents(int eventId, void* data) {
  switch (eventId) {
    case kEventPaymentFailed:
      message("COIN_PAY_FAIL");
      break;
    case kEventForeground:
    case kEventCardOrderDone:
      CNetDelegate::getInst()->requesUserCoin();
      break;
    default:
      CPayScreen::handleEvents(eventId, data);
      break;
  }
}

void FBPay::backCall(engine::Ref*) {
  if (CBaseUI* delegate = delegateKeeper_.get()) {
    // The message goes out before the reset, since the keeper may hold the last reference to the
    // delegate.
    delegate->dispath(CCoinsShop::kMsgClosed, nullptr);
    delegateKeeper_.reset();
  } else {
    CLayerManager::getInst()->showUI(CCoinsShop::layerToReturnTo(), true);
  }
  removeLater();
}

// FBPay: the payment-type screen of the publisher's channel (layer 41), where accounts of kinds
// 6 and 7 go from every coin button. Nine methods: the price-list ones continue on FBPayVal
// (layer 42), prepaid cards on the CardPay pop-up, two only show a message, and Google Play
// only when its store is ready.
#pragma once

#include "ui/shop/CPayScreen.h"

class FBPay : public CPayScreen {
 public:
  static constexpr int kMethodTagBase = 10;  // the button of method i has tag 10 + i
  static constexpr int kMethodPriority = -500;
  enum eMethod : int {
    eM_PayPal = 1,
    eM_MyCardCard = 2,
    eM_MyCardPayment = 3,
    eM_MyCardBilling = 4,
    eM_Mol = 5,
    eM_MolWallet = 6,
    eM_Publisher = 7,
    eM_PcPay = 8,
    eM_GooglePlay = 9,
  };
  // The pay-type code of method `method` for the price list (request 1062), 0 for none.
  static int payTypeCode(int method);

  static FBPay* create() { return engine::createObject<FBPay>(); }
  bool init() override;
  void handleEvents(int eventId, void* data) override;
  void backCall(engine::Ref* sender) override;
  void setDispathDegalete(CBaseUI* delegate) override;

  void pressMethod(int method);
  int getLastMethod() const { return lastMethod_; }

 private:
  int lastMethod_ = 0;
  engine::RefPtr<CBaseUI> delegateKeeper_;  // the coins-lack pop-up's opener, kept alive
};

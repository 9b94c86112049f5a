// CoinsLackLayer: the coins-lack pop-up (see CoinsLackLayer.h).
#include "ui/shop/CoinsLackLayer.h"

#include "Public/CCButton.h"
#include "Public/Overlays.h"
#include "app/CLayerManager.h"
#include "app/Platform.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"

// Takes input away from the delegate screen when the layer enters the scene, then leaves by one of
// two ways. close gives input back itself, while pay opens a purchase screen and passes the
// delegate on without returning input. Both end in removeSelf, which drops the reference to the
// delegate and takes the layer off the scene.
CoinsLackLayer* CoinsLackLayer::create(CBaseUI* delegate) {
  engine::Node* parent = overlayParent();
  if (!parent) return nullptr;
  CoinsLackLayer* layer = engine::createObject<CoinsLackLayer>(delegate);
  if (layer) parent->addChild(layer, kZOrder);
  return layer;
}

bool CoinsLackLayer::init(CBaseUI* delegate) {
  if (!engine::ColorLayer::init({0, 0, 0, 200})) return false;
  delegate_ = delegate;
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  engine::Sprite* panel = engine::Sprite::create("i_want_coins_panel.png");
  panel->setPosition(320, 480);
  addChild(panel, 0, kPanelTag);
  // A non-zero firstRecharge adds the offer picture and gives the pay button another tag; the
  // button's action is the same in both cases.
  const bool firstCharge = CAccountData::instance()->firstRecharge != 0;
  if (firstCharge) {
    engine::Sprite* offer = engine::Sprite::create("i_want_coins_pay.png");
    offer->setPosition(320, 608);
    addChild(offer, 1);
  }
  CCButton* payButton =
      CCButton::buttonWithFiles([this](engine::Ref*) { pay(); }, "i_want_coins_paybtn.png",
                                "i_want_coins_paybtn1.png", "", kButtonPriority);
  payButton->setPosition(398, 555);
  addChild(payButton, 2, firstCharge ? kPayFirstChargeTag : kPayTag);
  CCButton* closeButton =
      CCButton::buttonWithFiles([this](engine::Ref*) { close(); }, "i_want_coins_closebtn.png",
                                "i_want_coins_closebtn1.png", "", kButtonPriority);
  closeButton->setPosition(580, 726);
  addChild(closeButton, 2, kCloseTag);
  return true;
}

void CoinsLackLayer::onEnter() {
  engine::ColorLayer::onEnter();
  if (delegate_) delegate_->lostControll();
}

void CoinsLackLayer::close() {
  // Must come before removeSelf, which clears delegate_.
  if (delegate_) delegate_->onControll();
  removeSelf();
}

void CoinsLackLayer::pay() {
  CLayerManager* layers = CLayerManager::getInst();
  // Kinds 6 and 7 go to the payment-type screen, every other kind to the coin shop.
  const int kind = PlatformMgr::getInstance().getPlatform()->getAccountType();
  if (kind == 6 || kind == 7) {
    // The payment-type screen replaces the rank challenge; over any other screen it opens
    // with that screen as its delegate, which its closing message (531) gives input back to.
    const bool replacesRankChallenge = layers->getLayer(eLT_RankChallenge) != nullptr;
    // A null delegate goes with the rank challenge because the next line removes that layer, and
    // the new screen should not hold on to it.
    layers->showUI(eLT_FBPay, true, 0, replacesRankChallenge ? nullptr : delegate_.get());
    if (replacesRankChallenge) layers->removeLayer(eLT_RankChallenge);
  } else {
    layers->showUI(eLT_CoinsShop, true, 101, delegate_.get());
  }
  removeSelf();
}

void CoinsLackLayer::removeSelf() {
  delegate_.reset();
  // The button callback that led here is still running inside a child of this layer. The extra
  // reference lasts until the autorelease pool drains, so removal from the parent does not destroy
  // the layer under that callback.
  retain();
  autorelease();
  removeFromParent(true);
}

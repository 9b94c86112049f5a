// CVitalityGet: the vitality purchase pop-up of the rank challenge and reward-order screens. It
// shows the price of the next point and the purchase number of the day; its buttons hand their
// tag to the screen that opened it (0 confirm, 1 close) and close it, as does a touch beside it.
#pragma once

#include "engine/core/Scene.h"

class CVitalityGetDelegate {
 public:
  virtual ~CVitalityGetDelegate() = default;
  virtual void vitalityGetDelegate(int tag) = 0;
};

class CVitalityGet : public engine::ColorLayer {
 public:
  static constexpr int kZOrder = 1988;
  static constexpr int kTouchPriority = -138;
  enum { kConfirmTag = 0, kCloseTag = 1, kPriceTag = 10, kNumberTag = 11, kBackgroundTag = 12 };

  static CVitalityGet* instance(CVitalityGetDelegate* delegate, int price, int number);
  static void freeInstance();
  static CVitalityGet* current();
  ~CVitalityGet() override;

  using engine::ColorLayer::init;
  bool init(CVitalityGetDelegate* delegate, int price, int number);
  void onEnter() override;
  CVitalityGetDelegate* getDelegate() const { return delegate_; }
  void setDelegate(CVitalityGetDelegate* delegate) { delegate_ = delegate; }
  bool onTouchBegan(engine::Touch* touch) override;

 private:
  void answer(int tag);
  CVitalityGetDelegate* delegate_ = nullptr;  // not owned
};

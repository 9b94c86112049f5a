// CardPay: the prepaid card pop-up of the payment-type screen. Opening asks for an order of its
// own; the card number and password go to the server only with that order, and the server's
// answer comes at once. The card's texts live in the two boxes and the request body, never in a
// log line.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "net/EventCenter.h"

namespace engine {
class EditBox;
}

class CardPay : public engine::Layer, public Handler {
 public:
  static constexpr int kZOrder = 1980;
  static constexpr int kTouchPriority = -10241023;
  enum { kPanelTag = 1, kNumberTag = 2, kPasswordTag = 3, kOkTag = 4, kCloseTag = 5 };
  static constexpr unsigned kMaxLength = 20;

  static CardPay* instance();
  static CardPay* current();
  static void freeInstance();

  CardPay() = default;
  ~CardPay() override;
  bool init() override;
  bool onTouchBegan(engine::Touch* touch) override { return true; }
  void handleEvents(int eventId, void* data) override;

  void confirm();
  const std::string& getOrderNumber() const { return orderNumber_; }
  engine::EditBox* getNumberBox() const { return number_; }
  engine::EditBox* getPasswordBox() const { return password_; }

 private:
  engine::EditBox* number_ = nullptr;  // children of the panel
  engine::EditBox* password_ = nullptr;
  std::string orderNumber_;  // the order the server made for this pop-up; empty until then
  bool waitingForOrder_ = true;
};

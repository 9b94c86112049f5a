// CPayScreen: what the three payment screens of the publisher's channel share (the payment
// type 41, the price list 42, operator billing 43): the framed background with its title
// picture, the balance label kept up to date from event 51, the back button, the events each
// screen joins only while it is shown, and opening a payment page only at an allowed address.
#pragma once

#include <initializer_list>
#include <vector>

#include "app/CBaseUI.h"
#include "engine/ui/TableView.h"

class CPayScreen : public CBaseUI {
 public:
  static constexpr int kBalanceTag = 1990;
  static constexpr int kBackgroundTag = 1991;
  static constexpr int kBackTag = 1;
  static constexpr int kBackPriority = -133;
  static constexpr int kRowLabelTag = 2001;

  // Opens the payment page of CPayUrlData when it is an https address of the server or an
  // allowed provider; any other address is refused with a message and a log line.
  static void openPaymentPage();
  // The message pop-up with the localized `key`, one OK button.
  static void message(const char* key);

  void show(bool flag) override;
  // What every payment screen does with its events: a stored page address opens the page, a
  // refreshed balance is shown.
  void handleEvents(int eventId, void* data) override;
  engine::Node* getBackground() const { return background_; }

 protected:
  // The frame, with `title` centred `titleBelowTop` below the background's top edge, the
  // balance label and the back button; `events` are joined while the screen is shown.
  bool initFrame(const char* title, float titleBelowTop, std::initializer_list<int> events);
  void refreshBalance();
  // The screens' list: a vertical table of 600 x 615 at (0, 135), filled from the top down.
  engine::TableView* addRowTable(engine::TableViewDataSource* source,
                                 engine::TableViewDelegate* delegate, int tag);
  // A row of such a table showing `label` on "pay_val_bg.png".
  static engine::TableViewCell* rowCell(engine::TableView* table, const std::string& label);
  // Removes the screen from the scene at the end of the frame (it may be inside its own
  // button's callback now).
  void removeLater();

 private:
  void joinEvents(bool join);
  std::vector<int> events_;
  bool joined_ = false;
  engine::Node* background_ = nullptr;  // a child
};

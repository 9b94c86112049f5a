// CPurchaseController: the one owner of a coin purchase from the press of a buy button to the
// server's balance, for the whole process. Screens start a purchase here and listen on the event
// bus (the balance refreshed, event 51); the controller alone hears the order, the platform's
// completion and the receipt verification, so a screen closed or freed during a purchase misses
// nothing and is never called back. Receipts the store has paid, and the purchase data of a
// Google Play purchase, wait in a journal file until the server has answered them, and are sent
// again after the next login.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/Platform.h"
#include "net/EconomyRecords.h"

class CPurchaseController {
 public:
  enum class eStage { Idle, Ordering, Paying, Verifying, Confirming };
  // One purchase paid by the store and not yet answered by the server: a store receipt
  // (request 1037), or a Google Play purchase token with the data the server checks it by
  // (request 1068).
  struct tagJournalEntry {
    std::string order;
    std::string receipt;  // the receipt, or the Google Play purchase token
    int goods = 0;
    std::string productId;
    std::string purchaseData;  // Google Play's signed purchase JSON; empty for a store receipt
    std::string signature;
    bool isGooglePlay() const { return !purchaseData.empty(); }
  };
  static constexpr const char* kJournalName = "purchaseJournal.json";
  static constexpr float kOverlaySecondsAfterFirstCharge = 2.0f;

  static CPurchaseController* getInst();

  // Starts buying `package`: the overlay covers the screen and an order is asked for. False,
  // and nothing sent, while another purchase is under way.
  bool buyPackage(const CCoinShopInfo& package);
  eStage getStage() const { return stage_; }

  // --- from the reply handling ---
  // Whether a 1018 reply is this controller's (it asked for an order and waits for it).
  bool waitsForOrder() const { return stage_ == eStage::Ordering; }
  void orderAnswered();
  // The answer to the receipt sent last (1037): its status and, on success, the balance.
  void receiptAnswered(int status, int balance);
  void firstChargeAnswered();
  // The answer to the Google Play purchase data sent last (1068): the journal and the balance
  // are kept, and event 43 or 44 tells the payment screens.
  void purchaseDataAnswered(int status, int balance);
  // A failed exchange of `requestId`; true when it was the controller's and has been told.
  bool transportFailed(int requestId);
  // A login succeeded: receipts still in the journal are verified now.
  void resendJournal();

  // The journal as it stands on disk.
  static std::vector<tagJournalEntry> readJournal();
  static std::string journalPath();
  // The state a new launch starts with (the journal on disk stays): what a killed process
  // leaves behind.
  void resetLaunchState();

  // The store's answer for the purchase of `order` (on the main thread).
  void complete(const tagJournalEntry& order, const tagBuyResult& result);
  // Google Play has sold the goods of `order` (on the main thread): the purchase data is
  // journaled, then sent to the server.
  void googlePlayPaid(const std::string& order, const tagGooglePlayResult& result);

 private:
  CPurchaseController() = default;
  static bool appStorePath();
  static bool creditsWithoutMessage();
  void finishWithoutReceipt(int resultCode);
  void refreshBalanceAndFirstCharge();
  void endPurchase();
  void addToJournal(const tagJournalEntry& entry);
  void removeFromJournal(const std::string& order);
  static bool writeJournal(const std::vector<tagJournalEntry>& entries);
  // Sends the first queued receipt unless one is on its way.
  void verifyNext();
  // Takes the answered head of the queue when it is of the kind answered, and drops it from
  // the journal when the status is final.
  std::optional<tagJournalEntry> takeAnswer(int status, bool googlePlay);
  static bool isFinal(int status);

  eStage stage_ = eStage::Idle;
  CCoinShopInfo package_;
  // Receipts to verify, the first one sent and awaiting its answer when `verifying_`.
  std::deque<tagJournalEntry> toVerify_;
  bool verifying_ = false;
  // The order of the purchase the player is watching (its verification answer is shown).
  std::string watchedOrder_;
};

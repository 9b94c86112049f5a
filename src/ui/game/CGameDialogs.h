// The small modal screens around a game: the two pause dialogs, the relive dialog that sells
// time or lives, the level-up and word-completion dialog of the settlement, and the invisible
// catcher that takes the water prop's target. Each is created when shown and goes when closed;
// while one is open the display and the game view take no input.
#pragma once

#include <array>

#include "app/CBaseUI.h"

namespace engine {
class Sprite;
class LabelAtlas;
}  // namespace engine

// The match pause (layer 30): one continue button.
class CUI02_05 : public CBaseUI {
 public:
  static constexpr int kContinueTag = 100;
  static CUI02_05* create() { return engine::createObject<CUI02_05>(); }
  bool init() override;
  void menuCallBack(engine::Ref* sender) override;
};

// The mission pause (layer 32): continue, restart, back to the mission list.
class CUI02_07 : public CBaseUI {
 public:
  enum { kContinueTag = 0, kRestartTag = 1, kMenuTag = 2 };
  static CUI02_07* create() { return engine::createObject<CUI02_07>(); }
  bool init() override;
  void menuCallBack(engine::Ref* sender) override;
};

// Ends a pause: clears the paused marks, gives input back to `hudLayerId` and the game view and
// resumes the music.
void resumeFromPause(int hudLayerId);

// The relive dialog (layer 31): a mission buys seconds, any other game buys a relive.
class CUI02_06 : public CBaseUI {
 public:
  enum {
    kOptionTag = 0,  // 0, 1, 2: the time options
    kSlotTag = 3,    // 3, 4, 5: the relive slots
    kCoinButtonTag = 8,
    kBuyTag = 9,
    kReliveTag = 10,
    kCloseTag = 11,
    kCoinLabelTag = 20,
    kPriceLabelTag = 21,
  };
  static constexpr int kMsgShopClosed = 531;
  static constexpr int kMsgPaymentAnswered = 1002;
  static constexpr std::array<int, 3> kTimePrices = {100, 200, 400};
  static constexpr std::array<int, 3> kTimeSeconds = {15, 30, 60};
  static constexpr std::array<int, 3> kRelivePrices = {150, 250, 350};
  // The option selected when a time purchase opens: the 30 seconds for 200 coins.
  static constexpr int kDefaultOption = 1;

  static CUI02_06* create() { return engine::createObject<CUI02_06>(); }
  bool init() override;
  void initRespawn(int count);
  void selectGoods(int option);
  void menuCallBack(engine::Ref* sender) override;
  void refreshCoinLabel();
  void dispath(int type, void* data) override;

  static bool isMatchVariant() { return matchVariant_; }
  int getSelectedOption() const { return option_; }
  int getPrice() const { return price_; }
  int getSeconds() const { return seconds_; }
  bool isPaymentPending() const { return pendingPrice_ > 0; }

 private:
  void buy();
  void openCoinShop();
  void close();
  static bool matchVariant_;
  int option_ = kDefaultOption;
  int price_ = 0;
  int seconds_ = 0;
  int reliveCount_ = 0;
  int pendingPrice_ = 0;  // the price of the payment asked for, until its answer
  int pendingSeconds_ = 0;
};

// The level-up (message 505) and word-completion (message 506) dialog (layer 35).
class CUI02_11 : public CBaseUI {
 public:
  static constexpr int kMsgLevelUp = 505;
  static constexpr int kMsgWordsDone = 506;
  enum {
    kLevelOkTag = 0,
    kWordsOkTag = 1,
    kTitleTag = 30,
    kGlowTag = 31,
    kLevelTag = 32,
    kCoinsTag = 33,
    kTextTag = 34,
    kGlyphTag = 40
  };
  // What message 505 and 506 carry: the level (0 for 506) and the coins reward.
  struct tagReward {
    int level = 0;
    int coins = 0;
  };
  static CUI02_11* create() { return engine::createObject<CUI02_11>(); }
  bool init() override;
  void dispath(int type, void* data) override;
  void loadLevelUpUI(int level, int coins);
  void loadCollectionsUI(int coins);
  void levelUpEffect();
  void menuCallBack(engine::Ref* sender) override;

 private:
  void addOkButton(int tag);
};

// The water prop's target catcher (layer 37): the next touch goes to the game view.
class CUI02_13 : public CBaseUI {
 public:
  static constexpr int kMsgTargetPicked = 13;
  static constexpr int kMsgClose = 14;
  static CUI02_13* create() { return engine::createObject<CUI02_13>(); }
  bool init() override;
  void touchDown(engine::Vec2 point) override;
  void dispath(int type, void* data) override;
};

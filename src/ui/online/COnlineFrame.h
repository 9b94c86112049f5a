// COnlineFrame: the frame the bottom-bar screens of online play share (rank challenge, reward
// orders): the player panel, the coin button, the bottom bar, the side-menu button with its
// badge, the one-against-one badge and the vitality row with its countdown. A screen owns one
// and builds it onto itself; the frame only adds children to that screen and never outlives it.
#pragma once

#include <string>

#include "Public/CTimeManager.h"
#include "engine/core/Types.h"
#include "ui/online/CVitalityGet.h"

class CBaseUI;
namespace engine {
class Menu;
class Node;
}  // namespace engine

class COnlineFrame {
 public:
  enum {
    kNickTag = 1990,
    kLevelTag = 1991,
    kBarTag = 1992,
    kCoinLabelTag = 1993,
    kPercentTag = 1994,
    kBottomMenuTag = 1995,
    kPanelMenuTag = 1996,
    kVitalityRowTag = 1997,
    kCountdownTag = 1998,
    kSideButtonTag = 1999,
    kHeadTag = 10123,
    kCoinButtonTag = 50,
    kBadgeTag = 7001,
    kMaskTag = 12309,
  };
  // The layer each bottom-bar button opens, left to right.
  static constexpr int kBottomLayers[5] = {4, 22, 7, 6, 19};
  static constexpr float kSideMenuSlide = 350;

  // Builds the frame onto `host` (screen `ownLayer`, whose bottom button is disabled);
  // `sideFrames` is the number of frames of the side-menu button's arrow.
  void build(CBaseUI* host, int ownLayer, int sideFrames);
  // The panel from the server's record: head picture button, level, nickname, experience bar and
  // percentage, coins.
  void fillPlayer(const std::string& nick, int level, int expPre, int coins, int picId);
  void setCoins(int coins);
  // The row of vitality icons at `row` (vitality clamped to 0 to 5) and, while below five with
  // time left, the countdown of `seconds` at (518, 850) reporting to `delegate`.
  void rebuildVitality(int vitality, int seconds, engine::Vec2 row, CTimeManagerDelegate* delegate);
  // The side-menu badge (pending tasks) and the one-against-one badge (waiting matches).
  void refreshBadges();

  // The side-menu button: slides the button and the side menu out or back.
  void toggleSideMenu();
  bool isSideMenuClosed() const { return sideClosed_; }
  // What a side-menu entry does: a layer, the coin shop, or the channel's offer wall.
  void openFromSideMenu(int id);
  // Shows `layer` and hides this screen, noting this screen as the one to return to and the
  // player as the person of interest (the ways on from the head button and the side menu).
  void openFromScreen(int layer);
  // The coin button: the coin shop, or the payment-type screen on account kinds 6 and 7.
  void openCoinShop();
  engine::Node* getSideButton() const { return sideButton_; }

  // The vitality purchase both screens offer. offerVitality takes the day's purchase count (−1
  // when it could not be read) and opens the pop-up reporting to `delegate`; buyVitality is its
  // confirm button: the purchase when the coins cover the price (and are more than none), else
  // the coin shop. vitalityPrice is the price of purchase number n of the day (0 the first).
  void offerVitality(int count, CVitalityGetDelegate* delegate);
  void buyVitality();
  // The purchase's answer (`status` of request 1032): on 0 the coin copies take the server's
  // balance (or, when the reply has none, pay the price from the coins held) and both screens'
  // records hold the buying screen's vitality plus one; otherwise "TIPS_GMSB". True on 0.
  bool vitalityBought(int status);
  static int vitalityPrice(int n);
  int getPurchasePrice() const { return vitalityPrice(purchaseIndex_); }
  int getPurchaseIndex() const { return purchaseIndex_; }
  // A new balance: the account, the rank and reward-order records, the game data and the label.
  void applyCoins(int coins);

 private:
  void openBottom(int index);
  CBaseUI* host_ = nullptr;  // the screen that owns this frame
  int ownLayer_ = 0;
  int purchaseIndex_ = 0;
  bool sideClosed_ = true;
  engine::Node* sideButton_ = nullptr;  // children of the host
  engine::Menu* panelMenu_ = nullptr;
};

// The pop-ups that answer `screen` (side menu, vitality purchase, award): closePopUps removes
// them (the screen is being hidden); forgetPopUps only stops them calling it (the screen is
// being destroyed, perhaps with the scene they sit on, which must not change under them).
class CRankChallengeMenuDelegate;
void closePopUps(CRankChallengeMenuDelegate* screen);
void forgetPopUps(CRankChallengeMenuDelegate* screen);
// The localized text `key` with `%d` replaced by `value` (never used as a format).
std::string textWithNumber(const char* key, long long value);
// The prompt box with the localized text of `key`.
void promptKey(const char* key);
// The tag of a pressed control, or −1.
int senderTag(engine::Ref* sender);

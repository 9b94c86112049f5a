// CPersonalInfo: the personal information (layer 14) of the player or of anyone opened from a
// list, a ranking, a match or an order: head picture and its effects, level and experience,
// wins, losses and win rate, best score and lines, medals, cups and crowns, prestige title and
// the head-picture addition. The player's own profile is read from the account records only;
// another player's from the profile reply.
#pragma once

#include <string>

#include "app/CBaseUI.h"

class CCButton;
namespace engine {
class LabelTTF;
class ProgressTimer;
}  // namespace engine

class CPersonalInfo : public CBaseUI {
 public:
  enum {
    kNickTag = 101,
    kHiScoreTag = 102,
    kHiLinesTag = 103,
    kExpTag = 105,
    kLevelTag = 106,
    kWinRateTag = 107,
    kGoldCountTag = 108,  // … 111: silver, bronze, luck
    kGoldCupTag = 118,    // … 120
    kGoldMedalTag = 121,  // … 123
    kWinnerTag = 98,
    kLoserTag = 99,
    kPrestigeTag = 1200,
    kPrestigeNameTag = 1300,
    kAdditionTag = 500,
    kHeadTag = 1321,
    kChangeHeadTag = 1988,
    kRankingTag = 1989,
    kBackTag = 1990,
    kExpBarTag = 1991,
    kEffectTag = 600,  // + effect id, the button inside its frame
  };
  static constexpr int kMsgProfile = 504;
  static constexpr int kMsgHeadAddition = 530;

  // What the screen shows of one player, from whichever record holds it.
  struct tagProfile {
    std::string acct, nick;
    int picId = 0, exp = 0, nextExp = 0, level = 0, winner = 0, loser = 0;
    int hisHiScore = 0, hisHiLines = 0, prestige = 0;
    int goldCount = 0, silverCount = 0, bronzeCount = 0, luckCount = 0;
    int goldCup = 0, silverCup = 0, bronzeCup = 0;
    int goldMedal = 0, silverMedal = 0, bronzeMedal = 0;
  };

  static CPersonalInfo* create() { return engine::createObject<CPersonalInfo>(); }
  bool init() override;
  void show(bool flag) override;
  void dispath(int type, void* data) override;
  void backCall(engine::Ref* sender) override;

  // "n%" of winner × 100 / (winner + loser), truncated; "0%" without games.
  static std::string winRateText(int winner, int loser);
  // exp × 100 / nextExp within 0 … 100; a next level at 0 experience or less shows full.
  static float expPercent(int exp, int nextExp);

  bool isOwnProfile() const { return own_; }
  engine::LabelTTF* label(int tag) const;
  CCButton* getChangeHead() const { return changeHead_; }
  engine::ProgressTimer* getExpBar() const { return expBar_; }
  int getEffectButtonCount() const { return effectCount_; }

 private:
  void buildFixedPart();
  void fill(const tagProfile& profile);
  void buildEffects(int picId);
  void showOwnAddition();
  void openRankings();
  void changeHead();
  void leave(int layer);

  CCButton* changeHead_ = nullptr;
  engine::ProgressTimer* expBar_ = nullptr;
  bool own_ = false;
  bool effectsBuilt_ = false;
  int effectCount_ = 0;
};

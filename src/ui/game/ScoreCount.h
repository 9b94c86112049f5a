// ScoreCount: the settlement screen of a generated-board game (layer 27). It turns the raw score
// into the final one with the three additions, reports it with the match end, shows the server's
// answer (coins, level, experience, best, ranking message, bonus icons, rolling digits) and hands
// the level-up and word-completion rewards to the dialog of layer 35.
#pragma once

#include <optional>
#include <string>

#include "app/CBaseUI.h"
#include "net/CNetDelegate.h"

class ScoreCount : public CBaseUI {
 public:
  static constexpr int kMsgHeadAddAnswered = 530;
  static constexpr int kMsgMatchEndAnswered = 1071;
  static constexpr int kMsgMatchEndFailed = -1;
  static constexpr int kMsgHeadAddFailed = -2;
  static constexpr int kMsgLevelUpClosed = 505;
  static constexpr int kMsgWordsDoneClosed = 506;
  static constexpr int kDigitCount = 7;
  enum {
    kOkTag = 1,
    kShareTag = 2,
    kHelpGameTag = 3,
    kHelpScoreTag = 4,
    kTipsTag = 50,
    kDigitTag = 60,  // 60 … 66: millions down to units
    kIconTag = 70,   // 70 …: the bonus icons shown, right to left
    kOutcomeTag = 80,
    kRawScoreTag = 81,
    kCoinsTag = 82,
    kLevelTag = 83,
    kExpTag = 84,
    kBestTag = 85,
    kCoinsGainedTag = 86,
    kExpGainedTag = 87,
    kAdditionTag = 90,  // 90, 91, 92: picture, level, strengthen
    kBestPopupTag = 95,
    kHelpPopupTag = 96,
  };

  // Everything a match-end request carries, so that a retry sends the same values.
  struct postData {
    CNetDelegate::tagSendMatchEndInfo info;
    int matchType = 0;
    int attackTargetId = 0;
    int expAdded = 0;
    int attackMark = 0;
    std::string toolIds;
    int characterId = 0;
    int characterShow = 0;
    std::string replay;  // the game's packed replay, for the server to play again
  };

  static ScoreCount* create() { return engine::createObject<ScoreCount>(); }
  ~ScoreCount() override;
  bool init() override;
  void dispath(int type, void* data) override;
  void menuCallBack(engine::Ref* sender) override;

  void countScore();
  int getFinalScore() const;
  void showFinalScore();
  // Coins the game pays: only after 15 removed rows, and only a rank challenge pays.
  static int gainCoin(int gameMode, int rowsRemoved);
  // The final score of a board score `base`: the head pictures' addition (a fraction), the
  // level's, then the settlement multiplier's share (strengthening and the worn picture).
  static int finalScore(int base, float picture, int level, float strengthen);
  void matchEndReq();
  void matchEndRec();
  void reConnect(int code);
  void showTips();
  void showWinOrFailDetail();
  void showStrengthenImg();
  void loadStaticUI();
  void loadDynamicUI();
  std::string getHasBeenSelectedToolsId() const;

  // The ranking message key for position `range` (1 … 100), or null for none.
  static const char* rankingKey(int range);
  // The performance ratio of a final score against the class minimum, in per cent, clamped to
  // 10 … 95; nullopt when the minimum is not positive (no usable ratio).
  static std::optional<unsigned> performanceRatio(int finalScore, int minimumScore);
  // The server's share message with its one "%d" replaced by the score; the text itself is
  // never used as a format.
  static std::string shareText(const std::string& message, int score);

  void setPostData(const postData& data) { post_ = data; }
  postData getPostData() const { return post_; }
  int getTimes() const { return times_; }
  void setTimes(int times) { times_ = times; }

  // The result of a settlement the player left before the server had it: sent again by the next
  // settlement, before its own requests.
  static std::optional<postData>& unsentResult();

  float getPictureAddition() const { return pictureAddition_; }
  float getLevelAddition() const { return levelAddition_; }
  float getStrengthenAddition() const { return strengthenAddition_; }
  unsigned getPicturePoints() const { return picturePoints_; }
  unsigned getLevelPoints() const { return levelPoints_; }
  unsigned getStrengthenPoints() const { return strengthenPoints_; }
  int getCoins() const { return coins_; }
  int getExpShown() const { return expShown_; }
  bool isNewBest() const { return newBest_; }
  const std::string& getTipsText() const { return tipsText_; }
  bool isMatchEndPending() const { return matchEndPending_; }
  bool isAnswered() const { return answered_; }

 private:
  void sendMatchEnd();
  void sendUnsentResult();
  void showWordsDialog();
  void openLevelDialog(int type, int level, int coins);
  void openHelp(const std::string& picture);
  void share();
  void leave();
  int targetScore() const;

  std::string scrambledFinal_;
  float pictureAddition_ = 0;
  float levelAddition_ = 0;
  float strengthenAddition_ = 0;
  unsigned picturePoints_ = 0;
  unsigned levelPoints_ = 0;
  unsigned strengthenPoints_ = 0;
  int coins_ = 0;
  int expShown_ = 0;
  postData post_;
  std::string tipsText_;
  bool newBest_ = false;
  int times_ = 0;
  bool counted_ = false;  // countScore and the match end happen once per settlement
  bool headAddPending_ = false;
  bool matchEndPending_ = false;  // a match end is outstanding: no second one meanwhile
  bool answered_ = false;         // the server has this settlement's result
  bool flushing_ = false;         // the outstanding match end is an earlier settlement's
  bool wordsClaimed_ = false;     // the completed phrase was rewarded once
};

// CRankChallenge: the daily rank challenge (layer 4), the first of the online bottom-bar screens.
// Before the first challenge of the day the player picks one of three levels; afterwards today's
// ranking of that class is shown. Each challenge costs a vitality point (bought here with coins
// when none is left); yesterday's award is claimed through a pop-up; the frame around it (player
// panel, bottom bar, side menu, vitality row) is the shared online frame.
#pragma once

#include "Public/CSysTipsLayer.h"
#include "Public/CTimeManager.h"
#include "app/CBaseUI.h"
#include "ui/online/COnlineFrame.h"
#include "ui/online/CRankChallengeMenu.h"
#include "ui/online/CRankChallengeRewardGet.h"
#include "ui/online/CVitalityGet.h"

struct CRankChallengeInfo;

class CRankChallenge : public CBaseUI,
                       public CRankChallengeMenuDelegate,
                       public CVitalityGetDelegate,
                       public CRankChallengeRewardGetDelegate,
                       public CTimeManagerDelegate,
                       public CSysTipsDelegate {
 public:
  enum {
    kAdvancedTag = 30,
    kMiddleTag = 31,
    kPrimaryTag = 32,
    kRankingTag = 40,
    kRankingChoiceTag = 41,
    kShareTag = 99,
    kLuckTag = 60,
    kGiftTag = 61,
    kYesterdayTag = 62,
    kMenuTag = 70,
    kRankingLayerTag = 80,
    kRankingMenuTag = 81,
    kYesterdayNickTag = 82,
    kYesterdayScoreTag = 83,
    kRowTag = 100,  // rows 100, 101, … in the ranking layer
    kRowRankTag = 1,
    kRowNickTag = 2,
    kRowScoreTag = 3,
    kRowTitleTag = 4,
    kRowHighlightTag = 5,
    kLockTag = 200,  // locks 201, 202 in the ranking layer
  };
  static constexpr int kMsgNotices = 507;
  static constexpr int kMsgRankData = 515;
  static constexpr int kMsgAwardClaimed = 516;
  static constexpr int kMsgVitalityBought = 517;
  static constexpr int kMsgBadges = 518;
  static constexpr int kMsgPurchaseCount = 521;
  static constexpr int kMsgYesterdayAwards = 524;
  static constexpr int kMsgLuck = 529;
  static constexpr engine::Vec2 kVitalityRow = {397, 880};

  struct Level {
    const char* nameKey;
    int tag;
    int requiredLevel;
    int gameMode;
  };
  static constexpr Level kLevels[3] = {{"LevelGame_0", kPrimaryTag, 0, 3},
                                       {"LevelGame_1", kMiddleTag, 5, 4},
                                       {"LevelGame_2", kAdvancedTag, 15, 1}};

  static CRankChallenge* create() { return engine::createObject<CRankChallenge>(); }
  ~CRankChallenge() override;
  bool init() override;
  void show(bool flag) override;
  void dispath(int type, void* data) override;
  void menuCallBack(engine::Ref* sender) override;
  void backCall(engine::Ref* sender) override;
  void enterForeground() override;
  void handleEvents(int eventId, void* data) override;

  void rankChallengeMenuDelegate(int id) override;
  void sideMenuButtonPressed() override { frame_.toggleSideMenu(); }
  void vitalityGetDelegate(int tag) override;
  void rankChallengeRewardGetDelegate(int tag) override;
  void timeEnd(unsigned id) override;
  void sysTipsDelegate(unsigned tag) override;

  // The challenge button `tag` (30, 31, 32) pressed.
  void challenge(int tag);
  // The button tag of a rank class ("RANK_NULL" and unknown classes: 30).
  static int challengeTagOf(const std::string& rankClass);
  // The class icon of a rank class.
  static const char* classIconOf(const std::string& rankClass);

  int getSelectedGameMode() const { return gameMode_; }
  bool hasRankData() const { return rankDataArrived_; }
  COnlineFrame& getFrame() { return frame_; }

 private:
  void refresh();
  void loadStaticUI();
  void loadDynamicUI();
  void buildRankingView();
  void buildLevelChoice(engine::Node* layer, std::vector<engine::MenuItem*>& items);
  void buildRanking(engine::Node* layer, std::vector<engine::MenuItem*>& items);
  engine::Node* buildRow(const CRankChallengeInfo& info, int rank, bool own);
  void startChallenge();
  void checkAward();
  void checkNotices();
  void rebuildVitality(int seconds);
  void share();

  COnlineFrame frame_;
  engine::Node* gift_ = nullptr;  // the gift-bag button, a grandchild
  int gameMode_ = 3;
  bool rankDataArrived_ = false;
};

// CRankChallengeRewardGet: the pop-up of yesterday's rank-challenge award: the place, the medal,
// cup, crown or luck medal it earned, the coins and the prestige. Its confirm button hands its
// tag to the screen (which claims the award) and closes it.
#pragma once

#include <string>

#include "engine/core/Scene.h"

struct CRankChallengeData;

class CRankChallengeRewardGetDelegate {
 public:
  virtual ~CRankChallengeRewardGetDelegate() = default;
  virtual void rankChallengeRewardGetDelegate(int tag) = 0;
};

class CRankChallengeRewardGet : public engine::ColorLayer {
 public:
  static constexpr int kZOrder = 1988;
  static constexpr int kTouchPriority = -138;
  enum {
    kConfirmTag = 0,
    kTitleTag = 10,
    kHolderTag = 11,
    kPictureTag = 12,
    kCoinsTag = 13,
    kPrestigeTag = 14,
    kRayTag = 20,
  };

  static CRankChallengeRewardGet* instance(CRankChallengeRewardGetDelegate* delegate,
                                           const CRankChallengeData& award);
  static void freeInstance();
  static CRankChallengeRewardGet* current();
  ~CRankChallengeRewardGet() override;

  // The picture of an award: the luck medal, the place's medal, cup or crown by class, or
  // empty for no picture.
  static std::string awardPicture(const std::string& rankName, int rankIndex, int luckCoin);

  using engine::ColorLayer::init;
  bool init(CRankChallengeRewardGetDelegate* delegate, const CRankChallengeData& award);
  void onEnter() override;
  CRankChallengeRewardGetDelegate* getDelegate() const { return delegate_; }
  void setDelegate(CRankChallengeRewardGetDelegate* delegate) { delegate_ = delegate; }
  bool onTouchBegan(engine::Touch*) override { return true; }

 private:
  void answer(int tag);
  CRankChallengeRewardGetDelegate* delegate_ = nullptr;  // not owned
};

// The rank class of a "rank_name" text (its first "|" field; empty when there is none) and its
// shown text (the class text followed by the third field, the elite class alone); a text with no
// field shows "RANK_NULL".
std::string rankClassOf(const std::string& rankName);
std::string rankText(const std::string& rankName);

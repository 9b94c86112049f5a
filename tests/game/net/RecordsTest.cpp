// Record singletons: created empty on first use, replaced whole by forceInstance, freed by
// freeInstance.
#include <gtest/gtest.h>

#include "net/AccountRecords.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"

// Each record class keeps one shared object: instance() makes it on first use and hands back the
// same pointer afterwards, forceInstance() puts an empty record in its place, and freeInstance()
// leaves none until instance() is called again. A reply is therefore stored by forcing a fresh
// record and filling it, while readers fetch the record anew through instance() instead of holding
// a pointer across a reply.
TEST(RecordSingletons, InstanceIsCreatedEmptyAndKeptUntilForced) {
  EXPECT_FALSE(CAccountData::hasInstance());
  CAccountData* account = CAccountData::instance();
  EXPECT_EQ(account->status, 0);
  EXPECT_EQ(account->coin, 0);
  EXPECT_TRUE(account->nick.empty());
  account->coin = 120;
  account->nick = "小草";
  EXPECT_EQ(CAccountData::instance(), account);
  EXPECT_EQ(CAccountData::instance()->coin, 120);

  // A parser's fresh record never mixes with the previous reply.
  CAccountData* fresh = CAccountData::forceInstance();
  EXPECT_EQ(fresh->coin, 0);
  EXPECT_TRUE(fresh->nick.empty());
  EXPECT_EQ(CAccountData::instance(), fresh);

  CAccountData::freeInstance();
  // hasInstance() has to be asked first, because the instance() call on the next line creates a
  // record again.
  EXPECT_FALSE(CAccountData::hasInstance());
  EXPECT_EQ(CAccountData::instance()->coin, 0);
}

TEST(RecordSingletons, FailedReplyLeavesOnlyTheStatus) {
  CRankChallengeData* rank = CRankChallengeData::instance();
  rank->todayRank.push_back({"42", "对手", 3, 900, 10});
  rank->rankName = "青铜";
  // What a parser does with a reply whose status is not 0.
  CRankChallengeData* failed = CRankChallengeData::forceInstance();
  // Only the status is set, on the fresh record. Written to the old one, it would leave the
  // 900-point row and the rank name readable beside status 3.
  failed->status = 3;
  EXPECT_EQ(CRankChallengeData::instance()->status, 3);
  EXPECT_TRUE(CRankChallengeData::instance()->todayRank.empty());
  EXPECT_TRUE(CRankChallengeData::instance()->rankName.empty());
  EXPECT_EQ(CRankChallengeData::instance()->yesterdayFirst.score, 0);
}

TEST(RecordSingletons, EachRecordClassHasItsOwnInstance) {
  TempGameResultData::instance()->gameMode = 3;
  CLayerJumpBackData::instance()->layerId = 22;
  CCoinsShopData::instance()->list.push_back({});
  EXPECT_EQ(TempGameResultData::instance()->gameMode, 3);
  EXPECT_EQ(CLayerJumpBackData::instance()->layerId, 22);
  // A size of 1 needs the list to be empty before this test pushes its row.
  EXPECT_EQ(CCoinsShopData::instance()->list.size(), 1u);
  // Checked before and after the push to CTotalToolsData, since the two tool records differ only
  // in the last character of their names and must not share a list.
  EXPECT_TRUE(CTotalToolsData1::instance()->list.empty());
  CTotalToolsData::instance()->list.push_back({});
  EXPECT_TRUE(CTotalToolsData1::instance()->list.empty());
}

// Reply parsing beyond copying, fed straight to handleRecv: malformed and wrongly typed members,
// the picture-id rule, sorting, discounts, placeholders, mission stars, gifts, combined pages.
#include "Game/CGameDataManager.h"
#include "net/AccountRecords.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "tests/game/net/ReplyTestSupport.h"
#include "ui/game/CCollectionsManager.h"

using reply_test::ReplyTest;

TEST_F(ReplyTest, WronglyTypedOrNullMembersReadAsAbsent) {
  // Numbers are converted, not rejected: 2.9 is cut to 2 and 1e300 is held at the largest 32-bit
  // int. A number for a string, a string for a number, an array, an object or a boolean gives the
  // empty value instead. The unreadable pic_id then goes through the picture rule, which is why it
  // ends at 1000 and not 0.
  receive(1012, R"({"status":0,"acct":7,"nick":null,"coin":"500","level":2.9,"exp":[1],
                    "pic_id":{"x":1},"prestige":true,"winner":1e300})");
  const CUserData* user = CUserData::instance();
  EXPECT_EQ(user->status, 0);
  EXPECT_EQ(user->acct, "");
  EXPECT_EQ(user->nick, "");
  EXPECT_EQ(user->coin, 0);
  EXPECT_EQ(user->level, 2);
  EXPECT_EQ(user->exp, 0);
  EXPECT_EQ(user->picId, 1000);
  EXPECT_EQ(user->prestige, 0);
  EXPECT_EQ(user->winner, 2147483647);

  // A list that is no array, and elements that are no objects, give nothing to read.
  receive(1015, R"({"status":0,"list":{"money":3}})");
  EXPECT_TRUE(CCoinsShopData::instance()->list.empty());
  receive(1015, R"({"status":0,"list":[5,"x",null,{"money":"3","num":2}]})");
  // Elements that are no objects still take a slot, so the one real row sits at index 3 behind
  // three empty ones.
  ASSERT_EQ(CCoinsShopData::instance()->list.size(), 4u);
  EXPECT_EQ(CCoinsShopData::instance()->list[3].num, 2);
  EXPECT_FLOAT_EQ(CCoinsShopData::instance()->list[3].money, 0.0f);
  // A status that is not a number reads as 0.
  receive(1030, R"({"status":"1","first_challenge":1,"rank":2,"score":70})");
  // The score shows that the reply was handled as a success: a numeric status 1 would have been
  // taken for an expired token and nothing stored.
  EXPECT_EQ(CRankChallengeData::instance()->score, 70);
}

// Ids from 1000 to 1021 can stand and others fall back to 1000. The values 999 and 1022 lie just
// outside the two ends, and 1021 is the last one kept.
TEST_F(ReplyTest, EveryPictureIdGoesThroughThePictureRule) {
  const char* bad = "999";
  const char* high = "1022";
  receive(1026, std::string(R"({"status":0,"top_three":[{"id":1,"pic_id":)") + bad +
                    R"(}],"list":[{"id":1,"pic_id":)" + high +
                    R"(},{"id":2,"pic_id":1021}],"self_rank":{"score":5,"rank":9}})");
  const CRankInfoData* boards = CRankInfoData::instance();
  EXPECT_EQ(boards->yesterday.top.at(0).picId, 1000);
  EXPECT_EQ(boards->yesterday.list.at(0).picId, 1000);
  EXPECT_EQ(boards->yesterday.list.at(1).picId, 1021);
  // The rank comes from self_rank and is stored beside the lists, on the same board.
  EXPECT_EQ(boards->yesterday.rank, 9);

  receive(1039,
          R"({"status":0,"pic_id":5,"att_data":[{"user_id":3,"pic_id":1022,"attstatus":2}]})");
  EXPECT_EQ(CRewardOrderData::instance()->picId, 1000);
  EXPECT_EQ(CRewardOrderData::instance()->list.at(0).picId, 1000);

  // This reply starts a second step by itself: the opponent is stored, and request 1070 goes out
  // with the opponent's acct as its first field.
  receive(1069, R"({"status":0,"acct_id":77,"acct":"rival","nick":"R","pic_id":999})");
  EXPECT_EQ(TempGameResultData::instance()->opponentPicId, 1000);
  EXPECT_EQ(TempGameResultData::instance()->opponentId, "77");
  EXPECT_EQ(TempGameResultData::instance()->source, 3);
  ASSERT_EQ(sentIds(), std::vector<int>{1070});
  EXPECT_EQ(sent[0].body, "acct=rival&nick=&level=1&map_id=1");

  // Screen 8 must be shown before the 1070 reply arrives, because only then is there a screen to
  // record the message.
  auto* newMatch = show(8);
  receive(1070, R"({"status":0,"match_id":41,"pic_id":1003,"nick":5})");
  EXPECT_EQ(TempGameResultData::instance()->matchId, 41);
  EXPECT_EQ(TempGameResultData::instance()->opponentPicId, 1003);
  // The nick was sent as the number 5, which reads as an empty string like other wrongly typed
  // members.
  EXPECT_EQ(TempGameResultData::instance()->opponentNick, "");
  EXPECT_EQ(newMatch->events.back(), "message -1");
}

TEST_F(ReplyTest, MissionProgressIgnoresLevelsOutsideTheTable) {
  struct Case {
    const char* levels;
    std::vector<std::pair<int, int>> expected;  // {index, star} appended
  };
  // pass_level n becomes index n - 1, and one entry with star 0 follows the last accepted level as
  // the next mission to play. Levels 1 and 2 give {0,3} and {1,1}, then {2,0}. Level 31 is index
  // 30, the end of the table, so nothing follows it. Levels 0, 32 and -5 are skipped, and so are
  // stars outside 1 to 3: in the last case only level 1 counts, giving {0,2} and {1,0}.
  const std::vector<Case> cases = {
      {"[]", {{0, 0}}},
      {R"([{"pass_level":1,"star":3},{"pass_level":2,"star":1}])", {{0, 3}, {1, 1}, {2, 0}}},
      {R"([{"pass_level":31,"star":2}])", {{30, 2}}},
      {R"([{"pass_level":0,"star":2},{"pass_level":32,"star":1},{"pass_level":-5,"star":3},
          {"pass_level":2,"star":0},{"pass_level":3,"star":2}])",
       {{2, 2}, {3, 0}}},
      {R"([{"pass_level":1,"star":2},{"pass_level":2,"star":-1},{"pass_level":3,"star":4}])",
       {{0, 2}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    receive(1049, std::string(R"({"status":0,"leveldata":)") + c.levels + "}");
    std::vector<std::pair<int, int>> got;
    for (const CMissionsInfo& info : CMissionsData::instance()->list) {
      got.push_back({info.index, info.star});
    }
    EXPECT_EQ(got, c.expected);
    const DataMissionLockInfo* stars = CGameDataManager::getInst()->getDataMissionLockInfo();
    // All 31 missions are read, not just the expected ones, since the cases run one after another
    // on the same data. Mission 0 has 3 stars after the second case and must be back at -1 after
    // the third.
    for (int mission = 0; mission < 31; ++mission) {
      int value = -1;
      for (const auto& [index, star] : c.expected) {
        if (index == mission) value = star;
      }
      EXPECT_EQ(stars->getMissionValue(mission), value) << mission;
    }
  }
}

TEST_F(ReplyTest, ListsAreSortedDiscountedAndFilledIn) {
  receive(1015, R"({"status":0,"list":[
      {"money":30.0,"discount_type":1,"discount_per":20,"num":300},
      {"money":6.0,"discount_type":2,"discount_per":15,"num":100},
      {"money":6.0,"discount_type":2,"discount_per":-15,"num":100}]})");
  const auto& shop = CCoinsShopData::instance()->list;
  // Discount type 1 lowers the price by a percentage: 30 less 20 percent is 24. Type 2 is stored
  // as a bonus instead.
  EXPECT_FLOAT_EQ(shop.at(0).money, 24.0f);
  EXPECT_EQ(shop.at(1).bonus, 15u);
  EXPECT_EQ(shop.at(2).bonus, 0u) << "a negative bonus has no unsigned value";

  receive(1041, R"({"status":0,"user_award_info":[{"award_type":1,"rank_index":2,"nick":"b"},
                                                   {"award_type":2,"rank_index":1,"nick":"l"}]})");
  const auto& reward = CYesterdayRewardData::instance()->list;
  // The row of award_type 2 moves to the front although it came second. The award_type 1 rows
  // behind it are filled up to three with "--" placeholders, whose gold depends on their place:
  // with one real row, the second and third places get 3000 and 2000.
  ASSERT_EQ(reward.size(), 4u);
  EXPECT_EQ(reward[0].nick, "l");
  EXPECT_EQ(reward[1].nick, "b");
  EXPECT_EQ(reward[2].nick, "--");
  EXPECT_EQ(reward[2].awardGoldNum, 3000);
  EXPECT_EQ(reward[3].awardGoldNum, 2000);
  receive(1041, R"({"status":0})");
  // Without the member there are three placeholders and no leading row, so the list starts with
  // the 5000 of first place.
  ASSERT_EQ(CYesterdayRewardData::instance()->list.size(), 3u);
  EXPECT_EQ(CYesterdayRewardData::instance()->list[0].awardGoldNum, 5000);

  // The game list travels as a JSON text inside a string member, hence the escaped quotes; it has
  // to be parsed a second time.
  receive(1048, std::string(R"({"status":0,"match_get_invite_result":")") +
                    R"({\"status\":0,\"match_detail\":[)"
                    R"({\"match_event\":{\"match_id\":1,\"diff_time\":50}},)"
                    R"({\"match_event\":{\"match_id\":2,\"diff_time\":0}},)"
                    R"({\"match_event\":{\"match_id\":3,\"diff_time\":50}},)"
                    R"({\"match_event\":{\"match_id\":4,\"diff_time\":1}}]})"
                    "\"}");
  std::vector<int> order;
  for (const auto& game : CGameListData::instance()->list) order.push_back(game.matchId);
  // Sorted by rising diff_time, with equal times in the order of arrival: games 1 and 3 both have
  // 50, and 1 stays ahead.
  EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
  // Game 2 arrived with a diff_time of 0, which is raised to 1.
  EXPECT_EQ(CGameListData::instance()->list[0].diffTime, 1);

  receive(1033,
          R"({"status":0,"complete_tasks":[{"task_type":3,"count":4},{"task_type":9,"count":1}],
                    "reward_tasks":[{"task_type":8,"reward_count":2},{"task_type":0}]})");
  const CTaskRewardData* tasks = CTaskRewardData::instance();
  // Both lists have eight fixed slots, with task type n at index n - 1. Types 9 and 0 have no slot
  // and are dropped, and a slot the reply does not mention still carries its type, as done[7]
  // shows.
  ASSERT_EQ(tasks->done.size(), 8u);
  EXPECT_EQ(tasks->done[2].count, 4);
  EXPECT_EQ(tasks->rewarded[7].count, 2);
  EXPECT_EQ(tasks->done[7].taskType, 8);
  receive(1033, R"({"status":5})");
  EXPECT_EQ(CTaskRewardData::instance()->done[2].count, 4) << "a failed reply keeps the lists";
}

TEST_F(ReplyTest, GiftWithAnUnknownIdChangesNoCoinsButIsAnnounced) {
  receive(1046,
          R"({"status":0,"list":[{"id":4,"type":1,"number":100},{"id":5,"type":2,"number":3}]})");
  CAccountData::instance()->coin = 10;
  CRewardOrderData::instance()->coin = 10;
  reply_test::EventLog log;
  // Listening starts after the gift list has arrived, so the log holds only what the 1047 replies
  // post.
  log.listen({24});

  receive(1047, R"({"status":0,"gain_id":99})");
  // The event is posted although id 99 matches no gift, so whoever waits for the answer still
  // hears of it.
  EXPECT_EQ(log.events, std::vector<int>{24});
  EXPECT_EQ(CAccountData::instance()->coin, 10);
  EXPECT_EQ(CGiftBagsData::instance()->list.size(), 2u);

  receive(1047, R"({"status":0,"gain_id":4})");
  // The gift's 100 is added to the account's 10, and the other coin copies are set to the same
  // 110.
  EXPECT_EQ(CAccountData::instance()->coin, 110);
  EXPECT_EQ(CRewardOrderData::instance()->coin, 110);
  EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->coins, 110);
  // A received gift leaves the list, so its id cannot match a second time.
  ASSERT_EQ(CGiftBagsData::instance()->list.size(), 1u);
  EXPECT_EQ(CGiftBagsData::instance()->list[0].id, 5);
  EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(ReplyTest, AReceivedGiftSetsEveryCoinCopyFromTheAccountNotTheRewardOrders) {
  // The reward-order record was never filled on this visit: its copy is 0.
  const struct {
    const char* reply;
    int coins;
  } cases[] = {
      {R"({"status":0,"gain_id":4})", 110},             // the account's 10 and the gift's 100
      {R"({"status":0,"gain_id":4,"coin":640})", 640},  // the server's balance after the gift
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // The list is sent again for each case, because receiving gift 4 removes it.
    receive(1046, R"({"status":0,"list":[{"id":4,"type":1,"number":100}]})");
    CAccountData::instance()->coin = 10;
    // The two copies are zeroed so that adding the gift to each copy would show: that would give
    // 100 here instead of 110.
    CRewardOrderData::instance()->coin = 0;
    CRankChallengeData::instance()->coin = 0;
    receive(1047, c.reply);
    EXPECT_EQ(CAccountData::instance()->coin, c.coins);
    EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->coins, c.coins);
    EXPECT_EQ(CRewardOrderData::instance()->coin, c.coins);
    EXPECT_EQ(CRankChallengeData::instance()->coin, c.coins);
  }
}

TEST_F(ReplyTest, CombinedPageSkipsAPartThatDoesNotParse) {
  auto* rank = show(4);
  // Each part is a reply of its own inside a string. Here one is cut off in the middle, one is an
  // array and one is a plain number; the good parts before and after them must still be read.
  receive(1045, R"({"status":0,
      "onevone_count_result":"{\"status\":0,\"count\":3}",
      "today_rank_result":"{\"status\":0,\"first_challenge\":1,\"rank\":",
      "user_data":"[1,2]",
      "task_count_result":"{\"status\":0,\"task_count\":2}",
      "get_gift_result":7})");
  EXPECT_EQ(CNetGameTipsNumData::instance()->count, 3);
  EXPECT_EQ(CTipsNumData::instance()->taskCount, 2);
  // Only the task count reached the screen: the broken parts were skipped.
  EXPECT_EQ(rank->events, std::vector<std::string>{"message 518"});

  receive(1045, R"({"status":4,"onevone_count_result":"{\"status\":0,\"count\":9}"})");
  EXPECT_EQ(CNetGameTipsNumData::instance()->count, 3) << "a failed page carries nothing";
}

TEST_F(ReplyTest, FirstChargeAndTipsCount) {
  receive(1036, R"({"status":0,"first_recharge":1,"get_fst_rge_award":0})");
  // The flag means that a first-recharge award is waiting: it is 1 when the recharge was made and
  // the award not yet taken, and 0 once the award is taken.
  EXPECT_EQ(CAccountData::instance()->firstRecharge, 1);
  receive(1035, R"({"status":0,"task_count":2})");
  // The pending count adds the waiting award to the tasks: 2 + 1 = 3 here, and 2 + 0 = 2 below.
  // The 1036 reply must come first, since the sum is read after the 1035 reply.
  EXPECT_EQ(CTipsNumData::instance()->pending, 3);
  receive(1036, R"({"status":0,"first_recharge":1,"get_fst_rge_award":1})");
  EXPECT_EQ(CAccountData::instance()->firstRecharge, 0);
  receive(1035, R"({"status":0,"task_count":2})");
  EXPECT_EQ(CTipsNumData::instance()->pending, 2);
}

TEST_F(ReplyTest, CollectionStateRestartsOnAnIndexOutOfRange) {
  CCollectionsManager* collection = CCollectionsManager::getInst();
  receive(1080, R"({"status":0,"character_id":1,"character_show":5})");
  EXPECT_EQ(collection->getStringIndex(), 1);
  EXPECT_EQ(collection->getFontTag(), 5u);
  receive(1080, R"({"status":0,"character_id":100000,"character_show":5})");
  // The index is out of range, so the font tag is reset with it, even though 5 was accepted a
  // moment ago.
  EXPECT_EQ(collection->getStringIndex(), 0);
  EXPECT_EQ(collection->getFontTag(), 0u);
}

TEST_F(ReplyTest, RankBoardsKeepTheirListsOnFailure) {
  receive(1024, R"({"status":0,"list":[{"id":1,"nick":"a","prestige":40}],"prestige":12})");
  // The failed reply brings an empty list on purpose: copying it would clear the board.
  receive(1024, R"({"status":3,"list":[]})");
  ASSERT_EQ(CRankInfoData::instance()->prestigeList.size(), 1u);
  EXPECT_EQ(CRankInfoData::instance()->prestige, 12);
}

TEST_F(ReplyTest, ToolsGoToTheRecordOfTheGameMode) {
  // The mode has to be set before the reply arrives, because it decides which record the tools go
  // to.
  TempGameResultData::instance()->gameMode = 0;
  receive(1043, R"({"status":0,"tooltab":[{"id":3,"passlevel":4,"level":2,"coin":50}],
                    "frist_recharge":[{"id":9,"passlevel":4,"coin":0}]})");
  const auto& tools = CTotalToolsData1::instance()->list;
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[0].passLevel, 4);
  EXPECT_FALSE(tools[0].firstRechargeOnly);
  // The first-recharge row ignores its passlevel of 4 and is told apart by the flag; both kinds
  // share one list, ordinary tools first.
  EXPECT_EQ(tools[1].passLevel, 0);
  EXPECT_TRUE(tools[1].firstRechargeOnly);
  EXPECT_TRUE(CTotalToolsData::instance()->list.empty());
  TempGameResultData::instance()->gameMode = 2;
  // In mode 2 the reply is stored in neither record: the first keeps its two rows and the other
  // stays empty.
  receive(1043, R"({"status":0,"tooltab":[{"id":3}]})");
  EXPECT_EQ(CTotalToolsData1::instance()->list.size(), 2u);
  EXPECT_TRUE(CTotalToolsData::instance()->list.empty());
}

TEST_F(ReplyTest, OperatorBillingOffersOnlyTitlesTheFilterLeavesAlone) {
  // "test" is a listed word of paytype.txt.
  receive(1064, R"({"status":0,"response":[
      {"title":"Cards","code":"C1","products":[{"sku":"s1","title":"100 coins","price":"30"},
                                               {"sku":"s2","title":"test pack","price":5}]},
      {"title":"Hidden","code":"C2","products":[{"sku":"s3","title":"a test"}]},
      {"title":"Empty","code":"C3","products":[]}]})");
  const CMyCardBillData* bill = CMyCardBillData::instance();
  // The word removes single products, and a group left without products goes too. Cards keeps s1
  // and loses s2, Hidden loses its only product, and Empty had none.
  ASSERT_EQ(bill->groupTitles, std::vector<std::string>{"Cards"});
  EXPECT_EQ(bill->groupCodes, std::vector<std::string>{"C1"});
  // Titles, codes and products are parallel lists, so index 0 means the same group in all three.
  ASSERT_EQ(bill->groupProducts.at(0).size(), 1u);
  EXPECT_EQ(bill->groupProducts[0][0].sku, "s1");
  EXPECT_EQ(bill->groupProducts[0][0].price, "30");
}

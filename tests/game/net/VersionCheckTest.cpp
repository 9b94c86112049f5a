// The version-check reply: its configuration fills the generation parameters or is refused as
// a whole, the server address moves the base address only when it is one, advertisements are
// kept whatever the status.
#include "Game/CGameDataManager.h"
#include "net/AccountRecords.h"
#include "tests/game/net/ReplyTestSupport.h"

using reply_test::ReplyTest;

namespace {

// Gives a configuration the check accepts in full, so that a refused reply in the tests below is
// down to the one value a test changes.
std::string config(const std::string& change = "") {
  std::string text =
      R"("row_unit":12,"primary_col_uint":6,"middle_col_uint":7,"advanced_col_uint":7,)"
      R"("reward_col_uint":7,"one2one_col_uint":5,"primary_mine_min":8,"primary_mine_factor":2,)"
      R"("middle_mine_min":10,"middle_mine_factor":3,"advanced_mine_min":12,)"
      R"("advanced_mine_factor":4,"reward_mine_min":10,"reward_mine_factor":3,)"
      R"("one2one_mine_min":9,"one2one_mine_factor":3,"prop_factor1":3,"prop_factor2":5,)"
      R"("prop_factor3":1.5,"prop_factor4":0.5,"prop_factor5":2.0,"prop_factor6":10,)"
      R"("prop_factor7":0.25,"strengthen_rate_03":40,"max_time":4,"max_font":2,)"
      R"("share_msg":"dig","share_url":"https://share")";
  return "{" + text + change + "}";
}

// The address is pasted in as raw JSON, so the caller supplies the quotes. That lets a test send a
// number or null in its place as well as a string.
std::string reply(const std::string& configText,
                  const std::string& address = "\"game.example:9443/api\"") {
  return R"({"status":0,"c_version":"v1.06.001","must_up":0,"serv_addr":)" + address +
         R"(,"config":)" + configText +
         R"(,"ad_info":[{"ad_id":3,"show":1,"ad_type":"1,4,7","p":20}]})";
}

// The reference leads to the live parameters, so a value to compare with later must be copied
// before the next reply is received.
DataGameParamer& parameters() { return *CGameDataManager::getInst()->getDataGameParamer(); }

}  // namespace

TEST_F(ReplyTest, VersionCheckFillsParametersMovesTheServerAndResetsStars) {
  reply_test::EventLog log;
  log.listen({1});
  // Three stars are set beforehand so that the reset shows: afterwards mission 0 is open with 0
  // stars and the others are back at -1.
  CGameDataManager::getInst()->getDataMissionLockInfo()->setMissionValue(4, 3);
  receive(1019, reply(config()));
  EXPECT_EQ(log.events, std::vector<int>{1});
  EXPECT_EQ(CVersionData::instance()->status, 0);
  EXPECT_EQ(parameters().getRowUnit(), 12);
  EXPECT_EQ(parameters().getIntValue(0), 6);
  // prop_factor7 arrives under this index, and strengthen_rate_03 goes to the third of the rates,
  // hence the + 2 below.
  EXPECT_FLOAT_EQ(parameters().getFloatValue(DataGameParamer::kToolDivisor), 0.25f);
  EXPECT_EQ(parameters().getIntValue(DataGameParamer::kStrengthenRates + 2), 40);
  EXPECT_EQ(parameters().getShareMsg(), "dig");
  EXPECT_EQ(parameters().getMaxTime(), 4);
  EXPECT_EQ(net()->getIpAddr(), "https://game.example:9443/api");
  const DataMissionLockInfo* missions = CGameDataManager::getInst()->getDataMissionLockInfo();
  EXPECT_EQ(missions->getMissionValue(0), 0);
  EXPECT_EQ(missions->getMissionValue(4), -1);
  EXPECT_EQ(missions->getMissionValue(30), -1);
  ASSERT_EQ(CAdConfInfoData::instance()->list.size(), 1u);
  // The types come as one string, "1,4,7", and are split into numbers.
  EXPECT_EQ(CAdConfInfoData::instance()->list[0].adTypes, (std::vector<int>{1, 4, 7}));
  EXPECT_EQ(CAdConfInfoData::instance()->list[0].p, 20);

  // Later requests go to the new address.
  sent.clear();
  net()->requestMedalRankList();
  EXPECT_EQ(sent.at(0).url, "https://game.example:9443/api/rank/get_medal_rank");
}

TEST_F(ReplyTest, ConfigurationThatCannotBuildABoardIsRefusedWhole) {
  const std::string base = net()->getIpAddr();
  // Each entry repeats a member of the good configuration with a value that is zero, negative or,
  // in the last one, a string where a number is needed. One such value is enough to refuse all of
  // them.
  const std::vector<std::string> bad = {R"(,"one2one_col_uint":0)",    R"(,"reward_col_uint":-3)",
                                        R"(,"primary_mine_factor":0)", R"(,"prop_factor2":0)",
                                        R"(,"prop_factor3":0)",        R"(,"prop_factor6":0)",
                                        R"(,"prop_factor7":0.0)",      R"(,"prop_factor7":"2")"};
  for (const std::string& change : bad) {
    SCOPED_TRACE(change);
    // Stars are set in each round because an accepted configuration would reset them to -1;
    // finding 3 at the end shows that no part of it was applied.
    CGameDataManager::getInst()->getDataMissionLockInfo()->setMissionValue(4, 3);
    const std::string before = parameters().getShareMsg();
    const int widthBefore = parameters().getIntValue(0);
    reply_test::EventLog log;
    log.listen({1});
    // A member given twice: cJSON reads the first, so the bad value goes in front.
    std::string text = config();
    // Each change starts with a comma, which substr drops, and a comma is added behind it. At
    // position 1, just after the opening brace, ,"prop_factor2":0 becomes
    // {"prop_factor2":0,"row_unit":12 and so on.
    text.insert(1, change.substr(1) + ",");
    receive(1019, reply(text));
    EXPECT_EQ(log.events, std::vector<int>{1}) << "the start-up scene still hears of it";
    EXPECT_NE(CVersionData::instance()->status, 0) << "handled as a failed version check";
    EXPECT_EQ(parameters().getIntValue(0), widthBefore);
    EXPECT_EQ(parameters().getShareMsg(), before);
    // The reply also carried a well-formed server address, which is not taken either.
    EXPECT_EQ(net()->getIpAddr(), base);
    EXPECT_EQ(CGameDataManager::getInst()->getDataMissionLockInfo()->getMissionValue(4), 3);
  }
}

TEST_F(ReplyTest, ServerAddressIsTakenOnlyWhenItIsOne) {
  const std::string base = net()->getIpAddr();
  // Empty, not a string, holding an @, a port above 65535, a space, or a path with dots and a
  // backslash: each is ignored by itself. The configuration is good, so the check still succeeds
  // with status 0.
  for (const char* address :
       {"\"\"", "5", "null", "\"evil.example@x\"", "\"host:99999\"", "\"a b\"", "\"x/../\\\\y\""}) {
    SCOPED_TRACE(address);
    receive(1019, reply(config(), address));
    EXPECT_EQ(CVersionData::instance()->status, 0);
    EXPECT_EQ(net()->getIpAddr(), base);
  }
}

TEST_F(ReplyTest, FailedVersionCheckKeepsEverythingButTheAdvertisements) {
  const std::string base = net()->getIpAddr();
  // A failed check and its retry: the advertisements are kept once, not twice.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The address looks usable here, so it is the status of 3 alone that keeps it from being
    // taken.
    receive(1019, R"({"status":3,"serv_addr":"other:1/api","ad_info":[{"ad_id":8}]})");
  }
  EXPECT_EQ(CVersionData::instance()->status, 3);
  EXPECT_TRUE(CVersionData::instance()->serverAddress.empty());
  EXPECT_EQ(net()->getIpAddr(), base);
  // The list is replaced and not added to, so two identical replies leave one entry.
  ASSERT_EQ(CAdConfInfoData::instance()->list.size(), 1u);
  EXPECT_EQ(CAdConfInfoData::instance()->list[0].adId, 8);
  // A reply without the member leaves the list as it is.
  receive(1019, R"({"status":3})");
  EXPECT_EQ(CAdConfInfoData::instance()->list.size(), 1u);
}

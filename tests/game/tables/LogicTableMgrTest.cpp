// Table manager: conversion of each table, the reward-table key-0 rule, the prestige band walk,
// the lookups' default rows, unreadable files, and the shipped content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/DataStrengthen.h"
#include "engine/io/FileUtils.h"
#include "net/EventCenter.h"
#include "tables/LogicTableMgr.h"
#include "tests/support/GameFiles.h"
#include "tests/support/LogCapture.h"

namespace {

// What the strengthen record announced on the event bus: the ids of the items it counted.
std::vector<int> counted;
// The bus hands over an untyped pointer, which this event uses for an int. The value is copied at
// once, so the list does not depend on the sender's variable living on.
void noteCounted(void* data) { counted.push_back(*static_cast<int*>(data)); }

// Fixture for tests that write their own table files. Each one starts from fresh content, writes
// the files it needs and then calls a load method, in that order, because the lookups answer from
// the loaded rows and not from the files. The manager comes from getInstance and is not rebuilt
// per test, so a test must load whatever it wants to read.
class TableFiles : public ::testing::Test {
 protected:
  // The manager's file constants are bare names below Config, so the folder is added here.
  void write(const std::string& name, const std::string& text) {
    files.writeContent("Config/" + name, text);
  }
  // Counts log entries that mention a file, which is how the tests see that a load failure was
  // reported once and not repeated.
  int linesNaming(const std::string& name) const { return log.count(name); }

  testing_support::GameFiles files{testing_support::GameFiles::Content::Fresh};
  testing_support::LogCapture log;
  LogicTableMgr& tables = *LogicTableMgr::getInstance();
};

}  // namespace

TEST_F(TableFiles, RewardRowWithKeyZeroIsDroppedAndNextRowWalksForward) {
  write(LogicTableMgr::kLineRewardFile,
        "<t><r><lines>0</lines><coin>1</coin><prestige>1</prestige></r>"
        "<r><lines>5</lines><coin>10</coin><prestige>2</prestige></r>"
        "<r><lines>10</lines><coin>20</coin></r>"
        "<r><lines>20</lines><coin>40</coin><prestige>8</prestige><extra>9</extra></r></t>");
  tables.loadLineRewardTable();
  // Four rows were written and the one with key 0 is gone. The size is asserted because the walk
  // below makes no sense with another row set.
  ASSERT_EQ(tables.getLineRewardTable().size(), 3u);
  EXPECT_EQ(tables.getNextLineRewardRow(0).lines, 5);
  // The walk looks for a key strictly greater than the one given: 0 gives 5, 5 gives 10, and 20
  // finds nothing and yields a default row of zeros.
  EXPECT_EQ(tables.getNextLineRewardRow(5).lines, 10);
  EXPECT_EQ(tables.getNextLineRewardRow(20).lines, 0);
  EXPECT_EQ(tables.getNextLineRewardRow(20).coin, 0);
  EXPECT_EQ(tables.getLineRewardRow(20).coin, 40);
  EXPECT_EQ(tables.getLineRewardRow(0).coin, 0);
  EXPECT_EQ(tables.getLineRewardRow(10).prestige, 0);  // no prestige cell in that row
  // The plain lookup is exact. 7 lies between the keys 5 and 10 and still gets the default row,
  // not a neighbour.
  EXPECT_EQ(tables.getLineRewardRow(7).lines, 0);
  // 4000000000 does not fit a signed 32-bit int. Wrapped to -294967296 it would lie below all keys
  // and return the row for 5, so the comparison has to treat it as a large number.
  EXPECT_EQ(tables.getNextLineRewardRow(4000000000u).lines, 0);
}

// No row here has a prestige column, so its index falls back to 0 and the count is read instead: 3
// for the first row, 6 for the second. This differs from a column that exists but is blank in one
// row, which converts to 0.
TEST_F(TableFiles, MissingColumnReadsTheFirstColumn) {
  write(LogicTableMgr::kBigWinnerRewardFile,
        "<t><r><count>3</count><coin>30</coin></r><r><count>6</count><coin>60</coin></r></t>");
  tables.loadBigWinnerRewardTable();
  EXPECT_EQ(tables.getBigWinnerRewardRow(3).prestige, 3);
  EXPECT_EQ(tables.getBigWinnerRewardRow(6).prestige, 6);
}

// Each file holds one row with key 2 and a coin value of its own, 7 to 12, so a lookup that went
// to the wrong table would show up as a wrong coin. The next-row lookups start from 1 and must
// arrive at 2.
TEST_F(TableFiles, EveryRewardTableReadsItsKeyColumn) {
  write(LogicTableMgr::kDailyLoginRewardFile,
        "<t><r><days>2</days><coin>7</coin><prestige>1</prestige></r></t>");
  write(LogicTableMgr::kCorpseFlowerRewardFile,
        "<t><r><num>2</num><coin>8</coin><prestige>1</prestige></r></t>");
  write(LogicTableMgr::kScoreRewardFile,
        "<t><r><scores>2</scores><coin>9</coin><prestige>1</prestige></r></t>");
  write(LogicTableMgr::kStrengthenRewardFile,
        "<t><r><count>2</count><coin>10</coin><prestige>1</prestige></r></t>");
  write(LogicTableMgr::kDailyShareRewardFile,
        "<t><r><count>2</count><coin>11</coin><prestige>1</prestige><life>3</life></r></t>");
  write(LogicTableMgr::kPraiseRewardFile,
        "<t><r><count>2</count><coin>12</coin><prestige>1</prestige></r></t>");
  tables.load();
  EXPECT_EQ(tables.getDailyLoginRewardRow(2).coin, 7);
  EXPECT_EQ(tables.getCorpseFlowerRewardRow(2).coin, 8);
  EXPECT_EQ(tables.getScoreRewardRow(2).coin, 9);
  EXPECT_EQ(tables.getStrengthenRewardRow(2).coin, 10);
  EXPECT_EQ(tables.getDailyShareRewardRow(2).coin, 11);
  EXPECT_EQ(tables.getDailyShareRewardRow(2).life, 3);
  EXPECT_EQ(tables.getNextDailyShareRewardRow(1).life, 3);
  EXPECT_EQ(tables.getPraiseRewardRow(2).coin, 12);
  EXPECT_EQ(tables.getNextPraiseRewardRow(1).count, 2);
  EXPECT_EQ(tables.getNextDailyLoginRewardRow(1).days, 2);
  EXPECT_EQ(tables.getNextCorpseFlowerRewardRow(1).num, 2);
  EXPECT_EQ(tables.getNextScoreRewardRow(1).scores, 2);
  EXPECT_EQ(tables.getNextStrengthenRewardRow(1).count, 2);
  // No big winner file was written, so that table is empty after the load and the walk ends in the
  // default row.
  EXPECT_EQ(tables.getNextBigWinnerRewardRow(1).count, 0);
}

TEST_F(TableFiles, PrestigeBandsWalkTheThresholds) {
  write(LogicTableMgr::kPrestigeFile,
        "<t><r><level>1</level><name>草籽</name><prestige>0</prestige><daily_cut>0</daily_cut></r>"
        "<r><level>2</level><name>嫩芽</name><prestige>100</prestige><daily_cut>5</daily_cut></r>"
        "<r><level>3</level><name>青苗</name><prestige>500</prestige><daily_cut>9</daily_cut></r>"
        "</t>");
  tables.loadPrestigeTable();
  const struct {
    int points;
    int band;
  } cases[] = {{0, 1}, {99, 1}, {100, 2}, {499, 2}, {500, 3}, {100000, 3}, {-1, -1}};
  // The band is the last row whose threshold does not exceed the points: 99 stays in band 1, 100
  // enters band 2, and 100000 stays in band 3 since no row follows. -1 lies below the first
  // threshold and gets the default row with level -1.
  for (const auto& c : cases) EXPECT_EQ(tables.getPrestigeRow(c.points).level, c.band) << c.points;
  EXPECT_EQ(tables.getPrestigeRow(150).name, "嫩芽");
  EXPECT_EQ(tables.getPrestigeRow(-1).name, "");
  EXPECT_EQ(tables.getPrestigeRow(600).daily_cut, 9);
  // 499 points are in band 2, so the next row is band 3.
  EXPECT_EQ(tables.getNextPrestigeRow(499).level, 3);
  EXPECT_EQ(tables.getNextPrestigeRow(500).level, 3);  // past the last band: the last row
  // Points below the first threshold have no band, and the next one is then the first row.
  EXPECT_EQ(tables.getNextPrestigeRow(-5).level, 1);
}

// Four ways for a table to fail: an empty file, XML cut off before its closing tags, text that is
// not XML, and a file that does not exist. Each must leave exactly one log entry naming the file,
// an empty table and lookups that still return usable default rows.
TEST_F(TableFiles, MissingEmptyOrBrokenFilesLeaveEmptyTablesAndDefaultRows) {
  write(LogicTableMgr::kAdditionFile, "");
  write(LogicTableMgr::kStrengthenFile, "<t><r><type>1</type>");
  write(LogicTableMgr::kPrestigeFile, "plain words");
  tables.load();
  EXPECT_EQ(linesNaming(LogicTableMgr::kAdditionFile), 1);
  EXPECT_EQ(linesNaming(LogicTableMgr::kStrengthenFile), 1);
  EXPECT_EQ(linesNaming(LogicTableMgr::kPrestigeFile), 1);
  EXPECT_EQ(linesNaming(LogicTableMgr::kAdInfoFile), 1);  // not there at all
  // Checks types 1 to 7. The type of -1 marks a default row, which a value of 0 alone could not,
  // since a real row may hold 0.
  for (int type = 1; type <= 7; ++type) {
    EXPECT_EQ(tables.getAdditionRow(type).value, 0.0f);
    EXPECT_EQ(tables.getAdditionRow(type).type, -1);
  }
  const StrengthenRow strengthen = tables.getStrengthenRow(3);
  EXPECT_EQ(strengthen.type, -1);
  EXPECT_EQ(strengthen.addition_type, -1);
  EXPECT_EQ(strengthen.value, 0.0f);
  EXPECT_TRUE(tables.getStrengthenRowVec(2).empty());
  EXPECT_TRUE(tables.getStrengthenTable().empty());
  EXPECT_EQ(tables.getPrestigeRow(10).level, -1);
  EXPECT_EQ(tables.getNextPrestigeRow(10).level, -1);
  EXPECT_EQ(tables.getHeadImgStrenthRow(1).id, -1);
  EXPECT_EQ(tables.getHeadImgStrenthRow(1).SettleAccountsAdd, 0.0);
  EXPECT_EQ(tables.getHeadProrAdditionRow(1).id, -1);
  EXPECT_TRUE(tables.getHeadProrAdditionRow(1).props.empty());
  EXPECT_EQ(tables.getHeadEffectTRow(1).id, -1);
  EXPECT_EQ(tables.getHeadEffectStrenthEvery(1).id, -1);
  // This default row has id 0, unlike the head tables above with -1, so callers cannot use one
  // common test for "not found".
  EXPECT_EQ(tables.getAdInfoRow(1).id, 0);
  EXPECT_TRUE(tables.getAdInfoRow(1).type.empty());
  EXPECT_EQ(tables.getDailyLoginRewardRow(1).coin, 0);

  DataStrengthen strengthenRecord;
  // With no addition rows there is no base value, and with no items equipped nothing is added, so
  // the sum is 0.
  EXPECT_EQ(strengthenRecord.getValue(eAT_StartSeconds), 0.0f);
}

TEST_F(TableFiles, HeadTablesConvertNumbersListsAndTexts) {
  write(LogicTableMgr::kHeadImgFile,
        "<t><r><id>3</id><TimeAdd>5</TimeAdd><starScoreAdd>7</starScoreAdd>"
        "<MineToswammScoreAdd>4</MineToswammScoreAdd><RemoveRows>30</RemoveRows>"
        "<RemoveRowsAdd>200</RemoveRowsAdd><RemoveAddPowerRows>60</RemoveAddPowerRows>"
        "<SettleAccountsAdd>2.5</SettleAccountsAdd><level>x</level></r></t>");
  std::string props = "<t><r><id>3</id>";
  // Builds the cells eNPT_Prop01 to eNPT_Prop12 with the values 10 to 120. The two-digit padding
  // is part of the column name and has to match what the loader looks up.
  for (int i = 1; i <= 12; ++i) {
    char cell[64];
    std::snprintf(cell, sizeof cell, "<eNPT_Prop%02d>%d</eNPT_Prop%02d>", i, i * 10, i);
    if (i != 4) props += cell;  // prop 4 missing: it reads the id column
  }
  write(LogicTableMgr::kHeadImgPropFile, props + "</r></t>");
  write(LogicTableMgr::kHeadEffectFile, "<t><r><id>13</id><dec>结算得分加成</dec></r></t>");
  write(LogicTableMgr::kHeadEffectEveryFile,
        "<t><r><id>3</id><have>13,14</have></r><r><id>4</id><have>1,,2,</have></r>"
        "<r><id>5</id><have></have></r></t>");
  write(LogicTableMgr::kAdInfoFile,
        "<t><r><id>2</id><probability>50</probability><type>2,3</type>"
        "<firstProbability>20</firstProbability></r></t>");
  tables.load();
  const HeadImgStrenth head = tables.getHeadImgStrenthRow(3);
  EXPECT_EQ(head.TimeAdd, 5);
  EXPECT_EQ(head.starScoreAdd, 7);
  EXPECT_EQ(head.FastRemoveRowAdd, 3);  // a missing column reads the id column
  EXPECT_EQ(head.MineToswammScoreAdd, 4);
  EXPECT_EQ(head.RemoveRows, 30);
  EXPECT_EQ(head.RemoveRowsAdd, 200);
  EXPECT_EQ(head.RemoveAddPowerRows, 60);
  EXPECT_DOUBLE_EQ(head.SettleAccountsAdd, 2.5);
  // The level cell holds "x", which has no digits to convert and becomes 0.
  EXPECT_EQ(head.level, 0);
  const HeadImgPropStrenth prop = tables.getHeadProrAdditionRow(3);
  ASSERT_EQ(prop.props.size(), 12u);
  EXPECT_EQ(prop.props[0], 10);
  // Index 3 is prop 4, whose column was left out, so the row's id of 3 appears in its place. The
  // list keeps its length of 12 and later props keep their positions.
  EXPECT_EQ(prop.props[3], 3);
  EXPECT_EQ(prop.props[11], 120);
  EXPECT_EQ(tables.getHeadEffectTRow(13).dec, "结算得分加成");
  EXPECT_EQ(tables.getHeadEffectStrenthEvery(3).have, (std::vector<int>{13, 14}));
  // From "1,,2," the empty piece between two commas becomes 0, while the trailing comma adds no
  // element.
  EXPECT_EQ(tables.getHeadEffectStrenthEvery(4).have, (std::vector<int>{1, 0, 2}));
  // An empty cell gives an empty list and not a list holding a single 0.
  EXPECT_TRUE(tables.getHeadEffectStrenthEvery(5).have.empty());
  const AdInfoRow ad = tables.getAdInfoRow(2);
  EXPECT_EQ(ad.probability, 50);
  EXPECT_EQ(ad.type, (std::vector<int>{2, 3}));
  EXPECT_EQ(ad.firstProbability, 20);
}

TEST_F(TableFiles, StrengthenValueAddsEquippedItemsAndAnnouncesThem) {
  write(LogicTableMgr::kAdditionFile,
        "<t><r><type>7</type><value>1.0</value></r><r><type>2</type><value>90</value></r></t>");
  write(
      LogicTableMgr::kStrengthenFile,
      "<t><r><type>13</type><addition_type>7</addition_type><value>0.05</value><level>1</level></r>"
      "<r><type>14</type><addition_type>7</addition_type><value>0.1</value><level>2</level></r>"
      "<r><type>3</type><addition_type>2</addition_type><value>10</value><level>1</level></r>"
      "</t>");
  tables.load();
  // The vector lookup goes by addition type, so it finds items 13 and 14 under 7. The single-row
  // lookup below goes by the item's own type.
  EXPECT_EQ(tables.getStrengthenRowVec(7).size(), 2u);
  EXPECT_EQ(tables.getStrengthenRow(14).level, 2);

  // The record addresses no screen: the match heads-up display listens for the event.
  EventCenter::subscribe(kEventItemCounted, noteCounted);
  DataStrengthen strengthen;
  // Nothing is equipped yet, so the value is the base from the addition table. This call must not
  // announce anything either, or the list checked below would be longer.
  EXPECT_FLOAT_EQ(strengthen.getValue(eAT_SettlementMultiplier), 1.0f);
  // The first argument is the slot. Item 14 goes into slots 0 and 2, which shows that the same
  // item may be equipped twice and counts both times.
  strengthen.strengthen(0, static_cast<eStrengthenType>(14));
  strengthen.strengthen(2, static_cast<eStrengthenType>(14));
  strengthen.strengthen(1, static_cast<eStrengthenType>(3));
  EXPECT_TRUE(strengthen.changed);
  // Base 1.0 plus 0.1 from each of the two slots holding item 14 gives 1.2. Item 3 has another
  // addition type and stays out of the sum.
  EXPECT_FLOAT_EQ(strengthen.getValue(eAT_SettlementMultiplier), 1.2f);
  EXPECT_EQ(counted, (std::vector<int>{14, 14}));
  // Base 90 plus 10 from item 3 gives 100.
  EXPECT_FLOAT_EQ(strengthen.getValue(eAT_StartSeconds), 100.0f);
  // The test file has no addition row for this type and no item feeds it, so the default base of 0
  // comes back.
  EXPECT_FLOAT_EQ(strengthen.getValue(eAT_MineRowScore), 0.0f);

  // The list is emptied so that the check below sees announcements of the next call alone.
  counted.clear();
  strengthen.changed = false;  // a recovered record that was not rolled again
  // The sum does not depend on the changed flag; item 3 still adds its 10. The flag decides
  // whether items are announced.
  EXPECT_FLOAT_EQ(strengthen.getValue(eAT_StartSeconds), 100.0f);
  EXPECT_TRUE(counted.empty());

  strengthen.reset();
  EXPECT_EQ(strengthen.getStrengthenId(0), eST_Empty);
  EXPECT_FALSE(strengthen.changed);
  // With the slots emptied the value falls back to the base of 90.
  EXPECT_FLOAT_EQ(strengthen.getValue(eAT_StartSeconds), 90.0f);
  // The subscription is not tied to the test's lifetime. Without this, later lookups in the same
  // process would still append to the list.
  EventCenter::unsubscribe(kEventItemCounted, noteCounted);
}

TEST(ShippedTables, EveryTableHasRowsAndCoversItsKeys) {
  // Unlike the fixture, this uses the default content, so the checks below run against the shipped
  // tables.
  testing_support::GameFiles files;
  LogicTableMgr& tables = *LogicTableMgr::getInstance();
  tables.load();
  EXPECT_FALSE(tables.getDailyLoginRewardTable().empty());
  EXPECT_FALSE(tables.getBigWinnerRewardTable().empty());
  EXPECT_FALSE(tables.getCorpseFlowerRewardTable().empty());
  EXPECT_FALSE(tables.getLineRewardTable().empty());
  EXPECT_FALSE(tables.getScoreRewardTable().empty());
  EXPECT_FALSE(tables.getStrengthenRewardTable().empty());
  EXPECT_FALSE(tables.getDailyShareRewardTable().empty());
  EXPECT_FALSE(tables.getPraiseRewardTable().empty());
  EXPECT_FALSE(tables.getHeadImgTable().empty());
  EXPECT_FALSE(tables.getHeadImgPropTable().empty());
  EXPECT_FALSE(tables.getHeadEffectTable().empty());
  EXPECT_FALSE(tables.getHeadEffectEveryTable().empty());
  EXPECT_FALSE(tables.getAdInfoTable().empty());
  // A missing type would return the default row with type -1, so comparing the type with the key
  // proves that the row exists.
  for (int type = 1; type <= 7; ++type) EXPECT_EQ(tables.getAdditionRow(type).type, type);
  // The item shares are added to this base, so 1.0 means an unchanged settlement when nothing is
  // equipped.
  EXPECT_FLOAT_EQ(tables.getAdditionRow(eAT_SettlementMultiplier).value, 1.0f);
  for (int id = 1; id <= 14; ++id) {
    const StrengthenRow row = tables.getStrengthenRow(id);
    EXPECT_EQ(row.type, id);
    // An addition type outside 1 to 7 would have no base row among those checked above.
    EXPECT_GE(row.addition_type, 1);
    EXPECT_LE(row.addition_type, 7);
    EXPECT_GT(row.value, 0.0f);
  }
  const std::vector<PrestigeRow>& bands = tables.getPrestigeTable();
  // Asserted and not just expected, because front() on an empty vector is undefined.
  ASSERT_FALSE(bands.empty());
  // The first threshold has to be 0, or a player without points would fall below all bands and get
  // the default row.
  EXPECT_EQ(bands.front().prestige, 0);
  // Thresholds must rise strictly. With two equal ones the earlier band could never be the last
  // match and would be unreachable.
  for (size_t i = 1; i < bands.size(); ++i) EXPECT_GT(bands[i].prestige, bands[i - 1].prestige);
  for (const PrestigeRow& band : bands) EXPECT_FALSE(band.name.empty());
  for (const HeadImgPropStrenth& row : tables.getHeadImgPropTable()) {
    // Missing prop columns do not shorten this list, so a different size means the conversion
    // itself has changed.
    EXPECT_EQ(row.props.size(), 12u);
  }
  for (const HeadEffectStrenth& row : tables.getHeadEffectTable()) EXPECT_FALSE(row.dec.empty());
}

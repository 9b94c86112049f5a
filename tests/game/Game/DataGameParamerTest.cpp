// Game parameters: the per-block formulas with their worked examples, the bags' proportions, the
// carried and free tool lists, and configuration values that would break the generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "Game/CProbability.h"
#include "Game/DataGameParamer.h"

namespace {

// Only values that were drawn become keys, so the size of the result is the number of different
// values, and its first and last keys are the smallest and largest drawn.
std::map<int, int> drawMany(int times, const std::function<int()>& draw) {
  std::map<int, int> counts;
  for (int i = 0; i < times; ++i) ++counts[draw()];
  return counts;
}

}  // namespace

// These are the values in force before any configuration is read; the formula tests below start
// from them.
TEST(GameParamer, DefaultsFillTheTable) {
  const DataGameParamer paramer;
  EXPECT_EQ(paramer.getRowUnit(), 14);
  EXPECT_EQ(paramer.getBoardWidth(), 7);
  EXPECT_EQ(paramer.getIntValue(DataGameParamer::kMineBase), 14);
  EXPECT_EQ(paramer.getIntValue(DataGameParamer::kMineCycle), 6);
  EXPECT_FLOAT_EQ(paramer.getFloatValue(DataGameParamer::kFloorDivisor), 2.5f);
  EXPECT_FLOAT_EQ(paramer.getFloatValue(DataGameParamer::kToolBase), 6.0f);
  EXPECT_FLOAT_EQ(paramer.getFloatValue(DataGameParamer::kToolDivisor), 0.0f);
  // The rate tables for strengthen items, props, free tools and items lie one after the other up
  // to kMaxTime, so one loop covers them all.
  for (int i = DataGameParamer::kStrengthenRates; i < DataGameParamer::kMaxTime; ++i) {
    EXPECT_EQ(paramer.getIntValue(i), 10) << i;
  }
  EXPECT_EQ(paramer.getMaxTime(), 3);
  EXPECT_EQ(paramer.getMaxFont(), 1);
  EXPECT_TRUE(paramer.getShareMsg().empty());
  EXPECT_EQ(paramer.getIntValue(0), 0);
}

TEST(GameParamer, ConfigKeysCoverEveryConfiguredWord) {
  const auto& keys = DataGameParamer::configKeys();
  EXPECT_EQ(keys.size(), 68u);  // 71 words less the three current-board words 16, 17, 18
  const struct {
    const char* key;
    int index;
    DataGameParamer::ValueKind kind;
  } cases[] = {
      {"primary_col_uint", 0, DataGameParamer::eInteger},
      {"one2one_mine_factor", 14, DataGameParamer::eInteger},
      {"row_unit", 15, DataGameParamer::eInteger},
      {"prop_factor1", 19, DataGameParamer::eInteger},
      {"prop_factor3", 21, DataGameParamer::eFloat},
      {"prop_factor6", 24, DataGameParamer::eInteger},
      {"prop_factor7", 25, DataGameParamer::eFloat},
      {"strengthen_rate_14", 39, DataGameParamer::eInteger},
      {"prop_rate_01", 40, DataGameParamer::eInteger},
      {"free_rate_10", 61, DataGameParamer::eInteger},
      {"item_rate_04", 65, DataGameParamer::eInteger},
      {"max_font", 67, DataGameParamer::eInteger},
      {"image_upload_path", 70, DataGameParamer::eText},
  };
  // Each key must lead to its own word and kind. The samples sit mostly at the ends of the
  // numbered groups and around the gap at 16 to 18, where a shifted index would show first.
  for (const auto& c : cases) {
    const DataGameParamer::ConfigKey* key = DataGameParamer::findConfigKey(c.key);
    ASSERT_NE(key, nullptr) << c.key;
    EXPECT_EQ(key->index, c.index) << c.key;
    EXPECT_EQ(key->kind, c.kind) << c.key;
  }
  EXPECT_EQ(DataGameParamer::findConfigKey("no_such_key"), nullptr);
}

// The count is the base plus the block number modulo the cycle: with 14 and 6, block 5 gets 14 + 5
// = 19 and block 6 starts again at 14.
TEST(GameParamer, MineCountCyclesFromTheBase) {
  DataGameParamer paramer;
  const int expected[] = {14, 15, 16, 17, 18, 19, 14, 15};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(paramer.getMineCount(k), expected[k]) << k;
}

TEST(GameParamer, CountsNearTheIntLimitsStayInRange) {
  DataGameParamer paramer;
  // With the largest int as base, block 5 would add 5 and overflow; the count has to stop at the
  // limit.
  paramer.setIntValue(DataGameParamer::kMineBase, 2147483647);
  EXPECT_EQ(paramer.getMineCount(5), 2147483647);
  // The smallest int is written as a difference because 2147483648 does not fit an int literal.
  // Subtracting from it must not wrap round to a huge count, so the result is 0.
  paramer.setIntValue(DataGameParamer::kFloorBase, -2147483647 - 1);
  EXPECT_EQ(paramer.getPropCount(5, 0), 0);
}

TEST(GameParamer, FloorObstaclesFollowTheDefaultFormula) {
  DataGameParamer paramer;
  // The base 4 loses the whole part of (k modulo 6) / 2.5. Block 2 gives 0.8 and loses nothing,
  // block 3 gives 1.2 and loses 1, block 5 gives 2.0 and loses 2, and block 6 is back at 4.
  const int expected[] = {4, 4, 4, 3, 3, 2, 4};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(paramer.getPropCount(k, 0), expected[k]) << k;
}

// Here the sum is cut and not the quotient. With the divisor at 2 the counts fit 6, plus 2 for
// each carried tool, plus (k modulo 2) / 2: one tool in block 1 gives 6 + 2 + 0.5 = 8.5, hence 8.
TEST(GameParamer, ToolPropsGrowWithCarriedToolsAndTruncateTheSum) {
  DataGameParamer paramer;
  paramer.setFloatValue(DataGameParamer::kToolDivisor, 2.0f);
  paramer.setCarryPropVec({4}, 1);
  EXPECT_EQ(paramer.getPropCount(0, 1), 8);
  EXPECT_EQ(paramer.getPropCount(1, 1), 8);  // 8.5 truncated
  EXPECT_EQ(paramer.getPropCount(2, 1), 8);
  paramer.setCarryPropVec({4, 5, 6}, 3);
  // Three carried tools in block 1 make 6 + 6 + 0.5 = 12.5, cut to 12.
  EXPECT_EQ(paramer.getPropCount(1, 7), 12);  // any kind but 0 counts tools
}

TEST(GameParamer, ZeroDivisorsAndCyclesKeepTheBaseCounts) {
  DataGameParamer paramer;  // prop_factor7 is 0 until the configuration arrives
  EXPECT_EQ(paramer.getPropCount(1, 1), 6);
  // A cycle of 0 would be a division by zero in the modulo, and a divisor of 0 one in the
  // quotient. In both cases the varying part is dropped and the bases 14, 4 and 6 remain.
  paramer.setIntValue(DataGameParamer::kMineCycle, 0);
  paramer.setIntValue(DataGameParamer::kFloorCycle, 0);
  paramer.setFloatValue(DataGameParamer::kFloorDivisor, 0);
  paramer.setIntValue(DataGameParamer::kToolCycle, 0);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(paramer.getMineCount(k), 14);
    EXPECT_EQ(paramer.getPropCount(k, 0), 4);
    EXPECT_EQ(paramer.getPropCount(k, 1), 6);
  }
  // A cycle outgrowing its base never asks for a negative number of obstacles.
  paramer.setIntValue(DataGameParamer::kFloorCycle, 10);
  paramer.setFloatValue(DataGameParamer::kFloorDivisor, 1.0f);
  // Block 9 would give 4 - 9 = -5, which is raised to 0.
  EXPECT_EQ(paramer.getPropCount(9, 0), 0);
}

TEST(GameParamer, MatchTypesCopyTheirWidthAndMineNumbers) {
  DataGameParamer paramer;
  // Every word gets a value that names its own index, so an expected 105 shows that word 5 was
  // copied.
  for (int i = 0; i <= 14; ++i) paramer.setIntValue(i, 100 + i);
  // The widths are set apart from the pattern, because 100 and 104 are no valid board widths and
  // would be replaced by 7.
  paramer.setIntValue(0, 5);  // primary width
  paramer.setIntValue(4, 6);  // one-against-one width
  const struct {
    int type;
    int width;
    int base;
    int cycle;
  } cases[] = {
      {2, 5, 105, 106}, {0, 6, 113, 114}, {3, 7, 107, 108}, {4, 7, 109, 110}, {1, 7, 111, 112},
  };
  for (const auto& c : cases) {
    // The same object goes through all types in turn, so each call must overwrite the width, base
    // and cycle left by the one before. Type 2 takes words 0, 5 and 6, type 0 takes words 4, 13
    // and 14.
    paramer.parseMatchType(c.type);
    EXPECT_EQ(paramer.getBoardWidth(), c.width) << c.type;
    EXPECT_EQ(paramer.getIntValue(DataGameParamer::kMineBase), c.base) << c.type;
    EXPECT_EQ(paramer.getIntValue(DataGameParamer::kMineCycle), c.cycle) << c.type;
  }
  // Unknown types change nothing: the base is still 111 from type 1, the last one in the table.
  paramer.parseMatchType(5);
  paramer.parseMatchType(-1);
  EXPECT_EQ(paramer.getIntValue(DataGameParamer::kMineBase), 111);
}

TEST(GameParamer, WidthsOutsideOneToSevenBuildASevenWideBoard) {
  for (int width : {0, -3, 8, 1000}) {
    DataGameParamer paramer;  // from a 5-wide primary board to a bad one-against-one width
    paramer.setIntValue(0, 5);
    paramer.parseMatchType(2);
    // The board is 5 wide first, so that a bad width which merely left the old value in place
    // would read 5 and fail the check for 7.
    ASSERT_EQ(paramer.getBoardWidth(), 5);
    paramer.setIntValue(4, width);
    paramer.parseMatchType(0);
    EXPECT_EQ(paramer.getBoardWidth(), 7) << width;
  }
  DataGameParamer paramer;
  // A width of 1 is the lower limit and is taken as it is.
  paramer.setIntValue(4, 1);
  paramer.parseMatchType(0);
  EXPECT_EQ(paramer.getBoardWidth(), 1);
}

TEST(GameParamer, RowUnitBelowOneKeepsFourteenRows) {
  for (int rows : {0, -1, -14}) {
    DataGameParamer paramer;
    paramer.setIntValue(DataGameParamer::kRowUnit, rows);
    EXPECT_EQ(paramer.getRowUnit(), 14) << rows;
  }
  DataGameParamer paramer;
  // There is no upper limit at the default: 20 rows are accepted.
  paramer.setIntValue(DataGameParamer::kRowUnit, 20);
  EXPECT_EQ(paramer.getRowUnit(), 20);
}

TEST(GameParamer, ValuesOfTheWrongKindOrIndexAreHandled) {
  DataGameParamer paramer;
  // Each word keeps its own kind and converts what it is given: an integer 3 in a float word reads
  // 3.0, and 5.7 in an integer word loses its fraction and reads 5.
  paramer.setIntValue(DataGameParamer::kFloorDivisor, 3);
  EXPECT_FLOAT_EQ(paramer.getFloatValue(DataGameParamer::kFloorDivisor), 3.0f);
  paramer.setFloatValue(DataGameParamer::kFloorBase, 5.7f);
  EXPECT_EQ(paramer.getIntValue(DataGameParamer::kFloorBase), 5);
  // Index 200 lies outside the table and word 3 holds no text. Both writes are dropped, and
  // reading them back gives the empty value of the type asked for.
  paramer.setIntValue(200, 1);
  paramer.setStringValue(3, "x");
  EXPECT_EQ(paramer.getIntValue(200), 0);
  EXPECT_EQ(paramer.getStringValue(3), "");
  paramer.setStringValue(DataGameParamer::kShareUrl, "https://example.org/share");
  EXPECT_EQ(paramer.getShareUrl(), "https://example.org/share");
  EXPECT_EQ(paramer.getStringValue(DataGameParamer::kShareUrl), "https://example.org/share");
}

TEST(GameParamer, BagDrawsFollowTheWeights) {
  // A fixed seed makes the draws the same in each run, so the tolerances below cannot fail by
  // chance from one run to the next.
  srand48(1234);
  CProbability bag;
  // The bag holds each index as often as its weight says: 10 + 0 + 30 = 40 entries, so index 0 is
  // drawn in a quarter of the cases, index 2 in three quarters and index 1 not at all.
  bag.initWithVector({10, 0, 30});
  EXPECT_EQ(bag.size(), 40);
  const auto counts = drawMany(40000, [&] { return bag.getSeed(); });
  EXPECT_EQ(counts.count(1), 0u);
  EXPECT_NEAR(counts.at(0) / 40000.0, 0.25, 0.02);
  EXPECT_NEAR(counts.at(2) / 40000.0, 0.75, 0.02);

  CProbability empty;
  // Negative weights count as none. A bag without entries must still answer, and it answers 0.
  empty.initWithVector({0, 0, -4});
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.getSeed(), 0);
}

TEST(GameParamer, CarriedToolsLimitToolPropsToTheirTypes) {
  srand48(99);
  DataGameParamer paramer;
  // The rate names count from 1 and the prop types from 0, so the sixth rate belongs to prop type
  // 5.
  paramer.setIntValue(DataGameParamer::kPropRates + 5, 0);  // prop_rate_06
  paramer.setCarryPropVec({5, 9}, 2);
  EXPECT_EQ(paramer.getCarriedCount(), 2u);
  // Of the carried types 5 and 9 the first weighs nothing, which leaves 9 as the only possible
  // draw.
  for (int i = 0; i < 500; ++i) ASSERT_EQ(paramer.getProp(1), 9);

  // An empty list lifts the restriction: the tool types 2 to 11 are drawn again, ten in number,
  // less type 5 with its rate of 0.
  paramer.setCarryPropVec({}, 0);
  const auto counts = drawMany(5000, [&] { return paramer.getProp(1); });
  EXPECT_EQ(counts.begin()->first, 2);
  EXPECT_EQ(counts.rbegin()->first, 11);
  EXPECT_EQ(counts.size(), 9u);  // every tool type but the one whose rate is 0
  EXPECT_EQ(counts.count(5), 0u);
}

TEST(GameParamer, ABagWithNoWeightFallsBackToTheDefaultRates) {
  srand48(7);
  DataGameParamer paramer;
  paramer.setIntValue(DataGameParamer::kPropRates + 3, 0);  // prop_rate_04, prop type 3
  paramer.setCarryPropVec({3}, 1);                          // one carried tool whose rate is 0
  // The rate of 0 would leave the bag empty, and an empty bag answers 0, which is a floor
  // obstacle. The default rate puts the carried type 3 back in.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(paramer.getProp(1), 3);

  for (int i = DataGameParamer::kItemRates; i < DataGameParamer::kItemRates + 4; ++i) {
    paramer.setIntValue(i, 0);
  }
  for (int i = DataGameParamer::kStrengthenRates; i < DataGameParamer::kPropRates; ++i) {
    paramer.setIntValue(i, 0);
  }
  // The bags are filled again after the rates were changed. With all weights of a group at 0 its
  // defaults apply, so all 4 items and all 14 strengthen types turn up.
  paramer.resetProbability();
  const auto items = drawMany(4000, [&] { return paramer.getItem(); });
  EXPECT_EQ(items.size(), 4u);
  const auto strengthen = drawMany(4000, [&] { return paramer.getStrengthen(); });
  EXPECT_EQ(strengthen.size(), 14u);
}

TEST(GameParamer, FreeToolListDrawsWithTheFreeRatesOfItsTypes) {
  srand48(5);
  DataGameParamer paramer;
  // The free rates start at prop type 2, so the type is the offset plus 2. Rates of 30 and 10
  // share the draws as 0.75 and 0.25.
  paramer.setIntValue(DataGameParamer::kFreeRates + 0, 30);  // free_rate_01: prop type 2
  paramer.setIntValue(DataGameParamer::kFreeRates + 9, 10);  // free_rate_10: prop type 11
  paramer.setFreePropVec({2, 11});
  const auto counts = drawMany(20000, [&] { return paramer.getFree(); });
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_NEAR(counts.at(2) / 20000.0, 0.75, 0.02);
  EXPECT_NEAR(counts.at(11) / 20000.0, 0.25, 0.02);

  // With an empty list all ten tool types come back, whatever the two changed rates are.
  paramer.setFreePropVec({});
  const auto all = drawMany(5000, [&] { return paramer.getFree(); });
  EXPECT_EQ(all.size(), 10u);
  EXPECT_EQ(all.begin()->first, 2);
}

TEST(GameParamer, CarriedTypesOutsideThePropTableWeighNothing) {
  srand48(8);
  DataGameParamer paramer;
  paramer.setCarryPropVec({20, 4, -1}, 3);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(paramer.getProp(1), 4);
  // Type 1 is a floor obstacle and type 12 lies past the last tool, so type 6 is the only one left
  // to draw.
  paramer.setFreePropVec({1, 6, 12});
  for (int i = 0; i < 300; ++i) ASSERT_EQ(paramer.getFree(), 6);
}

TEST(GameParamer, ResetBagsAfterCarryingStillDrawCarriableTypes) {
  srand48(3);
  DataGameParamer paramer;
  paramer.setCarryPropVec({7}, 1);
  paramer.resetProbability();  // the tool bag is over ten types again, the list stays
  for (int i = 0; i < 500; ++i) {
    const int type = paramer.getProp(1);
    ASSERT_GE(type, 2);
    ASSERT_LE(type, 11);
  }
}

// The groups start at different numbers: strengthen items at 1, floor props and items at 0. A draw
// shifted by one would leave its range at one end.
TEST(GameParamer, DrawsStayInTheirRanges) {
  srand48(77);
  DataGameParamer paramer;
  for (int i = 0; i < 2000; ++i) {
    const int strengthen = paramer.getStrengthen();
    ASSERT_GE(strengthen, 1);
    ASSERT_LE(strengthen, 14);
    const int floor = paramer.getProp(0);
    ASSERT_TRUE(floor == 0 || floor == 1);
    const int item = paramer.getItem();
    ASSERT_GE(item, 0);
    ASSERT_LE(item, 3);
  }
}

TEST(GameParamer, ListedTypesThatAreNoToolPropsNeverReachTheBoard) {
  srand48(12);
  DataGameParamer paramer;
  paramer.setIntValue(DataGameParamer::kPropRates + 3, 0);
  // The only tool prop listed weighs 0: the fallback rates go to it alone, not to type 20.
  paramer.setCarryPropVec({20, 3}, 2);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(paramer.getProp(1), 3);
  // Nothing usable at all: the draw still names a tool prop.
  paramer.setCarryPropVec({20, -4}, 2);
  // No type in this list lies between 2 and 11, so the free draw has to fall back as the carried
  // one does.
  paramer.setFreePropVec({0, 1, 40});
  for (int i = 0; i < 200; ++i) {
    const int tool = paramer.getProp(1);
    const int free = paramer.getFree();
    ASSERT_GE(tool, 2);
    ASSERT_LE(tool, 11);
    ASSERT_GE(free, 2);
    ASSERT_LE(free, 11);
  }
}

// Two sessions whose earlier games drew differently start a game from the same seed: once the
// bags are washed afresh, every draw of the game is the same, the carried tools kept.
TEST(GameParamer, RewashedBagsDrawAlikeWhateverEarlierGamesDrew) {
  srand48(21);
  DataGameParamer fresh;
  fresh.setCarryPropVec({4, 8, 10}, 3);
  // The copy starts with the same bags and carried list, so whatever differs later comes from the
  // games played below.
  DataGameParamer played = fresh;
  for (int game = 0; game < 3; ++game) {
    played.resetProbability();
    // The list is set after the reset, because a reset opens the tool bag to all ten types again.
    played.setCarryPropVec({4, 8, 10}, 3);
    for (int draw = 0; draw < 40; ++draw) played.getProp(1);
  }
  // A guard for the test itself: with equal bags before the rewash, equal draws after it would
  // prove nothing.
  ASSERT_NE(played.toolBag.elements(), fresh.toolBag.elements()) << "the sessions differ";
  std::vector<int> first;
  std::vector<int> second;
  for (DataGameParamer* paramer : {&fresh, &played}) {
    std::vector<int>& draws = paramer == &fresh ? first : second;
    // The seed is set before the rewash, so that both objects go through the washing and the
    // drawing with the same sequence of random numbers.
    srand48(1234);
    paramer->rewashBags();
    for (int draw = 0; draw < 60; ++draw) {
      draws.push_back(paramer->getProp(0));
      draws.push_back(paramer->getProp(1));
      draws.push_back(paramer->getItem());
      draws.push_back(paramer->getFree());
      draws.push_back(paramer->getStrengthen());
    }
  }
  EXPECT_EQ(second, first);
  // Each round adds five draws and the carried tool is the second of them, so its places are 1, 6,
  // 11 and so on.
  for (size_t at = 1; at < first.size(); at += 5) {
    ASSERT_TRUE(first[at] == 4 || first[at] == 8 || first[at] == 10) << first[at];
  }
}

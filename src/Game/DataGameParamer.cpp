// DataGameParamer: the configuration table, the per-block formulas and the bag draws.
#include "Game/DataGameParamer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"

namespace {

constexpr int kDefaultRate = 10;

bool isFloatIndex(int index) {
  return index == DataGameParamer::kFloorDivisor || index == DataGameParamer::kToolPerCarried ||
         index == DataGameParamer::kToolBase || index == DataGameParamer::kToolDivisor;
}

std::vector<DataGameParamer::ConfigKey> buildConfigKeys() {
  using P = DataGameParamer;
  std::vector<std::pair<std::string, int>> entries = {
      {"primary_col_uint", 0},    {"middle_col_uint", 1},       {"advanced_col_uint", 2},
      {"reward_col_uint", 3},     {"one2one_col_uint", 4},      {"primary_mine_min", 5},
      {"primary_mine_factor", 6}, {"middle_mine_min", 7},       {"middle_mine_factor", 8},
      {"advanced_mine_min", 9},   {"advanced_mine_factor", 10}, {"reward_mine_min", 11},
      {"reward_mine_factor", 12}, {"one2one_mine_min", 13},     {"one2one_mine_factor", 14},
      {"row_unit", 15},
  };
  for (int i = 0; i < 7; ++i) entries.push_back({"prop_factor" + std::to_string(i + 1), 19 + i});
  char text[32];
  for (int i = 0; i < 14; ++i) {
    std::snprintf(text, sizeof text, "strengthen_rate_%02d", i + 1);
    entries.push_back({text, P::kStrengthenRates + i});
  }
  for (int i = 0; i < 12; ++i) {
    std::snprintf(text, sizeof text, "prop_rate_%02d", i + 1);
    entries.push_back({text, P::kPropRates + i});
  }
  for (int i = 0; i < 10; ++i) {
    std::snprintf(text, sizeof text, "free_rate_%02d", i + 1);
    entries.push_back({text, P::kFreeRates + i});
  }
  for (int i = 0; i < 4; ++i) {
    std::snprintf(text, sizeof text, "item_rate_%02d", i + 1);
    entries.push_back({text, P::kItemRates + i});
  }
  entries.push_back({"max_time", P::kMaxTime});
  entries.push_back({"max_font", P::kMaxFont});
  entries.push_back({"share_msg", P::kShareMsg});
  entries.push_back({"share_url", P::kShareUrl});
  entries.push_back({"image_upload_path", P::kImageUploadPath});

  std::vector<P::ConfigKey> keys;
  for (const auto& [name, index] : entries) keys.push_back({name, index, P::kindOf(index)});
  return keys;
}

// Builds `bag` from `weights`; a list whose weights add up to nothing (a server sending zeros, a
// carried tool whose rate is 0) would leave a bag nothing can be drawn from, so it takes the
// default rate for every entry instead. Entries marked unusable (a listed type that is no tool
// prop) stay out of the bag either way.
void initBag(CProbability& bag, std::vector<int> weights, const std::vector<bool>& usable = {}) {
  long total = 0;
  for (int weight : weights) total += weight > 0 ? weight : 0;
  if (total == 0 && !weights.empty()) {
    engine::log("DataGameParamer: a bag of %zu entries has no weight, default rates used\n",
                weights.size());
    for (size_t i = 0; i < weights.size(); ++i) {
      weights[i] = (usable.empty() || usable[i]) ? kDefaultRate : 0;
    }
  }
  bag.initWithVector(weights);
}

// Single-precision value truncated toward zero, held inside the int range.
int truncate(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483520.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Sums of configured numbers near the int limits stay inside the int range.
int clampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// k mod cycle, with a cycle of 0 read as "no cycle" (the term is 0).
int cyclePosition(int k, int cycle) { return cycle == 0 ? 0 : k % cycle; }

// A zero divisor makes its term 0: the board then keeps its base count.
float divided(int numerator, float divisor) {
  return divisor == 0.0f ? 0.0f : static_cast<float>(numerator) / divisor;
}

}  // namespace

const std::vector<DataGameParamer::ConfigKey>& DataGameParamer::configKeys() {
  static const std::vector<ConfigKey> keys = buildConfigKeys();
  return keys;
}

const DataGameParamer::ConfigKey* DataGameParamer::findConfigKey(const std::string& key) {
  for (const ConfigKey& entry : configKeys()) {
    if (key == entry.key) return &entry;
  }
  return nullptr;
}

DataGameParamer::ValueKind DataGameParamer::kindOf(int index) {
  if (index >= kNumberCount) return eText;
  return isFloatIndex(index) ? eFloat : eInteger;
}

DataGameParamer::DataGameParamer() {
  words_[kRowUnit] = kDefaultRowUnit;
  words_[kBoardWidth] = kDefaultWidth;
  words_[kMineBase] = 14;
  words_[kMineCycle] = 6;
  words_[kFloorBase] = 4;
  words_[kFloorCycle] = 6;
  words_[kFloorDivisor] = std::bit_cast<std::int32_t>(2.5f);
  words_[kToolPerCarried] = std::bit_cast<std::int32_t>(2.0f);
  words_[kToolBase] = std::bit_cast<std::int32_t>(6.0f);
  words_[kToolCycle] = 2;
  words_[kToolDivisor] = std::bit_cast<std::int32_t>(0.0f);
  for (int i = kStrengthenRates; i < kMaxTime; ++i) words_[i] = kDefaultRate;
  words_[kMaxTime] = 3;
  words_[kMaxFont] = 1;
  resetProbability();
}

int DataGameParamer::getIntValue(int index) const {
  if (index < 0 || index >= kNumberCount) return 0;
  if (isFloatIndex(index)) return truncate(std::bit_cast<float>(words_[index]));
  return words_[index];
}

float DataGameParamer::getFloatValue(int index) const {
  if (index < 0 || index >= kNumberCount) return 0;
  if (isFloatIndex(index)) return std::bit_cast<float>(words_[index]);
  return static_cast<float>(words_[index]);
}

const std::string& DataGameParamer::getStringValue(int index) const {
  static const std::string empty;
  if (index < kNumberCount || index >= kWordCount) return empty;
  return texts_[index - kNumberCount];
}

void DataGameParamer::setIntValue(int index, int value) {
  if (index < 0 || index >= kNumberCount) {
    engine::log("DataGameParamer: no number at index %d\n", index);
    return;
  }
  if (isFloatIndex(index)) {
    setFloatValue(index, static_cast<float>(value));
    return;
  }
  if (index == kRowUnit && value < 1) {
    engine::log("DataGameParamer: row_unit %d ignored, %d rows per block kept\n", value,
                kDefaultRowUnit);
    value = kDefaultRowUnit;
  }
  words_[index] = value;
}

void DataGameParamer::setFloatValue(int index, float value) {
  if (index < 0 || index >= kNumberCount) {
    engine::log("DataGameParamer: no number at index %d\n", index);
    return;
  }
  if (!isFloatIndex(index)) {
    setIntValue(index, truncate(value));
    return;
  }
  words_[index] = std::bit_cast<std::int32_t>(value);
}

void DataGameParamer::setStringValue(int index, const std::string& value) {
  if (index < kNumberCount || index >= kWordCount) {
    engine::log("DataGameParamer: no text at index %d\n", index);
    return;
  }
  texts_[index - kNumberCount] = value;
}

int DataGameParamer::getRowUnit() const {
  const int rows = words_[kRowUnit];
  return rows < 1 ? kDefaultRowUnit : rows;
}

void DataGameParamer::parseMatchType(int type) {
  static const int kSources[5][3] = {{4, 13, 14}, {3, 11, 12}, {0, 5, 6}, {1, 7, 8}, {2, 9, 10}};
  if (type < 0 || type > 4) return;
  const int width = words_[kSources[type][0]];
  // The server's width is trusted only inside what the board view can show.
  words_[kBoardWidth] = (width >= 1 && width <= kMaxWidth) ? width : kDefaultWidth;
  words_[kMineBase] = words_[kSources[type][1]];
  words_[kMineCycle] = words_[kSources[type][2]];
}

std::vector<int> DataGameParamer::weightsAt(int first, int count) const {
  return std::vector<int>(words_.begin() + first, words_.begin() + first + count);
}

void DataGameParamer::resetProbability() {
  initBag(strengthenBag, weightsAt(kStrengthenRates, 14));
  initBag(floorBag, weightsAt(kPropRates, 2));
  initBag(toolBag, weightsAt(kPropRates + 2, 10));
  initBag(freeBag, weightsAt(kFreeRates, 10));
  initBag(itemBag, weightsAt(kItemRates, 4));
}

void DataGameParamer::rewashBags() {
  for (CProbability* bag : {&strengthenBag, &floorBag, &toolBag, &freeBag, &itemBag}) bag->rewash();
}

int DataGameParamer::getMineCount(int k) const {
  return clampToInt(static_cast<long long>(cyclePosition(k, words_[kMineCycle])) +
                    words_[kMineBase]);
}

int DataGameParamer::getPropCount(int k, int kind) const {
  int count;
  if (kind == 0) {
    const float term = divided(cyclePosition(k, words_[kFloorCycle]), getFloatValue(kFloorDivisor));
    count = clampToInt(static_cast<long long>(words_[kFloorBase]) - truncate(term));
  } else {
    float sum = static_cast<float>(carriedCount) * getFloatValue(kToolPerCarried) +
                getFloatValue(kToolBase);
    sum = sum + divided(cyclePosition(k, words_[kToolCycle]), getFloatValue(kToolDivisor));
    count = truncate(sum);
  }
  // A configuration whose cycle outgrows its base would ask for a negative number of props.
  return count < 0 ? 0 : count;
}

// The list's entry at the drawn position. After resetProbability the bag is over ten types again
// while the list stays, and a list of nothing but unknown types leaves an empty bag: a position
// the list does not have, or an entry that is no tool prop, gives the type the default bag means,
// so the board never receives a prop type it cannot show.
int DataGameParamer::toolAt(const std::vector<int>& tools, int drawn) {
  if (drawn >= 0 && drawn < static_cast<int>(tools.size()) && isToolProp(tools[drawn])) {
    return tools[drawn];
  }
  return drawn % 10 + 2;
}

int DataGameParamer::getProp(int kind) const {
  if (kind == 0) return floorBag.getSeed();
  const int drawn = toolBag.getSeed();
  return carriedTools.empty() ? drawn + 2 : toolAt(carriedTools, drawn);
}

int DataGameParamer::getItem() const { return itemBag.getSeed(); }

int DataGameParamer::getFree() const {
  const int drawn = freeBag.getSeed();
  return freeTools.empty() ? drawn + 2 : toolAt(freeTools, drawn);
}

int DataGameParamer::getStrengthen() const { return strengthenBag.getSeed() + 1; }

void DataGameParamer::fillListBag(CProbability& bag, const std::vector<int>& tools,
                                  int rateBase) const {
  if (tools.empty()) {
    initBag(bag, weightsAt(rateBase + 2, 10));
    return;
  }
  std::vector<int> weights;
  std::vector<bool> usable;
  for (int type : tools) {
    usable.push_back(isToolProp(type));
    weights.push_back(usable.back() ? words_[rateBase + type] : 0);
  }
  initBag(bag, weights, usable);
}

void DataGameParamer::setCarryPropVec(const std::vector<int>& tools, unsigned count) {
  carriedTools = tools;
  fillListBag(toolBag, tools, kPropRates);
  carriedCount = count;
}

// free_rate_01 belongs to prop type 2.
void DataGameParamer::setFreePropVec(const std::vector<int>& tools) {
  freeTools = tools;
  fillListBag(freeBag, tools, kFreeRates - 2);
}

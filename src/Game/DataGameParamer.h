// DataGameParamer: the tuning numbers of a generated board (mine density, prop and item rates,
// strengthen rates, board width per match type) and the weighted bags drawn from while a board is
// generated. Filled from the server's configuration; copied by value into each generation step.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Game/CProbability.h"

class DataGameParamer {
 public:
  // The first 71 words: indexes 0 … 67 are numbers (int or float by index), 68 … 70 texts.
  static constexpr int kWordCount = 71;
  static constexpr int kNumberCount = 68;

  // Indexes named by the rules that read them.
  static constexpr int kRowUnit = 15;
  static constexpr int kBoardWidth = 16;
  static constexpr int kMineBase = 17;
  static constexpr int kMineCycle = 18;
  static constexpr int kFloorBase = 19;
  static constexpr int kFloorCycle = 20;
  static constexpr int kFloorDivisor = 21;
  static constexpr int kToolPerCarried = 22;
  static constexpr int kToolBase = 23;
  static constexpr int kToolCycle = 24;
  static constexpr int kToolDivisor = 25;
  static constexpr int kStrengthenRates = 26;  // 14 weights
  static constexpr int kPropRates = 40;        // 12 weights, prop types 0 … 11
  static constexpr int kFreeRates = 52;        // 10 weights, prop types 2 … 11
  static constexpr int kItemRates = 62;        // 4 weights, item types 0 … 3
  static constexpr int kMaxTime = 66;
  static constexpr int kMaxFont = 67;
  static constexpr int kShareMsg = 68;
  static constexpr int kShareUrl = 69;
  static constexpr int kImageUploadPath = 70;

  static constexpr int kDefaultWidth = 7;
  static constexpr int kDefaultRowUnit = 14;
  static constexpr int kMaxWidth = 7;

  enum ValueKind { eInteger, eFloat, eText };
  struct ConfigKey {
    std::string key;
    int index;
    ValueKind kind;
  };
  // Every key of the server's "config" object with the word it fills, in index order.
  static const std::vector<ConfigKey>& configKeys();
  // The entry of `key`, or null when the key is not one of them.
  static const ConfigKey* findConfigKey(const std::string& key);
  static ValueKind kindOf(int index);

  DataGameParamer();

  int getIntValue(int index) const;
  float getFloatValue(int index) const;
  const std::string& getStringValue(int index) const;
  // Out-of-range indexes and a value of the wrong kind are logged and ignored. A "row_unit" below
  // 1 keeps the default 14 rows per block.
  void setIntValue(int index, int value);
  void setFloatValue(int index, float value);
  void setStringValue(int index, const std::string& value);

  int getBoardWidth() const { return getIntValue(kBoardWidth); }
  int getRowUnit() const;
  int getMaxTime() const { return getIntValue(kMaxTime); }
  int getMaxFont() const { return getIntValue(kMaxFont); }
  const std::string& getShareMsg() const { return texts_[0]; }
  const std::string& getShareUrl() const { return texts_[1]; }
  const std::string& getImageUploadPath() const { return texts_[2]; }

  // Match types: 0 one-against-one, 1 reward order, 2 primary, 3 middle, 4 advanced.
  void parseMatchType(int type);
  void resetProbability();
  // Every bag shuffled afresh from its built order, the lists of tools kept (see
  // CProbability::rewash).
  void rewashBags();

  int getMineCount(int k) const;
  int getPropCount(int k, int kind) const;
  int getProp(int kind) const;
  int getItem() const;
  int getFree() const;
  int getStrengthen() const;

  void setCarryPropVec(const std::vector<int>& tools, unsigned count);
  void setFreePropVec(const std::vector<int>& tools);

  const std::vector<int>& getCarriedTools() const { return carriedTools; }
  unsigned getCarriedCount() const { return carriedCount; }
  const std::vector<int>& getFreeTools() const { return freeTools; }

  CProbability strengthenBag;
  CProbability floorBag;
  CProbability toolBag;
  CProbability freeBag;
  CProbability itemBag;
  std::vector<int> carriedTools;
  unsigned carriedCount = 0;
  std::vector<int> freeTools;

 private:
  static bool isToolProp(int type) { return type >= 2 && type <= 11; }
  static int toolAt(const std::vector<int>& tools, int drawn);
  // The tool or free bag over a list of prop types, each weighted by the rate at rateBase + type;
  // an empty list gives the default bag over the ten tool props.
  void fillListBag(CProbability& bag, const std::vector<int>& tools, int rateBase) const;
  std::vector<int> weightsAt(int first, int count) const;
  std::array<std::int32_t, kNumberCount> words_{};  // floats are stored by their bits
  std::array<std::string, 3> texts_;
};

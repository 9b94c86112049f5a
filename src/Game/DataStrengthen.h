// DataStrengthen: the three strengthen items equipped for the next game, and the size of every
// bonus kind they feed (base value of the addition table plus the equipped items' values).
#pragma once

#include "net/EventIds.h"

// The seven bonus kinds sized by the addition and strengthen tables.
enum eAdditionType : int {
  eAT_MineRowScore = 1,
  eAT_StartSeconds = 2,
  eAT_TimeItemSeconds = 3,
  eAT_ItemUseScore = 4,
  eAT_StarItemScore = 5,
  eAT_ExtraRewardScore = 6,
  eAT_SettlementMultiplier = 7,
};

// Strengthen item ids 1 … 14; 15 marks an empty slot.
enum eStrengthenType : int {
  eST_Item01 = 1,
  eST_Item14 = 14,
  eST_Empty = 15,
};

struct DataStrengthen {
  // Posted by getValue for each equipped item it counts while `changed` is set; the data points
  // to the slot's item id. The match heads-up display pulses that item's icon.
  static constexpr int kSlotCount = 3;
  // The bytes copied into a match recovery unit: the three ids and the changed flag.
  static constexpr int kRecordBytes = 13;

  int strengthenIds[kSlotCount] = {eST_Empty, eST_Empty, eST_Empty};
  bool changed = false;

  void reset();
  void strengthen(int slot, eStrengthenType id);
  int getStrengthenId(int slot) const;
  // The bonus of `type`: the addition table's value plus that of each equipped item of the type
  // (posting kEventItemCounted for each while `changed` is set).
  float getValue(eAdditionType type);
};

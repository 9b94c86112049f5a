// DataStrengthen: equipping strengthen items and summing a bonus from the addition and strengthen
// tables.
#include "Game/DataStrengthen.h"

#include "engine/core/Log.h"
#include "net/EventCenter.h"
#include "tables/LogicTableMgr.h"

// Holds the equipped slots and adds their table values to a base bonus. strengthen raises the
// changed flag that makes getValue post events, and it stays raised until reset clears it.
void DataStrengthen::reset() {
  for (int& id : strengthenIds) id = eST_Empty;
  changed = false;
}

void DataStrengthen::strengthen(int slot, eStrengthenType id) {
  if (slot < 0 || slot >= kSlotCount) {
    engine::log("DataStrengthen: no slot %d\n", slot);
    return;
  }
  strengthenIds[slot] = id;
  changed = true;
}

int DataStrengthen::getStrengthenId(int slot) const {
  return slot >= 0 && slot < kSlotCount ? strengthenIds[slot] : static_cast<int>(eST_Empty);
}

float DataStrengthen::getValue(eAdditionType type) {
  LogicTableMgr* tables = LogicTableMgr::getInstance();
  float value = tables->getAdditionRow(type).value;
  const std::vector<StrengthenRow> rows = tables->getStrengthenRowVec(type);
  // Iterates by reference because the event carries the address of the slot itself. An item
  // equipped in two slots is added and posted twice.
  for (int& id : strengthenIds) {
    for (const StrengthenRow& row : rows) {
      if (id != row.type) continue;
      value += row.value;
      if (changed) EventCenter::post(kEventItemCounted, &id);
    }
  }
  return value;
}

// Fuzz target: a configuration table from any bytes. The grid reader never crashes and every
// row it keeps answers for every column; the table manager reads the same bytes as each of its
// sixteen files and answers every kind of lookup over what it made.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "tables/LogicTableMgr.h"
#include "tables/XmlDataTable.h"

namespace {

// Every table file is a link to one input file, so each run writes the bytes once.
void linkTableFiles() {
  static const bool linked = [] {
    const std::string input = fuzzing::writeScratch("input.xml", "");
    for (const char* name :
         {LogicTableMgr::kDailyLoginRewardFile, LogicTableMgr::kBigWinnerRewardFile,
          LogicTableMgr::kCorpseFlowerRewardFile, LogicTableMgr::kLineRewardFile,
          LogicTableMgr::kScoreRewardFile, LogicTableMgr::kStrengthenRewardFile,
          LogicTableMgr::kDailyShareRewardFile, LogicTableMgr::kPraiseRewardFile,
          LogicTableMgr::kAdditionFile, LogicTableMgr::kStrengthenFile,
          LogicTableMgr::kPrestigeFile, LogicTableMgr::kHeadImgFile,
          LogicTableMgr::kHeadImgPropFile, LogicTableMgr::kHeadEffectFile,
          LogicTableMgr::kHeadEffectEveryFile, LogicTableMgr::kAdInfoFile}) {
      if (symlink(input.c_str(), (fuzzing::scratchFolder() + name).c_str()) != 0) std::abort();
    }
    return true;
  }();
  (void)linked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  XmlDataTable table;
  if (table.parse(text, size)) {
    for (int row = 0; row < table.getRowCount(); ++row) {
      for (int column = 0; column < table.getColCount(); ++column) {
        if (!table.existsCell(row, column)) std::abort();
        table.cell(row, table.columnNames()[static_cast<size_t>(column)]);
      }
    }
    if (table.existsRow(table.getRowCount()) || !table.cell(table.getRowCount(), 0).empty())
      std::abort();
  } else if (!table.isEmpty()) {
    std::abort();
  }

  linkTableFiles();
  fuzzing::writeScratch("input.xml", std::string_view(text, size));
  LogicTableMgr& tables = *LogicTableMgr::getInstance();
  tables.load();
  for (int key : {-1, 0, 1, 2, 7, 100, 1 << 30}) {
    const unsigned n = static_cast<unsigned>(key);
    tables.getDailyLoginRewardRow(n);
    tables.getNextDailyLoginRewardRow(n);
    tables.getDailyShareRewardRow(n);
    tables.getNextPraiseRewardRow(n);
    tables.getAdditionRow(key);
    tables.getStrengthenRowVec(key);
    tables.getPrestigeRow(key);
    tables.getNextPrestigeRow(key);
    tables.getHeadImgStrenthRow(key);
    tables.getHeadProrAdditionRow(key);
    tables.getHeadEffectTRow(key);
    tables.getHeadEffectStrenthEvery(key);
    tables.getAdInfoRow(key);
  }
  return 0;
}

// LogicTableMgr: reading the sixteen table files into typed rows and the lookups over them.
// Cells convert the C library's way (atoi, strtod): empty or non-numeric text reads as 0.
#include "tables/LogicTableMgr.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

// Turns XML table files into vectors of typed rows and answers lookups by scanning those vectors.
// load() runs one loader per file; each parses a temporary table, resolves its column names once
// and replaces its vector with the converted rows. The lookups return copies, and a default row
// when nothing fits, so load() must run before they can find anything. File order is kept
// throughout, and the threshold lookups depend on it being ascending.
const char* const LogicTableMgr::kDailyLoginRewardFile = "DailyLoginRewardTable.xml";
const char* const LogicTableMgr::kBigWinnerRewardFile = "BigWinnerRewardTable.xml";
const char* const LogicTableMgr::kCorpseFlowerRewardFile = "CorpseFlowerRewardTable.xml";
const char* const LogicTableMgr::kLineRewardFile = "LineRewardTable.xml";
const char* const LogicTableMgr::kScoreRewardFile = "ScoreRewardTable.xml";
const char* const LogicTableMgr::kStrengthenRewardFile = "StrengthenRewardTable.xml";
const char* const LogicTableMgr::kDailyShareRewardFile = "DailyShareRewardTable.xml";
const char* const LogicTableMgr::kPraiseRewardFile = "PraiseRewardTable.xml";
const char* const LogicTableMgr::kAdditionFile = "AdditionTable.xml";
const char* const LogicTableMgr::kStrengthenFile = "StrengthenTable.xml";
const char* const LogicTableMgr::kPrestigeFile = "PrestigeTable.xml";
const char* const LogicTableMgr::kHeadImgFile = "head_strenth.xml";
const char* const LogicTableMgr::kHeadImgPropFile = "prop_addition.xml";
const char* const LogicTableMgr::kHeadEffectFile = "head_effect.xml";
const char* const LogicTableMgr::kHeadEffectEveryFile = "head_addtion_every.xml";
const char* const LogicTableMgr::kAdInfoFile = "AdInfoTable.xml";

namespace {

// Reads leading digits and stops at the first other character, so "12abc" gives 12. The number
// must fit an int, as atoi defines no result beyond that.
int toInt(const std::string& text) { return std::atoi(text.c_str()); }
float toFloat(const std::string& text) {
  // strtod follows the C locale's decimal point; under a locale that uses a comma, "0.5" would
  // read as 0.
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}
double toDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Pieces between commas, empty ones kept (they read as 0); an empty cell gives no piece and a
// trailing comma adds none.
std::vector<int> toList(const std::string& text) {
  std::vector<int> values;
  size_t begin = 0;
  // "1,,3" yields 1, 0, 3. For "5," the first piece moves begin to 2, the length of the text, so
  // the loop ends without a second piece.
  while (begin < text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string::npos) end = text.size();
    values.push_back(toInt(text.substr(begin, end - begin)));
    begin = end + 1;
  }
  return values;
}

// The column positions of one table, looked up once by name.
class Columns {
 public:
  // Keeps a reference to the table, which must outlive this object. Positions are stored in the
  // order of `names`, so a field number in the readers below is an index into that list.
  Columns(const XmlDataTable& table, std::initializer_list<const char*> names) : table_(table) {
    for (const char* name : names) positions_.push_back(table.getColIndex(name));
  }
  std::string text(int row, int field) const { return table_.cell(row, positions_[field]); }
  int integer(int row, int field) const { return toInt(text(row, field)); }
  float real(int row, int field) const { return toFloat(text(row, field)); }

 private:
  const XmlDataTable& table_;
  std::vector<int> positions_;
};

// Every row of `table` converted by `convert(columns, row)`, file order kept.
template <class Row, class Convert>
std::vector<Row> convertTable(const XmlDataTable& table, std::initializer_list<const char*> names,
                              Convert convert) {
  // `columns` refers to the caller's temporary table, which lives until the whole call expression
  // ends; the rows own their data and may outlast it.
  const Columns columns(table, names);
  std::vector<Row> rows;
  rows.reserve(static_cast<size_t>(table.getRowCount()));
  for (int r = 0; r < table.getRowCount(); ++r) rows.push_back(convert(columns, r));
  return rows;
}

// The eight reward tables share one shape: a key column, coin and prestige (and life for the
// daily share). Rows whose key reads as 0 are dropped.
template <class Row>
std::vector<Row> convertRewardTable(const XmlDataTable& table, const char* keyColumn, int Row::*key,
                                    int Row::*life = nullptr) {
  // "life" is looked up for every reward table, but its cells are read only when the caller passes
  // a life member.
  const Columns columns(table, {keyColumn, "coin", "prestige", "life"});
  std::vector<Row> rows;
  for (int r = 0; r < table.getRowCount(); ++r) {
    Row row;
    row.*key = columns.integer(r, 0);
    row.coin = columns.integer(r, 1);
    row.prestige = columns.integer(r, 2);
    if (life != nullptr) row.*life = columns.integer(r, 3);
    // Drops blank lines and rows with a non-numeric key, so looking up 0 does not match such a row
    // by accident.
    if (row.*key != 0) rows.push_back(row);
  }
  return rows;
}

// Returns the first row in file order whose key equals `value`, so a later duplicate is never
// reached. Comparing as long long keeps large unsigned arguments intact: 4294967295 stays that
// number instead of matching a key of -1.
template <class Row>
Row findEqual(const std::vector<Row>& rows, int Row::*key, long long value) {
  for (const Row& row : rows) {
    if (static_cast<long long>(row.*key) == value) return row;
  }
  return Row{};
}

// Returns the first row in file order whose key exceeds `value`, which is the nearest one only if
// the keys ascend. With keys 3, 7, 30, the value 3 gives the row of 7, and 30 gives a default row.
template <class Row>
Row findGreater(const std::vector<Row>& rows, int Row::*key, long long value) {
  for (const Row& row : rows) {
    if (static_cast<long long>(row.*key) > value) return row;
  }
  return Row{};
}

}  // namespace

// The single instance is created on the first call; this does not read any file, so load() has to
// be called separately.
LogicTableMgr* LogicTableMgr::getInstance() {
  static LogicTableMgr instance;
  return &instance;
}

// Reads and parses one file. Any failure is logged and yields an empty table rather than an error,
// so the loader ends up with no rows and its lookups return default rows.
XmlDataTable LogicTableMgr::createXmlDataTable(const std::string& path) {
  XmlDataTable table;
  const auto bytes = engine::FileUtils::getInstance().getFileData(path);
  if (!bytes || bytes->empty() ||
      !table.parse(reinterpret_cast<const char*>(bytes->data()), bytes->size())) {
    engine::log("LogicTableMgr: table file %s is missing, empty or not XML; the table is empty\n",
                path.c_str());
    // A failed parse may have left some content behind; clearing makes sure no partial table is
    // converted.
    table.clear();
  }
  return table;
}

// The loaders do not depend on one another's results, so their order is free. Each assigns its
// whole vector, so a second call rereads the files without doubling rows.
void LogicTableMgr::load() {
  loadDailyLoginRewardTable();
  loadBigWinnerRewardTable();
  loadCorpseFlowerRewardTable();
  loadLineRewardTable();
  loadScoreRewardTable();
  loadStrengthenRewardTable();
  loadDailyShareRewardTabel();
  loadPraiseRewardTable();
  loadAdditionTable();
  loadStrengthenTable();
  loadPrestigeTable();
  loadStrengthHeadImg();
  loadStrengthHeadImgProp();
  loadHeadEffectTable();
  loadHeadEffectEveryTable();
  loadAdInfoTable();
}

void LogicTableMgr::loadDailyLoginRewardTable() {
  // The row type is deduced from the member pointer, which also tells the conversion where to
  // store the key column.
  dailyLogin_ = convertRewardTable(createXmlDataTable(kDailyLoginRewardFile), "days",
                                   &DailyLoginRewardRow::days);
}

void LogicTableMgr::loadBigWinnerRewardTable() {
  bigWinner_ = convertRewardTable(createXmlDataTable(kBigWinnerRewardFile), "count",
                                  &BigWinnerRewardRow::count);
}

void LogicTableMgr::loadCorpseFlowerRewardTable() {
  corpseFlower_ = convertRewardTable(createXmlDataTable(kCorpseFlowerRewardFile), "num",
                                     &CorpseFlowerRewardRow::num);
}

void LogicTableMgr::loadLineRewardTable() {
  line_ = convertRewardTable(createXmlDataTable(kLineRewardFile), "lines", &LineRewardRow::lines);
}

void LogicTableMgr::loadScoreRewardTable() {
  score_ =
      convertRewardTable(createXmlDataTable(kScoreRewardFile), "scores", &ScoreRewardRow::scores);
}

void LogicTableMgr::loadStrengthenRewardTable() {
  strengthenReward_ = convertRewardTable(createXmlDataTable(kStrengthenRewardFile), "count",
                                         &StrengthenRewardRow::count);
}

void LogicTableMgr::loadDailyShareRewardTabel() {
  // The fourth argument makes this the one reward table whose life column is stored.
  dailyShare_ = convertRewardTable(createXmlDataTable(kDailyShareRewardFile), "count",
                                   &DailyShareRewardRow::count, &DailyShareRewardRow::life);
}

void LogicTableMgr::loadPraiseRewardTable() {
  praise_ =
      convertRewardTable(createXmlDataTable(kPraiseRewardFile), "count", &PraiseRewardRow::count);
}

void LogicTableMgr::loadAdditionTable() {
  addition_ = convertTable<AdditionRow>(createXmlDataTable(kAdditionFile), {"type", "value"},
                                        [](const Columns& c, int r) {
                                          // The indices follow the name list above: 0 is "type", 1
                                          // is "value". Unlike the reward tables, rows whose key
                                          // is 0 are kept.
                                          return AdditionRow{c.integer(r, 0), c.real(r, 1)};
                                        });
}

void LogicTableMgr::loadStrengthenTable() {
  strengthen_ = convertTable<StrengthenRow>(
      createXmlDataTable(kStrengthenFile), {"type", "addition_type", "value", "level"},
      [](const Columns& c, int r) {
        // The braces fill the row's members by position, so the name list, these indices and the
        // member order must change together.
        return StrengthenRow{c.integer(r, 0), c.integer(r, 1), c.real(r, 2), c.integer(r, 3)};
      });
}

void LogicTableMgr::loadPrestigeTable() {
  prestige_ = convertTable<PrestigeRow>(
      createXmlDataTable(kPrestigeFile), {"level", "name", "prestige", "daily_cut"},
      [](const Columns& c, int r) {
        // The name stays text; the other three cells are converted to integers.
        return PrestigeRow{c.integer(r, 0), c.text(r, 1), c.integer(r, 2), c.integer(r, 3)};
      });
}

void LogicTableMgr::loadStrengthHeadImg() {
  headImg_ = convertTable<HeadImgStrenth>(
      createXmlDataTable(kHeadImgFile),
      {"id", "TimeAdd", "starScoreAdd", "FastRemoveRowAdd", "UnMatchTimeAdd", "GetWatchTimeAdd",
       "BaseScoreAdd", "UserToolScoreAdd", "MineToswammScoreAdd", "RemoveRows", "RemoveRowsAdd",
       "RemoveAddPowerRows", "SettleAccountsAdd", "level"},
      [](const Columns& c, int r) {
        HeadImgStrenth row;
        // The indices 0 to 13 match the fourteen names above. Inserting a column anywhere but at
        // the end shifts every index after it.
        row.id = c.integer(r, 0);
        row.TimeAdd = c.integer(r, 1);
        row.starScoreAdd = c.integer(r, 2);
        row.FastRemoveRowAdd = c.integer(r, 3);
        row.UnMatchTimeAdd = c.integer(r, 4);
        row.GetWatchTimeAdd = c.integer(r, 5);
        row.BaseScoreAdd = c.integer(r, 6);
        row.UserToolScoreAdd = c.integer(r, 7);
        row.MineToswammScoreAdd = c.integer(r, 8);
        row.RemoveRows = c.integer(r, 9);
        row.RemoveRowsAdd = c.integer(r, 10);
        row.RemoveAddPowerRows = c.integer(r, 11);
        // This cell is taken as text and parsed as a double, so its fraction survives; the other
        // columns of this table are whole numbers.
        row.SettleAccountsAdd = toDouble(c.text(r, 12));
        row.level = c.integer(r, 13);
        return row;
      });
}

void LogicTableMgr::loadStrengthHeadImgProp() {
  headImgProp_ = convertTable<HeadImgPropStrenth>(
      createXmlDataTable(kHeadImgPropFile),
      {"id", "eNPT_Prop01", "eNPT_Prop02", "eNPT_Prop03", "eNPT_Prop04", "eNPT_Prop05",
       "eNPT_Prop06", "eNPT_Prop07", "eNPT_Prop08", "eNPT_Prop09", "eNPT_Prop10", "eNPT_Prop11",
       "eNPT_Prop12"},
      [](const Columns& c, int r) {
        HeadImgPropStrenth row;
        row.id = c.integer(r, 0);
        // Column 0 is the id, so column `prop` lands at index prop - 1: "eNPT_Prop01" is props[0]
        // and "eNPT_Prop12" is props[11].
        for (int prop = 1; prop <= 12; ++prop) row.props.push_back(c.integer(r, prop));
        return row;
      });
}

void LogicTableMgr::loadHeadEffectTable() {
  headEffect_ = convertTable<HeadEffectStrenth>(
      createXmlDataTable(kHeadEffectFile), {"id", "dec"}, [](const Columns& c, int r) {
        // The second column is kept as text, without conversion.
        return HeadEffectStrenth{c.integer(r, 0), c.text(r, 1)};
      });
}

void LogicTableMgr::loadHeadEffectEveryTable() {
  headEffectEvery_ = convertTable<HeadEffectStrenthEvery>(
      createXmlDataTable(kHeadEffectEveryFile), {"id", "have"}, [](const Columns& c, int r) {
        // The "have" cell is a comma-separated list: "2,5" becomes the two integers 2 and 5, and
        // an empty cell an empty list.
        return HeadEffectStrenthEvery{c.integer(r, 0), toList(c.text(r, 1))};
      });
}

void LogicTableMgr::loadAdInfoTable() {
  adInfo_ = convertTable<AdInfoRow>(
      createXmlDataTable(kAdInfoFile), {"id", "probability", "type", "firstProbability"},
      [](const Columns& c, int r) {
        // Only "type" is a list here; the two probability columns are read as plain integers.
        return AdInfoRow{c.integer(r, 0), c.integer(r, 1), toList(c.text(r, 2)), c.integer(r, 3)};
      });
}

// Needs an exact key, as do the seven lookups after it: with rows for days 1 and 3, asking for 2
// gives a default row. A negative argument turns into a huge unsigned number, which no int key
// equals.
DailyLoginRewardRow LogicTableMgr::getDailyLoginRewardRow(unsigned n) const {
  return findEqual(dailyLogin_, &DailyLoginRewardRow::days, n);
}
BigWinnerRewardRow LogicTableMgr::getBigWinnerRewardRow(unsigned n) const {
  return findEqual(bigWinner_, &BigWinnerRewardRow::count, n);
}
CorpseFlowerRewardRow LogicTableMgr::getCorpseFlowerRewardRow(unsigned n) const {
  return findEqual(corpseFlower_, &CorpseFlowerRewardRow::num, n);
}
LineRewardRow LogicTableMgr::getLineRewardRow(unsigned n) const {
  return findEqual(line_, &LineRewardRow::lines, n);
}
ScoreRewardRow LogicTableMgr::getScoreRewardRow(unsigned n) const {
  return findEqual(score_, &ScoreRewardRow::scores, n);
}
StrengthenRewardRow LogicTableMgr::getStrengthenRewardRow(unsigned n) const {
  return findEqual(strengthenReward_, &StrengthenRewardRow::count, n);
}
DailyShareRewardRow LogicTableMgr::getDailyShareRewardRow(unsigned n) const {
  return findEqual(dailyShare_, &DailyShareRewardRow::count, n);
}
PraiseRewardRow LogicTableMgr::getPraiseRewardRow(unsigned n) const {
  return findEqual(praise_, &PraiseRewardRow::count, n);
}

// Looks strictly past `n`, as do the seven lookups after it: with rows for days 1, 3 and 7, asking
// for 3 gives 7. Beyond the last key the result is a default row, not the last one.
DailyLoginRewardRow LogicTableMgr::getNextDailyLoginRewardRow(unsigned n) const {
  return findGreater(dailyLogin_, &DailyLoginRewardRow::days, n);
}
BigWinnerRewardRow LogicTableMgr::getNextBigWinnerRewardRow(unsigned n) const {
  return findGreater(bigWinner_, &BigWinnerRewardRow::count, n);
}
CorpseFlowerRewardRow LogicTableMgr::getNextCorpseFlowerRewardRow(unsigned n) const {
  return findGreater(corpseFlower_, &CorpseFlowerRewardRow::num, n);
}
LineRewardRow LogicTableMgr::getNextLineRewardRow(unsigned n) const {
  return findGreater(line_, &LineRewardRow::lines, n);
}
ScoreRewardRow LogicTableMgr::getNextScoreRewardRow(unsigned n) const {
  return findGreater(score_, &ScoreRewardRow::scores, n);
}
StrengthenRewardRow LogicTableMgr::getNextStrengthenRewardRow(unsigned n) const {
  return findGreater(strengthenReward_, &StrengthenRewardRow::count, n);
}
DailyShareRewardRow LogicTableMgr::getNextDailyShareRewardRow(unsigned n) const {
  return findGreater(dailyShare_, &DailyShareRewardRow::count, n);
}
PraiseRewardRow LogicTableMgr::getNextPraiseRewardRow(unsigned n) const {
  return findGreater(praise_, &PraiseRewardRow::count, n);
}

// Rows of type 0 were not filtered out on loading, so a row with a blank type can be found under
// 0.
AdditionRow LogicTableMgr::getAdditionRow(int type) const {
  return findEqual(addition_, &AdditionRow::type, type);
}

// Gives only the first row of the type; when several rows share it, the others are reachable
// through getStrengthenRowVec if their addition type is known.
StrengthenRow LogicTableMgr::getStrengthenRow(int type) const {
  return findEqual(strengthen_, &StrengthenRow::type, type);
}

// Collects every row with this addition type in file order; the result is empty when there is
// none.
std::vector<StrengthenRow> LogicTableMgr::getStrengthenRowVec(int additionType) const {
  std::vector<StrengthenRow> rows;
  for (const StrengthenRow& row : strengthen_) {
    if (row.addition_type == additionType) rows.push_back(row);
  }
  return rows;
}

// Finds the band that `prestige` falls into, each row's threshold being the inclusive start of its
// band. With thresholds 0, 100 and 300, 150 gives the row of 100, and 300 or more the last row. A
// value below the first threshold gives a default row. The thresholds must ascend.
PrestigeRow LogicTableMgr::getPrestigeRow(int prestige) const {
  for (size_t i = 0; i < prestige_.size(); ++i) {
    if (prestige < prestige_[i].prestige) continue;
    // The test for the last row comes first, so the row after it is never read past the end.
    if (i + 1 == prestige_.size() || prestige < prestige_[i + 1].prestige) return prestige_[i];
  }
  return PrestigeRow{};
}

// Gives the first row whose threshold lies above `prestige`. With thresholds 0, 100 and 300, 100
// leads to 300.
PrestigeRow LogicTableMgr::getNextPrestigeRow(int prestige) const {
  for (const PrestigeRow& row : prestige_) {
    if (row.prestige > prestige) return row;
  }
  // At or above the top threshold the last row is returned again, unlike the reward tables'
  // next-row lookups; a caller must not take the result as proof that a higher level exists.
  return prestige_.empty() ? PrestigeRow{} : prestige_.back();
}

// An unknown id gives a default row, so a caller that must tell the cases apart compares the
// returned id with the one it asked for.
HeadImgStrenth LogicTableMgr::getHeadImgStrenthRow(int id) const {
  return findEqual(headImg_, &HeadImgStrenth::id, id);
}

// A default row for an unknown id has not been through the loader's loop over twelve columns, so
// check the size of props before indexing it.
HeadImgPropStrenth LogicTableMgr::getHeadProrAdditionRow(int id) const {
  return findEqual(headImgProp_, &HeadImgPropStrenth::id, id);
}

HeadEffectStrenth LogicTableMgr::getHeadEffectTRow(int id) const {
  return findEqual(headEffect_, &HeadEffectStrenth::id, id);
}

// The list comes from a cell of any length and may be empty even for a known id, so callers must
// not assume a fixed number of entries.
HeadEffectStrenthEvery LogicTableMgr::getHeadEffectStrenthEvery(int id) const {
  return findEqual(headEffectEvery_, &HeadEffectStrenthEvery::id, id);
}

// Looks up by id alone; the probabilities are returned as stored and no choice between rows is
// made here.
AdInfoRow LogicTableMgr::getAdInfoRow(int id) const {
  return findEqual(adInfo_, &AdInfoRow::id, id);
}

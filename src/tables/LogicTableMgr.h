// LogicTableMgr: the sixteen configuration tables (rewards, additions, strengthening, prestige
// bands, head image bonuses, advertisements), loaded once at start-up into typed rows and asked
// for rows by key. Every lookup copies its row; a key not found gives that table's default row.
#pragma once

#include <string>
#include <vector>

#include "tables/TableRows.h"
#include "tables/XmlDataTable.h"

// Owns one vector of typed rows per table and serves them in two ways: lookups that copy a single
// row out by key, and accessors that lend a whole vector by const reference. The path of the data
// is file, string grid, typed rows: createXmlDataTable gives the grid, and the load methods stand
// between it and the vectors. The constructor is private, so callers share the object that
// getInstance returns. The lookups are const, and loading has to come before them.
class LogicTableMgr {
 public:
  static LogicTableMgr* getInstance();

  // The file of each table, in loading order.
  static const char* const kDailyLoginRewardFile;
  static const char* const kBigWinnerRewardFile;
  static const char* const kCorpseFlowerRewardFile;
  static const char* const kLineRewardFile;
  static const char* const kScoreRewardFile;
  static const char* const kStrengthenRewardFile;
  static const char* const kDailyShareRewardFile;
  static const char* const kPraiseRewardFile;
  static const char* const kAdditionFile;
  static const char* const kStrengthenFile;
  static const char* const kPrestigeFile;
  static const char* const kHeadImgFile;
  static const char* const kHeadImgPropFile;
  static const char* const kHeadEffectFile;
  static const char* const kHeadEffectEveryFile;
  static const char* const kAdInfoFile;

  // Before the first load the row vectors are empty, so a lookup made too early finds no key.
  void load();
  // The whole file read through the search paths and parsed; an unreadable or malformed file
  // gives an empty table and one log line naming it.
  XmlDataTable createXmlDataTable(const std::string& path);

  // The load methods return nothing, so a caller sees a failed table only by its empty vector or
  // by the default rows its lookups give.
  void loadDailyLoginRewardTable();
  void loadBigWinnerRewardTable();
  void loadCorpseFlowerRewardTable();
  void loadLineRewardTable();
  void loadScoreRewardTable();
  void loadStrengthenRewardTable();
  void loadDailyShareRewardTabel();
  void loadPraiseRewardTable();
  void loadAdditionTable();
  void loadStrengthenTable();
  void loadPrestigeTable();
  void loadStrengthHeadImg();
  void loadStrengthHeadImgProp();
  void loadHeadEffectTable();
  void loadHeadEffectEveryTable();
  void loadAdInfoTable();

  // A default reward row has 0 in its key and in its amounts, so adding its coin and prestige to a
  // total changes nothing. Test the key field, such as days or count, to tell a missing row from a
  // real one.
  DailyLoginRewardRow getDailyLoginRewardRow(unsigned n) const;
  BigWinnerRewardRow getBigWinnerRewardRow(unsigned n) const;
  CorpseFlowerRewardRow getCorpseFlowerRewardRow(unsigned n) const;
  LineRewardRow getLineRewardRow(unsigned n) const;
  ScoreRewardRow getScoreRewardRow(unsigned n) const;
  StrengthenRewardRow getStrengthenRewardRow(unsigned n) const;
  DailyShareRewardRow getDailyShareRewardRow(unsigned n) const;
  PraiseRewardRow getPraiseRewardRow(unsigned n) const;

  // When there is no next row the result is again a default row, with 0 as its key, and not a
  // repeat of the last one.
  DailyLoginRewardRow getNextDailyLoginRewardRow(unsigned n) const;
  BigWinnerRewardRow getNextBigWinnerRewardRow(unsigned n) const;
  CorpseFlowerRewardRow getNextCorpseFlowerRewardRow(unsigned n) const;
  LineRewardRow getNextLineRewardRow(unsigned n) const;
  ScoreRewardRow getNextScoreRewardRow(unsigned n) const;
  StrengthenRewardRow getNextStrengthenRewardRow(unsigned n) const;
  DailyShareRewardRow getNextDailyShareRewardRow(unsigned n) const;
  PraiseRewardRow getNextPraiseRewardRow(unsigned n) const;

  // Here the default row has type -1 and value 0, so type tells whether the row was found.
  AdditionRow getAdditionRow(int type) const;
  StrengthenRow getStrengthenRow(int type) const;
  // The caller owns the returned vector and its copied rows, whereas getStrengthenTable lends the
  // manager's own vector.
  std::vector<StrengthenRow> getStrengthenRowVec(int additionType) const;
  const std::vector<StrengthenRow>& getStrengthenTable() const { return strengthen_; }
  // A missing band shows as level -1. The prestige field cannot show it, because a real band may
  // start at 0.
  PrestigeRow getPrestigeRow(int prestige) const;
  PrestigeRow getNextPrestigeRow(int prestige) const;
  HeadImgStrenth getHeadImgStrenthRow(int id) const;
  // The default row has an empty props vector, so check id or the size before indexing a prop
  // column.
  HeadImgPropStrenth getHeadProrAdditionRow(int id) const;
  HeadEffectStrenth getHeadEffectTRow(int id) const;
  HeadEffectStrenthEvery getHeadEffectStrenthEvery(int id) const;
  // A missing advertisement has id 0, not -1 as in the head image rows, and its type list is
  // empty.
  AdInfoRow getAdInfoRow(int id) const;

  // Whole tables, for screens that list every row (the achievement list walks the rewards).
  const std::vector<DailyLoginRewardRow>& getDailyLoginRewardTable() const { return dailyLogin_; }
  // These accessors refer to the members themselves. Don't keep pointers or iterators to rows
  // across another load, which may move or replace them.
  const std::vector<BigWinnerRewardRow>& getBigWinnerRewardTable() const { return bigWinner_; }
  const std::vector<CorpseFlowerRewardRow>& getCorpseFlowerRewardTable() const {
    return corpseFlower_;
  }
  const std::vector<LineRewardRow>& getLineRewardTable() const { return line_; }
  const std::vector<ScoreRewardRow>& getScoreRewardTable() const { return score_; }
  const std::vector<StrengthenRewardRow>& getStrengthenRewardTable() const {
    return strengthenReward_;
  }
  const std::vector<DailyShareRewardRow>& getDailyShareRewardTable() const { return dailyShare_; }
  const std::vector<PraiseRewardRow>& getPraiseRewardTable() const { return praise_; }
  const std::vector<AdditionRow>& getAdditionTable() const { return addition_; }
  const std::vector<PrestigeRow>& getPrestigeTable() const { return prestige_; }
  const std::vector<HeadImgStrenth>& getHeadImgTable() const { return headImg_; }
  const std::vector<HeadImgPropStrenth>& getHeadImgPropTable() const { return headImgProp_; }
  const std::vector<HeadEffectStrenth>& getHeadEffectTable() const { return headEffect_; }
  const std::vector<HeadEffectStrenthEvery>& getHeadEffectEveryTable() const {
    return headEffectEvery_;
  }
  const std::vector<AdInfoRow>& getAdInfoTable() const { return adInfo_; }

 private:
  LogicTableMgr() = default;

  std::vector<DailyLoginRewardRow> dailyLogin_;
  std::vector<BigWinnerRewardRow> bigWinner_;
  std::vector<CorpseFlowerRewardRow> corpseFlower_;
  std::vector<LineRewardRow> line_;
  std::vector<ScoreRewardRow> score_;
  std::vector<StrengthenRewardRow> strengthenReward_;
  std::vector<DailyShareRewardRow> dailyShare_;
  std::vector<PraiseRewardRow> praise_;
  std::vector<AdditionRow> addition_;
  std::vector<StrengthenRow> strengthen_;
  std::vector<PrestigeRow> prestige_;
  std::vector<HeadImgStrenth> headImg_;
  std::vector<HeadImgPropStrenth> headImgProp_;
  std::vector<HeadEffectStrenth> headEffect_;
  std::vector<HeadEffectStrenthEvery> headEffectEvery_;
  std::vector<AdInfoRow> adInfo_;
};

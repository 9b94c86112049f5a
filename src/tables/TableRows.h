// The typed rows of the sixteen configuration tables, one struct per table; the field names are
// the tables' column names. Default-constructed rows are the "not found" rows the lookups return.
#pragma once

#include <string>
#include <vector>

struct DailyLoginRewardRow {
  int days = 0;
  int coin = 0;
  int prestige = 0;
};

struct BigWinnerRewardRow {
  int count = 0;
  int coin = 0;
  int prestige = 0;
};

struct CorpseFlowerRewardRow {
  int num = 0;
  int coin = 0;
  int prestige = 0;
};

struct LineRewardRow {
  int lines = 0;
  int coin = 0;
  int prestige = 0;
};

struct ScoreRewardRow {
  int scores = 0;
  int coin = 0;
  int prestige = 0;
};

struct StrengthenRewardRow {
  int count = 0;
  int coin = 0;
  int prestige = 0;
};

struct DailyShareRewardRow {
  int count = 0;
  int coin = 0;
  int prestige = 0;
  int life = 0;
};

struct PraiseRewardRow {
  int count = 0;
  int coin = 0;
  int prestige = 0;
};

struct AdditionRow {
  int type = -1;  // eAdditionType
  float value = 0;
};

struct StrengthenRow {
  int type = -1;  // strengthen item id
  int addition_type = -1;
  float value = 0;
  int level = 0;
};

struct PrestigeRow {
  int level = -1;
  std::string name;
  int prestige = 0;  // lower threshold of the band
  int daily_cut = 0;
};

struct HeadImgStrenth {
  int id = -1;
  int TimeAdd = 0;
  int starScoreAdd = 0;
  int FastRemoveRowAdd = 0;
  int UnMatchTimeAdd = 0;
  int GetWatchTimeAdd = 0;
  int BaseScoreAdd = 0;
  int UserToolScoreAdd = 0;
  int MineToswammScoreAdd = 0;
  int RemoveRows = 0;
  int RemoveRowsAdd = 0;
  int RemoveAddPowerRows = 0;
  double SettleAccountsAdd = 0;
  int level = 0;
};

// Points that using each of the 12 prop kinds earns with a head image.
struct HeadImgPropStrenth {
  int id = -1;
  std::vector<int> props;  // columns eNPT_Prop01 … eNPT_Prop12
};

struct HeadEffectStrenth {
  int id = -1;
  std::string dec;
};

struct HeadEffectStrenthEvery {
  int id = -1;
  std::vector<int> have;  // effect ids
};

struct AdInfoRow {
  int id = 0;
  int probability = 0;
  std::vector<int> type;
  int firstProbability = 0;
};

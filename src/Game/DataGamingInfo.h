// The small per-game records held by the game data manager: the running game (DataGamingInfo,
// byte-copied into match recovery units), the current match and the start parameters of the next
// game.
#pragma once

#include <type_traits>

struct DataGamingInfo {
  int result = 0;  // 0 lost, 1 passed, 2 passed with three lives; later the stars earned
  int mineRevives = 0;
  int timeRevives = 0;
  int lives = 3;
  int timeLeft = 90;
  int totalTime = 90;
  int rowsRemoved = 0;
  int score = 0;
  int lineMines = 0;
  bool isInterrupted = false;
  bool isOutOfLives = false;
  bool isTimedGame = false;
  bool isFinished = false;
  // Score subtotals for the settlement screen.
  int itemUseScore = 0;
  int extraRewardScore = 0;
  int starScore = 0;
  int lifeBonus = 0;
  int timeBonus = 0;
  int mineRowScore = 0;

  void reset() { *this = DataGamingInfo{}; }
};
static_assert(sizeof(DataGamingInfo) == 64 && std::is_trivially_copyable_v<DataGamingInfo>,
              "DataGamingInfo is copied byte-wise into 64-byte recovery units");

struct DataMatchGameInfo {
  int matchId = 0;
  int coins = 0;  // the player's coins as last reported
  int level = 1;
  int expPercent = 0;  // the player's experience percentage shown by the settlement
  int round = 1;
};

enum eStartMode : int {
  eSM_SingleMission = 0,
  eSM_MatchBoard = 1,
  eSM_MapEditor = 2,
  eSM_Tutorial = 3,
};

struct DataGameStartInfo {
  int startMode = eSM_SingleMission;
  int editWidth = 0;
  int editHeight = 0;
  int editMines = 0;
  int unused = 0;
  int missionIndex = 0;  // zero-based; 98 is the tutorial board
};

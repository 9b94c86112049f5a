// One-against-one, rank challenge, reward order and ranking records, and the client-side
// hand-over records that screens pass to each other. Each field notes the reply key it comes
// from; nested lists keep reply order unless the reply handling sorts them.
#pragma once

#include <string>
#include <vector>

#include "net/RecordSingleton.h"

// The match context: the online game being prepared or played.
struct TempGameResultData : RecordSingleton<TempGameResultData> {
  int source = 0;  // how the match screen was reached
  std::string opponentId;
  std::string opponentNick;
  int opponentPicId = 0;
  int matchId = 0;
  int round = 0;
  int matchState = 0;
  int listType = 0;
  int winnerCode = 0;
  int messageCount = 0;
  // Game kind: 0 one-against-one, 1 advanced, 2 reward order, 3 primary, 4 middle.
  int gameMode = 0;
  int rewardOrderIndex = 0;
};

// The result of the last match-end request.
struct CSingleMatchResultInfo : RecordSingleton<CSingleMatchResultInfo> {
  int level = 0;            // "level"
  int coinsAdd = 0;         // "coins_add"
  int coins = 0;            // "coins"
  int exp = 0;              // "exp"
  int status = 0;           // "status"
  int matchStatus = 0;      // "match_status"
  int expAdd = 0;           // "exp_add"
  int expTarget = 0;        // "exp_targ"
  int hisHiScore = 0;       // "hishiscore"
  int hisHiScoreShown = 0;  // "hishiscore"
  int rangeNumber = 0;      // "range_number"
  int rangeMinScore = 0;    // "range_min_score"
};

struct CGameListInfo {
  int type = 0;  // "type"
  // From the nested "match_event":
  int level = 0;           // "level"
  int coin = 0;            // "coin"
  std::string createTime;  // "create_time"
  std::string acct;        // "acct"
  int matchId = 0;         // "match_id"
  int matchStatus = 0;     // "match_status"
  int mapId = 0;           // "map_id"
  std::string nick;        // "nick"
  int picId = 0;           // "pic_id"
  int round = 0;           // "round"
  int diffTime = 0;        // "diff_time"
  int winner = 0;          // "winner"
  int messageCount = 0;    // "message_count"
  int acctId = 0;          // "acct_id"
};

struct CGameListData : RecordSingleton<CGameListData> {
  int status = 0;
  std::vector<CGameListInfo> list;
};

struct CGameMsgBoardListInfo {
  int type = 0;  // "type": 0 the player's own message, 1 the opponent's
  // From the nested "msg_detail":
  int matchId = 0;         // "match_id"
  std::string msg;         // "msg"
  std::string acct;        // "acct"
  std::string nick;        // "nick"
  std::string createTime;  // "create_time"
  int picId = 0;           // "pic_id"
};

struct CGameMsgBoardListData : RecordSingleton<CGameMsgBoardListData> {
  int status = 0;
  std::vector<CGameMsgBoardListInfo> list;
};

struct CMsgBoardNumData : RecordSingleton<CMsgBoardNumData> {
  int status = 0;
  int messageCount = 0;  // "message_count"
};

struct CMatchResultInfo {
  int type = 0;  // "type"
  // From the nested "match_result":
  int matchId = 0;         // "match_id"
  int round = 0;           // "round"
  std::string nick;        // "nick"
  int score = 0;           // "score"
  std::string finishTime;  // "fin_time"
};

struct CMatchResultData : RecordSingleton<CMatchResultData> {
  int status = 0;
  // "winner": the server's winner code of the match (0 none yet), as in the list entry. The list
  // entry's code is older than the round just played, so the match screen prefers this one.
  int winner = 0;
  std::vector<CMatchResultInfo> list;
};

struct CMedalRankInfo {
  int id = 0;  // "id"
  std::string nick;
  int picId = 0;
  int goldCount = 0;
  int silverCount = 0;
  int bronzeCount = 0;
  int luckCount = 0;
};

struct CPrestigeRankInfo {
  int id = 0;
  std::string nick;
  int picId = 0;
  int prestige = 0;
};

struct CScoreRankInfo {
  int usrFromId = 0;  // "usr_from_id"
  std::string nick;
  int picId = 0;
  int score = 0;
};

struct CMatchRankInfo {
  int id = 0;
  std::string nick;
  int picId = 0;
  int score = 0;
};

// One day's match board: the top entries, the list around the player and the player's place.
struct CMatchRankBoard {
  std::vector<CMatchRankInfo> top;   // "top"
  std::vector<CMatchRankInfo> list;  // "list"
  int score = 0;
  int rank = 0;          // "self_rank"
  std::string rankName;  // "rank_name": the class whose board this is
};

struct CRankInfoData : RecordSingleton<CRankInfoData> {
  // Medal board.
  std::vector<CMedalRankInfo> medalList;
  int goldCount = 0;
  int silverCount = 0;
  int bronzeCount = 0;
  int luckCount = 0;
  // Prestige board.
  std::vector<CPrestigeRankInfo> prestigeList;
  int prestige = 0;
  // Score board.
  std::vector<CScoreRankInfo> scoreList;
  int hiScore = 0;  // "hiscore"
  // Match boards.
  CMatchRankBoard yesterday;
  CMatchRankBoard today;
};

struct CRankChallengeInfo {
  std::string userId;  // the decimal "user_id"
  std::string nick;
  int picId = 0;
  int score = 0;
  int prestige = 0;
};

struct CRankChallengeData : RecordSingleton<CRankChallengeData> {
  int status = 0;
  int level = 0;
  int picId = 0;
  std::string nick;
  int coin = 0;
  int expPre = 0;           // "exp_pre"
  int vitality = 0;         // "vitality"
  int vitalitySeconds = 0;  // "vitality_seconds"
  int prestige = 0;
  int rank = 0;            // "rank", today
  int score = 0;           // "score", today
  int firstChallenge = 0;  // "first_challenge"
  std::string rankName;    // "rank_name"
  CRankChallengeInfo yesterdayFirst;
  // From "award_info":
  int awardStatus = 0;        // "status"
  std::string awardRankName;  // "rank_name"
  int awardRankIndex = 0;     // "rank_index"
  int awardCoin = 0;          // "coin"
  int awardPrestige = 0;      // "prestige"
  int awardLuckCoin = 0;      // "luck_coin"
  std::vector<CRankChallengeInfo> todayRank;
};

struct CRewardOrderInfo {
  int userId = 0;  // "user_id"
  std::string nick;
  int picId = 0;
  int mark = 0;       // "mark"
  int addExp = 0;     // "addexp"
  int attStatus = 0;  // "attstatus"
  // Beaten by this player: 2, or any larger code a later server may add.
  bool isBeaten() const { return attStatus >= 2; }
};

struct CRewardOrderData : RecordSingleton<CRewardOrderData> {
  int status = 0;
  std::string nick;
  int picId = 0;
  int level = 0;
  int expPre = 0;
  int coin = 0;
  int vitality = 0;
  int vitalitySeconds = 0;
  bool allAttacked = false;  // the list is not empty and every order in it is beaten
  std::vector<CRewardOrderInfo> list;
};

struct CYesterdayRewardInfo {
  int awardType = 0;  // "award_type"
  int rankIndex = 0;  // "rank_index"
  std::string nick;
  int awardGoldNum = 0;  // "award_gold_num"
};

struct CYesterdayRewardData : RecordSingleton<CYesterdayRewardData> {
  int status = 0;
  std::vector<CYesterdayRewardInfo> list;
};

struct KYesterdayLuckData {
  int rank = 0;
  std::string nick;
  int coin = 0;
};

struct KLuckData : RecordSingleton<KLuckData> {
  int status = 0;
  std::vector<int> todayRank;
  std::vector<int> luckNumber;
  std::vector<KYesterdayLuckData> yesterdayLuckRank;
  int todayRankCount = 0;
  int luckNumberCount = 0;
  int yesterdayLuckRankCount = 0;
};

struct CNetGameTipsNumData : RecordSingleton<CNetGameTipsNumData> {
  int count = 0;  // "count" of the one-against-one count result
};

struct CBIsFirstRankData : RecordSingleton<CBIsFirstRankData> {
  int status = 0;
  int firstPlay = 0;  // "first_play"
};

// Hand-over values between screens; not filled from replies.

// The screen to return to when a purchase, help or information screen closes.
struct CLayerJumpBackData : RecordSingleton<CLayerJumpBackData> {
  int layerId = 0;
};

// The opponent's nickname, for the message board.
struct CCurCompetitorData : RecordSingleton<CCurCompetitorData> {
  std::string nick;
};

// The person the personal-information screen shows: an account name or a decimal account id,
// with the query-by-id marker (−1 while the screen is being opened for an id, 0 otherwise).
struct CCurrPerSonalData : RecordSingleton<CCurrPerSonalData> {
  std::string person;
  int queryById = 0;
};

// Start-up progress: the first word is the chosen start-up tip.
struct CProgressData : RecordSingleton<CProgressData> {
  unsigned tipIndex = 0;
};

// Account and session records: what the registration, login, profile, version-check and
// advertisement replies leave for the screens. Each field notes the reply key it comes from.
#pragma once

#include <string>
#include <vector>

#include "net/RecordSingleton.h"

struct CRegisterData : RecordSingleton<CRegisterData> {
  int status = 0;
  std::string acct;   // "acct"
  std::string token;  // "token", when present
};

struct CUserNickData : RecordSingleton<CUserNickData> {
  int status = 0;
  std::string nick;  // "nick"
};

struct CLoginData : RecordSingleton<CLoginData> {
  int status = 0;
  std::string tokenLine;  // "Token:" + "token"
};

// The player's own account.
struct CAccountData : RecordSingleton<CAccountData> {
  int status = 0;
  int acctId = 0;                   // "acct_id"
  std::string acct;                 // "acct"
  std::string nick;                 // "nick"
  std::string password;             // set by the login handling for platform accounts
  int picId = 0;                    // "pic_id"
  int firstRecharge = 0;            // "first_recharge"
  int firstRechargeAwardTaken = 0;  // "get_fst_rge_award"
  int exp = 0;                      // "exp"
  int winner = 0;                   // "winner"
  int loser = 0;                    // "loser"
  int coin = 0;                     // "coin"
  int hisHiScore = 0;               // "hishiscore"
  int hisHiLines = 0;               // "hishilines"
  int weekHiScore = 0;              // "wkhiscore"
  int weekHiLines = 0;              // "wkhilines"
  int level = 0;                    // "level"
  int nextExp = 0;                  // "nextexp"
  int prevExp = 0;                  // "prevexp"
  int goldCount = 0;                // "gold_count"
  int silverCount = 0;              // "silver_count"
  int bronzeCount = 0;              // "bronze_count"
  int luckCount = 0;                // "luck_count"
  int goldCup = 0;                  // "gold_cup"
  int silverCup = 0;                // "silver_cup"
  int bronzeCup = 0;                // "bronze_cup"
  int goldMedal = 0;                // "gold_medal"
  int silverMedal = 0;              // "silver_medal"
  int bronzeMedal = 0;              // "bronze_medal"
  int prestige = 0;                 // "prestige"
};

// A profile being viewed (after login also the player); same keys as CAccountData.
struct CUserData : RecordSingleton<CUserData> {
  int status = 0;
  std::string acct;
  std::string nick;
  int picId = 0;
  int exp = 0;
  int winner = 0;
  int loser = 0;
  int coin = 0;
  int hisHiScore = 0;
  int hisHiLines = 0;
  int weekHiScore = 0;
  int weekHiLines = 0;
  int level = 0;
  int nextExp = 0;
  int prevExp = 0;
  int goldCount = 0;
  int silverCount = 0;
  int bronzeCount = 0;
  int luckCount = 0;
  int goldCup = 0;
  int silverCup = 0;
  int bronzeCup = 0;
  int goldMedal = 0;
  int silverMedal = 0;
  int bronzeMedal = 0;
  int prestige = 0;
};

struct CPondletSeesionID : RecordSingleton<CPondletSeesionID> {
  std::string sessionId;  // "sessionid"
};

struct CKYGuidData : RecordSingleton<CKYGuidData> {
  std::string guid;      // "guid"
  std::string account;   // guid + "@KY"
  std::string username;  // "username"
  std::string tokenKey;  // "tokenKey"
};

struct CVersionData : RecordSingleton<CVersionData> {
  int status = 0;
  std::string clientVersion;  // "c_version"
  int mustUpdate = 0;         // "must_up"
  std::string downloadUrl;    // "downurl"
  std::string serverVersion;  // "s_version"
  std::string serverAddress;  // "serv_addr"
};

struct CAdConfInfo {
  int adId = 0;              // "ad_id"
  int show = 0;              // "show"
  std::vector<int> adTypes;  // "ad_type", split at ","
  int p = 0;                 // "p"
};

struct CAdConfInfoData : RecordSingleton<CAdConfInfoData> {
  std::vector<CAdConfInfo> list;
};

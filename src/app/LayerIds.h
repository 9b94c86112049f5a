// Layer ids: the fixed numbers under which CLayerManager creates, shows and addresses every
// screen (and under which the game view is added to the game scene).
#pragma once

enum eLayerTag {
  eLT_Login = 1,           // CLoginUI
  eLT_PondletLogin = 2,    // CPondletLoginUI
  eLT_CreateRole = 3,      // CCreateRoleUI
  eLT_RankChallenge = 4,   // CRankChallenge, the hub of the menu
  eLT_MapEditorEntry = 5,  // CUI01_02
  eLT_MissionSelect = 6,   // CUI01_03
  eLT_MatchLobby = 7,      // CUI01_04
  eLT_NewMatch = 8,        // CUI01_05
  eLT_MatchRounds = 9,     // CUI01_06
  eLT_Tools = 10,          // CUI01_07
  eLT_Unused11 = 11,
  eLT_GiftBag = 12,        // CUI01_11
  eLT_MsgBoard = 13,       // CMsgBoard
  eLT_PersonalInfo = 14,   // CPersonalInfo
  eLT_CoinsShop = 15,      // CCoinsShop
  eLT_EventsPost = 16,     // CEventsPost
  eLT_FirstCharge = 17,    // CFirstCharge
  eLT_Help = 18,           // CHelpDocumentUI
  eLT_HeadImgShop = 19,    // CHeadImgShop
  eLT_Rank = 20,           // CRank
  eLT_RankState = 21,      // RankStateLayer
  eLT_RewardOrder = 22,    // CRewardOrder
  eLT_CollectedWord = 23,  // CollectedWord
  eLT_Unused24 = 24,
  eLT_GameLoading = 25,    // CGameLoadingUI
  eLT_MissionHud = 26,     // CUI02_01
  eLT_ScoreCount = 27,     // ScoreCount
  eLT_MissionResult = 28,  // CUI02_03
  eLT_MatchHud = 29,       // CUI02_04
  eLT_MatchPause = 30,     // CUI02_05
  eLT_Relive = 31,         // CUI02_06
  eLT_MissionPause = 32,   // CUI02_07
  eLT_WordOverlay = 33,    // CUI02_08
  eLT_Unused34 = 34,
  eLT_LevelUp = 35,        // CUI02_11
  eLT_WeekReward = 36,     // CUI02_12
  eLT_WaterAim = 37,       // CUI02_13
  eLT_GameView = 38,       // the game view of the game scene
  eLT_OpinionsBoard = 39,  // OpinionsBoard
  eLT_Unused40 = 40,
  eLT_FBPay = 41,       // FBPay
  eLT_FBPayVal = 42,    // FBPayVal
  eLT_MyCardBill = 43,  // MyCardBill
  eLT_Empty = 44,       // a plain empty layer
};

inline constexpr int kFirstLayerId = 1;
inline constexpr int kLastLayerId = 44;

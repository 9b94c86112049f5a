// Layer ids: the fixed numbers under which CLayerManager creates, shows and addresses every
// screen (and under which the game view is added to the game scene). Which class each id
// creates is written in the screen table (ScreenTable.cpp), only there.
#pragma once

enum eLayerTag : int {
  eLT_Login = 1,
  eLT_PondletLogin = 2,
  eLT_CreateRole = 3,
  eLT_RankChallenge = 4,
  eLT_MapEditorEntry = 5,
  eLT_MissionSelect = 6,
  eLT_MatchLobby = 7,
  eLT_NewMatch = 8,
  eLT_MatchRounds = 9,
  eLT_Tools = 10,
  eLT_Unused11 = 11,
  eLT_GiftBag = 12,
  eLT_MsgBoard = 13,
  eLT_PersonalInfo = 14,
  eLT_CoinsShop = 15,
  eLT_EventsPost = 16,
  eLT_FirstCharge = 17,
  eLT_Help = 18,
  eLT_HeadImgShop = 19,
  eLT_Rank = 20,
  eLT_RankState = 21,
  eLT_RewardOrder = 22,
  eLT_CollectedWord = 23,
  eLT_Unused24 = 24,
  eLT_GameLoading = 25,
  eLT_MissionHud = 26,
  eLT_ScoreCount = 27,
  eLT_MissionResult = 28,
  eLT_MatchHud = 29,
  eLT_MatchPause = 30,
  eLT_Relive = 31,
  eLT_MissionPause = 32,
  eLT_WordOverlay = 33,
  eLT_Unused34 = 34,
  eLT_LevelUp = 35,
  eLT_WeekReward = 36,
  eLT_WaterAim = 37,
  eLT_GameView = 38,  // the tag of the game scene's game view, not a screen
  eLT_OpinionsBoard = 39,
  eLT_Unused40 = 40,
  eLT_FBPay = 41,
  eLT_FBPayVal = 42,
  eLT_MyCardBill = 43,
  eLT_Empty = 44,  // a plain empty layer
};

inline constexpr int kFirstLayerId = 1;
inline constexpr int kLastLayerId = 44;

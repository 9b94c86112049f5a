// ScreenTable: the rows (see ScreenTable.h). Each row's factory (`screen<CLoginUI>`) creates its
// screen; the headers are included here.
#include "app/ScreenTable.h"

#include <algorithm>

#include "Game/CUI01_02.h"
#include "Game/CUI01_03.h"
#include "account/CCreateRoleUI.h"
#include "account/CLoginUI.h"
#include "account/CPondletLoginUI.h"
#include "app/CBaseUI.h"
#include "app/LayerIds.h"
#include "ui/game/CGameDialogs.h"
#include "ui/game/CGameHud.h"
#include "ui/game/CGameLoadingUI.h"
#include "ui/game/CUI02_03.h"
#include "ui/game/CUI02_08.h"
#include "ui/game/ScoreCount.h"
#include "ui/help/CHelpDocumentUI.h"
#include "ui/online/CRankChallenge.h"
#include "ui/online/CRewardOrder.h"
#include "ui/online/CUI01_04.h"
#include "ui/online/CUI01_05.h"
#include "ui/online/CUI01_06.h"
#include "ui/rewards/CFirstCharge.h"
#include "ui/rewards/CUI01_11.h"
#include "ui/rewards/CUI02_12.h"
#include "ui/rewards/CollectedWord.h"
#include "ui/shop/CCoinsShop.h"
#include "ui/shop/CHeadImgShop.h"
#include "ui/shop/CUI01_07.h"
#include "ui/shop/FBPay.h"
#include "ui/shop/FBPayVal.h"
#include "ui/shop/MyCardBill.h"
#include "ui/social/CEventsPost.h"
#include "ui/social/CMsgBoard.h"
#include "ui/social/CPersonalInfo.h"
#include "ui/social/CRank.h"
#include "ui/social/OpinionsBoard.h"
#include "ui/social/RankStateLayer.h"

namespace {

// Turns a screen class into a plain function of the type that tagScreenRow::create holds. The
// return converts Screen* to CBaseUI*, so a class used here must derive from CBaseUI and have a
// create() that can be called without arguments.
template <class Screen>
CBaseUI* screen() {
  return Screen::create();
}

CBaseUI* emptyLayer() { return CBaseUI::create(); }

// Holds only function pointers, so no screen exists until a row's create is called. A new screen
// needs its id, its header and a row at the place its id gives it. The class name is a separate
// text that the compiler does not compare with the factory, so both must be changed together.
constexpr tagScreenRow kScreens[] = {
    {eLT_Login, "CLoginUI", screen<CLoginUI>},
    {eLT_PondletLogin, "CPondletLoginUI", screen<CPondletLoginUI>},
    {eLT_CreateRole, "CCreateRoleUI", screen<CCreateRoleUI>},
    {eLT_RankChallenge, "CRankChallenge", screen<CRankChallenge>},
    {eLT_MapEditorEntry, "CUI01_02", screen<CUI01_02>},
    {eLT_MissionSelect, "CUI01_03", screen<CUI01_03>},
    {eLT_MatchLobby, "CUI01_04", screen<CUI01_04>},
    {eLT_NewMatch, "CUI01_05", screen<CUI01_05>},
    {eLT_MatchRounds, "CUI01_06", screen<CUI01_06>},
    {eLT_Tools, "CUI01_07", screen<CUI01_07>},
    {eLT_GiftBag, "CUI01_11", screen<CUI01_11>},
    {eLT_MsgBoard, "CMsgBoard", screen<CMsgBoard>},
    {eLT_PersonalInfo, "CPersonalInfo", screen<CPersonalInfo>},
    {eLT_CoinsShop, "CCoinsShop", screen<CCoinsShop>},
    {eLT_EventsPost, "CEventsPost", screen<CEventsPost>},
    {eLT_FirstCharge, "CFirstCharge", screen<CFirstCharge>},
    {eLT_Help, "CHelpDocumentUI", screen<CHelpDocumentUI>},
    {eLT_HeadImgShop, "CHeadImgShop", screen<CHeadImgShop>},
    {eLT_Rank, "CRank", screen<CRank>},
    {eLT_RankState, "RankStateLayer", screen<RankStateLayer>},
    {eLT_RewardOrder, "CRewardOrder", screen<CRewardOrder>},
    {eLT_CollectedWord, "CollectedWord", screen<CollectedWord>},
    {eLT_GameLoading, "CGameLoadingUI", screen<CGameLoadingUI>},
    {eLT_MissionHud, "CUI02_01", screen<CUI02_01>},
    {eLT_ScoreCount, "ScoreCount", screen<ScoreCount>},
    {eLT_MissionResult, "CUI02_03", screen<CUI02_03>},
    {eLT_MatchHud, "CUI02_04", screen<CUI02_04>},
    {eLT_MatchPause, "CUI02_05", screen<CUI02_05>},
    {eLT_Relive, "CUI02_06", screen<CUI02_06>},
    {eLT_MissionPause, "CUI02_07", screen<CUI02_07>},
    {eLT_WordOverlay, "CUI02_08", screen<CUI02_08>},
    {eLT_LevelUp, "CUI02_11", screen<CUI02_11>},
    {eLT_WeekReward, "CUI02_12", screen<CUI02_12>},
    {eLT_WaterAim, "CUI02_13", screen<CUI02_13>},
    {eLT_OpinionsBoard, "OpinionsBoard", screen<OpinionsBoard>},
    {eLT_FBPay, "FBPay", screen<FBPay>},
    {eLT_FBPayVal, "FBPayVal", screen<FBPayVal>},
    {eLT_MyCardBill, "MyCardBill", screen<MyCardBill>},
    {eLT_Empty, "CBaseUI", emptyLayer},
};

// findScreen's binary search relies on this order, so a misplaced row stops the build. Equal
// neighbours still count as sorted: an id entered twice would compile, and findScreen would return
// the first of the two rows.
static_assert(std::ranges::is_sorted(kScreens, {}, &tagScreenRow::id), "rows in id order");

}  // namespace

// The span points into the constant table, so it stays valid for the whole run and can be kept.
std::span<const tagScreenRow> screenTable() { return kScreens; }

const tagScreenRow* findScreen(int id) {
  // Finds the first row whose id is not below the one asked for, which need not be a match. Id 11
  // has no row and lands on eLT_GiftBag (12), so the comparison turns it into null. Id 45 lies
  // past the last row, 44, and gives the end, which must be tested before the row is read.
  auto found = std::ranges::lower_bound(kScreens, id, {}, &tagScreenRow::id);
  return found != std::end(kScreens) && found->id == id ? &*found : nullptr;
}

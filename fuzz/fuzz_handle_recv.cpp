// Fuzz target: any reply body for any request id, fed to CNetDelegate::handleRecv. The first
// byte picks the request id; the rest is the body. Nothing may crash or read out of bounds, and
// what the parsers keep obeys their rules: every picture id inside 1000 … 1021, the task lists
// eight entries or none, missions inside the star table with 0 … 3 stars.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "Game/CGameDataManager.h"
#include "engine/core/Ref.h"
#include "engine/io/Json.h"
#include "net/AccountRecords.h"
#include "net/CAppDataRecive.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"

namespace {

// Every id the dispatch table knows, and a few it does not.
constexpr int kIds[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011,
                        1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023,
                        1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035,
                        1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047,
                        1048, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059,
                        1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1070, 1071,
                        1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080, 999,  1081, 0};

void check(bool holds) {
  if (!holds) std::abort();
}

// 0 in a record never filled, else inside the picture range.
void checkPicture(int picId) { check(picId == 0 || (picId >= 1000 && picId <= 1021)); }

void checkRecords() {
  checkPicture(CAccountData::instance()->picId);
  checkPicture(CUserData::instance()->picId);
  checkPicture(CRewardOrderData::instance()->picId);
  checkPicture(TempGameResultData::instance()->opponentPicId);
  for (const auto& entry : CRewardOrderData::instance()->list) checkPicture(entry.picId);
  for (const auto& entry : CGameListData::instance()->list) checkPicture(entry.picId);
  for (const auto& entry : CGameMsgBoardListData::instance()->list) checkPicture(entry.picId);
  for (const auto& entry : CRankChallengeData::instance()->todayRank) checkPicture(entry.picId);
  for (int id : CHeadImgData::instance()->ownedIds) checkPicture(id);
  const CRankInfoData* boards = CRankInfoData::instance();
  for (const auto& entry : boards->medalList) checkPicture(entry.picId);
  for (const auto& entry : boards->prestigeList) checkPicture(entry.picId);
  for (const auto& entry : boards->scoreList) checkPicture(entry.picId);
  for (const auto& entry : boards->yesterday.list) checkPicture(entry.picId);
  for (const auto& entry : boards->today.top) checkPicture(entry.picId);
  const CTaskRewardData* tasks = CTaskRewardData::instance();
  check(tasks->done.empty() || tasks->done.size() == 8);
  check(tasks->rewarded.size() == tasks->done.size());
  for (const auto& mission : CMissionsData::instance()->list) {
    check(mission.index >= 0 && mission.index <= 30);
    check(mission.star >= 0 && mission.star <= 3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzing::scratchFolder();
  CNetDelegate* net = CNetDelegate::getInst();
  // Requests the replies send are swallowed: there is no server.
  net->setRequestObserver([](const CClientNet::tagPostInfo&) {});
  const int id = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  // Only this reply may mark the version check as passed.
  if (id == 1019) CVersionData::forceInstance()->status = -1;
  if (id == 1049 || id == 1072) {
    // Their replies change the game state, which builds whole scenes: only the parsers here.
    const engine::JsonDocument document = engine::JsonDocument::parse(body);
    if (document.root().isObject()) {
      if (id == 1049)
        CAppDataRecive::recHasOpenMissionData(document.root());
      else
        CAppDataRecive::recMatchResultData(document.root());
    }
  } else {
    const std::int32_t requestId = id;
    net->handleRecv(&requestId, body, nullptr);
  }
  checkRecords();
  // What the reply handling made for later (settings dictionaries) goes as after a frame.
  engine::AutoreleasePool::getInstance().drain();
  // An accepted configuration builds boards: widths of at least one, no cycle or divisor 0.
  if (id == 1019 && CVersionData::instance()->status == 0) {
    const DataGameParamer* parameters = CGameDataManager::getInst()->getDataGameParamer();
    for (int index = 0; index <= 4; ++index) check(parameters->getIntValue(index) >= 1);
    for (int index : {6, 8, 10, 12, 14, 20, 24}) check(parameters->getIntValue(index) != 0);
    check(parameters->getFloatValue(DataGameParamer::kFloorDivisor) != 0.0f);
    check(parameters->getFloatValue(DataGameParamer::kToolDivisor) != 0.0f);
  }
  return 0;
}

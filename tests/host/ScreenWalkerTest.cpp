// The headless run's player for the screens: from a first start against game-server it walks
// through the login, the role creation and the tutorial's skip to the mission map, and with the
// autoplayer on the boards wins the first mission and goes on to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/CGameDataManager.h"
#include "Game/DataMissionLockInfo.h"
#include "app/CGamingScence.h"
#include "host/Autoplayer.h"
#include "host/ScreenWalker.h"
#include "tests/support/server/GameAgainstServer.h"

namespace {

class ScreenWalkerTest : public testing_support::GameAgainstServer {
 protected:
  void TearDown() override {
    CGamingScence::setViewObserver({});
    GameAgainstServer::TearDown();
  }
};

TEST_F(ScreenWalkerTest, WalksANewPlayerFromTheLoginToTheSecondMission) {
  CGamingScence::setViewObserver(host::attachAutoplayer);
  start();
  host::ScreenWalker walker;
  std::vector<std::string> taps;
  const bool reached = waitFor(
      [&] {
        walker.step(engine_.frameSeconds());
        if (walker.taps() > static_cast<int>(taps.size())) taps.push_back(walker.lastTap());
        return taps.size() >= 5;
      },
      120);
  ASSERT_TRUE(reached) << testing::PrintToString(taps);
  EXPECT_EQ(taps, (std::vector<std::string>{"login start", "role confirm", "tutorial skip",
                                            "mission 1", "result next"}));
  EXPECT_GE(CGameDataManager::getInst()->getDataMissionLockInfo()->info[0], 1) << "won";
  EXPECT_EQ(CGameDataManager::getInst()->getDataGameStartInfo()->missionIndex, 1);
}

}  // namespace

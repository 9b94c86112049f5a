// The publisher login screen and the payment failures it hears (event 44): it tells them while
// the player sees it, and says nothing once the role creation has hidden it.
#include <gtest/gtest.h>

#include "Public/Prompt.h"
#include "account/CPondletLoginUI.h"
#include "app/CLayerManager.h"
#include "net/CNetDelegate.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"
#include "tests/game/ui/GameScreensTestSupport.h"

namespace {

class PondletLoginScreenTest : public ::testing::Test, public game_screens_test::ScreenFixture {};

TEST_F(PondletLoginScreenTest, APaymentFailureIsToldOnlyWhileTheScreenIsShown) {
  const struct {
    bool hiddenByRoleCreation;
    bool told;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hiddenByRoleCreation);
    auto* login = dynamic_cast<CPondletLoginUI*>(show(eLT_PondletLogin));
    ASSERT_NE(login, nullptr);
    harness.stepFor(0.5f);
    if (c.hiddenByRoleCreation) {
      EventCenter::post(kEventRoleCreationOpened);
      ASSERT_FALSE(login->isVisible());
    }
    // A publisher payment refused by the server (request 1056, status 3).
    const std::int32_t payment = 1056;
    CNetDelegate::getInst()->handleRecv(&payment, std::string(R"({"status":3})"));
    harness.stepFor(0.5f);
    EXPECT_EQ(Prompt::current() != nullptr, c.told);
    Prompt::freeInstance();
    CLayerManager::getInst()->removeLayer(eLT_PondletLogin);
    harness.stepFrames(1);
  }
}

}  // namespace

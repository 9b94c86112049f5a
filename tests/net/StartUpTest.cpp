// The launch against game-server over verified HTTPS: the network layer is installed at start,
// the version check goes to the server and CA of the game options, and start-up goes on to the
// login screen; with the server away the check fails with a retry dialog that, once the server
// is back, gets start-up going again.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Public/CCButton.h"

#include "app/AppDelegate.h"
#include "app/CLayerManager.h"
#include "app/CLogicNetSeam.h"
#include "app/GameOptions.h"
#include "app/LayerIds.h"
#include "app/Platform.h"
#include "engine/core/Director.h"
#include "net/NetDialogs.h"
#include "server/GameServer.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempDir.h"

namespace net_test {
namespace {

// Records the exit the fatal dialogs would make.
class StayingPlatform : public Platform {
 public:
  void appExit() override { ++exits; }
  int exits = 0;
};

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto platform = std::make_unique<StayingPlatform>();
    platform_ = platform.get();
    PlatformMgr::getInstance().setPlatform(std::move(platform));
    testing_support::BootOptions options;
    options.searchPaths = AppDelegate::searchPaths("Simple");
    engine_.boot(options);
  }
  void TearDown() override { CLogicNetSeam::install(nullptr); }

  void startServer(int port = 0) {
    server::GameServer::Options options;
    options.dataDir = data_.path();
    options.port = port;
    options.quiet = true;
    server_ = std::make_unique<server::GameServer>(options);
    ASSERT_TRUE(server_->start());
  }
  bool loginShown() { return CLayerManager::getInst()->getLayer(eLT_Login) != nullptr; }
  bool waitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine_.stepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  testing_support::EngineHarness engine_;
  testing_support::TempDir data_;
  std::unique_ptr<server::GameServer> server_;
  StayingPlatform* platform_ = nullptr;
};

TEST_F(StartUpTest, TheVersionCheckReachesTheServerOfTheOptionsAndStartUpGoesOn) {
  startServer();
  GameOptions options;
  options.serverUrl = "https://127.0.0.1:" + std::to_string(server_->port());
  options.caFile = server_->authorityPath();
  ASSERT_TRUE(gameMain(options));
  ASSERT_NE(CLogicNetSeam::get(), nullptr);
  EXPECT_TRUE(waitFor([this] { return loginShown(); }));
  EXPECT_EQ(CReConnectLayer::current(), nullptr);
  EXPECT_EQ(platform_->exits, 0);
}

TEST_F(StartUpTest, AFailedVersionCheckOffersARetryThatGoesOnOnceTheServerIsBack) {
  startServer();
  const int port = server_->port();
  const std::string authority = server_->authorityPath();
  server_.reset();  // away: the connection is refused
  GameOptions options;
  options.serverUrl = "https://127.0.0.1:" + std::to_string(port);
  options.caFile = authority;
  ASSERT_TRUE(gameMain(options));
  ASSERT_TRUE(waitFor([] { return CReConnectLayer::current() != nullptr; }));
  EXPECT_FALSE(loginShown());

  startServer(port);  // back, with the same authority (kept in its folder)
  // Touches wait for the scene's fade-in to end, as a player's would.
  ASSERT_TRUE(waitFor([] { return !engine::Director::getInstance().isInTransition(); }));
  CCButton* retry = CReConnectLayer::current()->getButton(CReConnectLayer::kRetryTag);
  ASSERT_NE(retry, nullptr);
  engine_.tap(testing_support::worldPosition(retry));
  EXPECT_TRUE(waitFor([this] { return loginShown(); }));
  EXPECT_EQ(CReConnectLayer::current(), nullptr);
  EXPECT_EQ(platform_->exits, 0);
}

}  // namespace
}  // namespace net_test

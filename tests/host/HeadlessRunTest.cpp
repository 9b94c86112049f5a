// The whole game run by the host as `game --headless` would run it (fixed steps, no window): it
// starts (hearing of the foreground once, as on a phone), runs a minute of game time and stops
// cleanly without a picture, sheet, frame or font missing; closing the window ends the run with
// the settings written; and the window back end works on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "Game/CNodeData.h"
#include "PixelProbe.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "host/Host.h"
#include "host/InputMapper.h"
#include "net/MatchRecords.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/TempDir.h"

namespace {

bool mentionsMissingContent(const std::string& line) {
  std::string lower;
  for (char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The engine's and the game's words for content that is not there (not network failures).
  for (const char* sign : {"missing", "cannot find the font", "unreadable", "no frame"}) {
    if (lower.find(sign) != std::string::npos) return true;
  }
  return lower.find("sound file") != std::string::npos &&
         lower.find("not found") != std::string::npos;
}

TEST(HeadlessRunTest, GameRunsAMinuteHeadlessWithNoContentMissing) {
  testing_support::TempDir writable;
  std::string error;
  // No server: its version check goes to a port nothing listens on, not to the default address
  // where a server of this machine may run.
  const int port = testing_support::closedLoopbackPort();
  ASSERT_GT(port, 0);
  const std::string server = "127.0.0.1:" + std::to_string(port);
  auto options =
      host::parseOptions({"--headless", "--fast", "--seconds", "60", "--autoplay", "--server",
                          "https://" + server, "--writable", writable.path()},
                         error);
  ASSERT_TRUE(options) << error;
  testing_support::LogCapture log;
  const int vitality = CRankChallengeData::instance()->vitality;
  EXPECT_EQ(host::runHost(*options), 0);
  std::string missing;
  for (const std::string& line : log.lines()) {
    if (mentionsMissingContent(line)) missing += line + "\n";
  }
  EXPECT_TRUE(log.contains("stopped after 60.0 s"));
  EXPECT_TRUE(log.contains("URL = https://" + server + "/")) << "the version check, refused";
  EXPECT_EQ(log.count("applicationWillEnterForeground = "), 1)
      << "the return to the foreground that comes with the start";
  const std::string foreground = log.firstStartingWith("applicationWillEnterForeground = ");
  // It follows no time away: no vitality is earned.
  const std::size_t offset = foreground.find("timeOffset = ");
  ASSERT_NE(offset, std::string::npos) << foreground;
  EXPECT_EQ(std::atoll(foreground.c_str() + offset + 13), 0) << foreground;
  EXPECT_EQ(CRankChallengeData::instance()->vitality, vitality);
  EXPECT_TRUE(missing.empty()) << missing;
}

TEST(HeadlessRunTest, BoardRunShowsAPlayableBoardWithNoContentMissing) {
  testing_support::TempDir writable;
  std::string error;
  auto options = host::parseOptions(
      {"--headless", "--fast", "--seconds", "3", "--board", "--writable", writable.path()}, error);
  ASSERT_TRUE(options) << error;
  testing_support::LogCapture log;
  EXPECT_EQ(host::runHost(*options), 0);
  std::string missing;
  for (const std::string& line : log.lines()) {
    if (mentionsMissingContent(line)) missing += line + "\n";
  }
  EXPECT_TRUE(log.contains("stopped after 3.0 s"));
  EXPECT_TRUE(missing.empty()) << missing;
  // A generated board of seven columns was built for it.
  EXPECT_EQ(CNodeData::getInst()->width, 7);
  EXPECT_GE(CNodeData::getInst()->totalRows, 14);
}

TEST(HeadlessRunTest, ScreenshotRunSavesWhatThePlayerSees) {
  testing_support::TempDir folder;
  std::string error;
  auto options =
      host::parseOptions({"--screenshot", folder.file("shot.png"), "--after", "0.5", "--fast",
                          "--host-scene", "--size", "320x480", "--writable", folder.path()},
                         error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(host::runHost(*options), 0);
  const engine::Image shot = host_testing::readPicture(folder.file("shot.png"));
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 480);
  // The host scene at half size: its sand backdrop in the corners, the logo picture in the
  // middle, the logo text below it and the caption near the bottom.
  const engine::Color4B sand{250, 236, 200, 255};
  for (auto [x, y] : {std::pair{2, 2}, {317, 2}, {2, 477}, {317, 477}}) {
    EXPECT_TRUE(host_testing::near(host_testing::pixelAt(shot, x, y), sand))
        << x << "," << y << " " << host_testing::describe(host_testing::pixelAt(shot, x, y));
  }
  struct Region {
    const char* what;
    int x, y, width, height;
  };
  for (const Region& r : {Region{"logo", 130, 210, 60, 60}, Region{"logo text", 110, 300, 100, 24},
                          Region{"caption", 100, 410, 120, 20}}) {
    EXPECT_GT(host_testing::inkCount(shot, r.x, r.y, r.width, r.height, sand),
              r.width * r.height / 20)
        << r.what;
  }
}

TEST(HeadlessRunTest, ClosingTheWindowEndsTheRunAndFlushesTheSettings) {
  testing_support::TempDir folder;
  std::string error;
  auto options = host::parseOptions(
      {"--screenshot-every", "100", "--screenshot-dir", folder.file("shots"), "--fast", "--seconds",
       "30", "--host-scene", "--size", "64x96", "--writable", folder.path()},
      error);
  ASSERT_TRUE(options) << error;
  engine::FileUtils::getInstance().setWritablePath(folder.path());
  engine::Settings::getInstance().setInt("closedCleanly", 7);  // kept in memory only so far
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Event close{};
  close.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&close), 1) << SDL_GetError();
  testing_support::LogCapture log;
  EXPECT_EQ(host::runHost(*options), 0);
  const std::string stopped = log.firstContaining("stopped after");
  EXPECT_NE(stopped.find("stopped after 0.0 s"), std::string::npos) << stopped;
  engine::Settings::getInstance().reload();
  EXPECT_EQ(engine::Settings::getInstance().getInt("closedCleanly"), 7) << "written on closing";
}

TEST(HeadlessRunTest, AResizedWindowKeepsDrawingAndTouchesInAgreement) {
  testing_support::EngineHarness harness;
  harness.boot();
  auto window = engine::SdlRenderer::createWindow("test", 320, 480);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_SetWindowSize(window->window(), 1000, 500);  // wide: the design is 333 wide in the middle
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  host::followOutputEvent(*window, resized);
  engine::Director& director = engine::Director::getInstance();
  const engine::ViewMapping& view = director.getView();
  ASSERT_EQ(view.frameSize, engine::Size(1000, 500));
  EXPECT_NEAR(view.scale, 500.0f / 960, 1e-4);

  // The frame is drawn with the same mapping touches are read with: a touch at the window's
  // centre lands on the design's centre, where the red fill shows; the bars stay black.
  engine::DrawList list;
  engine::DrawCommand& fill = list.add(engine::DrawKind::SolidRect);
  fill.size = engine::Size(640, 960);
  fill.color = engine::Color4B{255, 0, 0, 255};
  window->drawFrame(list, view);
  engine::Image frame = window->readFrame();
  ASSERT_EQ(frame.width, 1000);
  auto red = [&](int x, int y) { return frame.pixels[(y * frame.width + x) * 4] == 255; };
  EXPECT_TRUE(red(500, 250));
  EXPECT_TRUE(red(static_cast<int>(view.letterboxOrigin.x) + 1, 250));
  EXPECT_FALSE(red(static_cast<int>(view.letterboxOrigin.x) - 2, 250));
  engine::Vec2 centre = host::InputMapper::toDesign(500, 250, view);
  EXPECT_NEAR(centre.x, 320, 0.5);
  EXPECT_NEAR(centre.y, 480, 0.5);
}

}  // namespace

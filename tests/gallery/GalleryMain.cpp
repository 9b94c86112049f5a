// The gallery program (`make gallery`): draws every shot of Gallery.h on the SDL software
// renderer off screen and writes "<name>.png" of each, with index.html, into one folder; it
// fails when a picture could not be written or a step of the online part failed.
//   gallery OUT_FOLDER [WIDTH HEIGHT]      (default 320 x 480: half the design size)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceScan.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gallery OUT_FOLDER [WIDTH HEIGHT]\n");
    return 2;
  }
  const fs::path out = argv[1];
  const int width = argc > 3 ? std::atoi(argv[2]) : 320;
  const int height = argc > 3 ? std::atoi(argv[3]) : 480;
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "gallery: bad size %s x %s\n", argv[2], argv[3]);
    return 2;
  }
  setenv("GAME_SOURCE_DIR", GAME_SOURCE_DIR_DEFAULT, 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  fs::create_directories(out);

  testing_support::LogCapture log;
  gallery::Gallery gallery;
  gallery.open({static_cast<float>(width), static_cast<float>(height)});
  auto offscreen = engine::SdlRenderer::createOffscreen(width, height);
  if (offscreen == nullptr) {
    std::fprintf(stderr, "gallery: no off-screen renderer\n");
    return 1;
  }
  engine::SdlRenderer* renderer = offscreen.get();
  engine::Renderer::install(std::move(offscreen));

  int failed = 0;
  const std::vector<gallery::Shot> shots = gallery.play(
      {gallery::Part::Screens, gallery::Part::Boards, gallery::Part::Tutorial, gallery::Part::Comic,
       gallery::Part::Online},
      [&](const gallery::Shot& shot) {
        if (!renderer->saveImage(renderer->readFrame(), (out / (shot.name + ".png")).string())) {
          ++failed;
        }
      });
  gallery.close();
  // A step of the online part that failed (no server, a screen that never came) was reported
  // as the end-to-end tests report it.
  if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) ++failed;
  testing_support::writeWholeFile(out / "index.html", gallery::indexPage(shots));
  int missing = 0;
  for (const std::string& line : log.lines()) missing += gallery::isMissingContent(line);
  std::printf("gallery: %zu pictures in %s (%d not written), %d missing-content log lines\n",
              shots.size(), out.string().c_str(), failed, missing);
  for (const std::string& line : log.lines()) {
    if (gallery::isMissingContent(line)) std::printf("  %s\n", line.c_str());
  }
  return failed == 0 ? 0 : 1;
}

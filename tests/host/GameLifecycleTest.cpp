// The game hears of the background and the foreground as on a phone: one foreground call as it
// starts, then a background call per minimise and a foreground call per return, whatever other
// window events come in between.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/GameLaunch.h"

namespace {

TEST(GameLifecycleTest, OneBackgroundAndOneForegroundPerTimeAway) {
  struct Case {
    const char* what;
    std::vector<int> events;
    std::string calls;  // after the start's own "F"
  };
  const Case cases[] = {
      {"the window appears", {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED}, ""},
      {"minimised and restored",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN,
        SDL_WINDOWEVENT_RESTORED},
       "BF"},
      {"maximised and back, never away", {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED}, ""},
      {"minimised from maximised, back maximised",
       {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED,
        SDL_WINDOWEVENT_RESTORED},
       "BF"},
      {"away twice",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED,
        SDL_WINDOWEVENT_RESTORED},
       "BFBF"},
      {"focus and size say nothing",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_SIZE_CHANGED},
       ""},
  };
  for (const Case& c : cases) {
    std::string calls;
    host::GameLifecycle life([&] { calls += 'B'; }, [&] { calls += 'F'; });
    life.started();
    EXPECT_EQ(calls, "F") << c.what;
    for (int event : c.events) life.windowEvent(event);
    EXPECT_EQ(calls, "F" + std::string(c.calls)) << c.what;
    EXPECT_FALSE(life.inBackground()) << c.what;
  }
}

}  // namespace

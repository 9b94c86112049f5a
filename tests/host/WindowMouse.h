// WindowMouse: a person's mouse and keyboard at the desktop host's window, for the tests that
// play the game as `make run` shows it. Installed as a harness's input route, every touch a test
// makes becomes the left button pressed, dragged and released at the window point that shows it
// (SDL events pushed into the window's queue), the keys become Escape and F1, typing becomes
// text input events and Backspace; the host's own
// event handling (host::pumpWindowEvents with its InputMapper) delivers them before each frame,
// as the host's frame loop does.
#pragma once

#include <SDL.h>

#include <string>

#include "host/GameLaunch.h"
#include "host/InputMapper.h"
#include "tests/support/EngineHarness.h"

namespace engine {
class SdlRenderer;
}

namespace host_testing {

class WindowMouse : public testing_support::InputRoute {
 public:
  explicit WindowMouse(engine::SdlRenderer& window);

  void touchDown(int id, engine::Vec2 point) override;
  void touchMove(int id, engine::Vec2 point) override;
  void touchUp(int id, engine::Vec2 point) override;
  void backKey() override;
  void menuKey() override;
  // Text as the window system delivers typing (SDL_TEXTINPUT), and Backspace.
  void typeText(const std::string& text) override;
  void eraseKey() override { key(SDLK_BACKSPACE); }
  void beforeFrame() override { pump(); }

  // The game's launch has told it of the foreground, as the host's start does.
  void started() { lifecycle_.started(); }
  // The window point (points from its top left) that shows the design point, by the mapping
  // the host holds now.
  static SDL_Point windowPoint(engine::Vec2 design);
  // The window resized to `width` x `height` points, as a person drags its border; true once the
  // host has followed (the director's frame is the new size).
  bool resize(int width, int height);
  // Pushes one event as the window system would and lets the host handle it.
  void send(SDL_Event event);
  // Left-button events sent so far (presses, drags and releases).
  int buttonEvents() const { return buttonEvents_; }

 private:
  void pump();
  void key(SDL_Keycode code);
  SDL_Event buttonEvent(Uint32 type, engine::Vec2 point) const;

  engine::SdlRenderer& window_;
  host::InputMapper input_;
  host::GameLifecycle lifecycle_;
  SDL_Point last_{0, 0};
  bool pressed_ = false;
  int buttonEvents_ = 0;
};

}  // namespace host_testing

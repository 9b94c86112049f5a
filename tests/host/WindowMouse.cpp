// WindowMouse: see WindowMouse.h.
#include "tests/host/WindowMouse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "host/Host.h"

namespace host_testing {

// Keeps only a reference to the window, so the renderer must outlive this object.
WindowMouse::WindowMouse(engine::SdlRenderer& window)
    : window_(window), lifecycle_(host::gameDidEnterBackground, host::gameWillEnterForeground) {
  input_.typeIntoFocusedEditBox();
}

void WindowMouse::pump() {
  EXPECT_FALSE(host::pumpWindowEvents(&window_, lifecycle_, input_)) << "the window was closed";
}

// Takes the event by value, so the time stamp goes on a copy and key() can send its own event
// twice. SDL_PushEvent returns 1 only when the event was queued. A failed assertion ends this
// function alone, and the caller carries on.
void WindowMouse::send(SDL_Event event) {
  event.common.timestamp = SDL_GetTicks();
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  pump();
}

// Design y grows upwards and window y downwards, hence the flip: in a frame 640 high, a frame y of
// 100 becomes window y 540.
SDL_Point WindowMouse::windowPoint(engine::Vec2 design) {
  const engine::ViewMapping& view = engine::Director::getInstance().getView();
  const engine::Vec2 frame = view.designToFrame(design);
  // This host's window has as many pixels as points (no HiDPI on the X server).
  return {static_cast<int>(std::lround(frame.x)),
          static_cast<int>(std::lround(view.frameSize.height - frame.y))};
}

SDL_Event WindowMouse::buttonEvent(Uint32 type, engine::Vec2 point) const {
  SDL_Event event{};
  const SDL_Point at = windowPoint(point);
  if (type == SDL_MOUSEMOTION) {
    event.motion.type = type;
    event.motion.windowID = SDL_GetWindowID(window_.window());
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = at.x;
    event.motion.y = at.y;
    // Relative motion is measured from last_, which the touch methods update only after sending.
    // With last_ at (100, 200) and the new point at (130, 190), this gives 30 and -10.
    event.motion.xrel = at.x - last_.x;
    event.motion.yrel = at.y - last_.y;
  } else {
    event.button.type = type;
    event.button.windowID = SDL_GetWindowID(window_.window());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = at.x;
    event.button.y = at.y;
  }
  return event;
}

// The finger id is ignored. A second press before touchUp fails here, before anything is counted
// or sent.
void WindowMouse::touchDown(int, engine::Vec2 point) {
  ASSERT_FALSE(pressed_) << "a mouse has one left button: a second finger has no form";
  pressed_ = true;
  ++buttonEvents_;
  send(buttonEvent(SDL_MOUSEBUTTONDOWN, point));
  last_ = windowPoint(point);
}

void WindowMouse::touchMove(int, engine::Vec2 point) {
  ++buttonEvents_;
  send(buttonEvent(SDL_MOUSEMOTION, point));
  last_ = windowPoint(point);
}

void WindowMouse::touchUp(int, engine::Vec2 point) {
  pressed_ = false;
  ++buttonEvents_;
  send(buttonEvent(SDL_MOUSEBUTTONUP, point));
  last_ = windowPoint(point);
}

// Press and release are pumped separately, so the host handles the press before the release is
// queued.
void WindowMouse::key(SDL_Keycode code) {
  SDL_Event event{};
  event.key.windowID = SDL_GetWindowID(window_.window());
  event.key.keysym.sym = code;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  send(event);
  event.key.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  send(event);
}

void WindowMouse::typeText(const std::string& text) {
  // The host turns text input on while a box has the focus, before it reads the queue.
  pump();
  ASSERT_TRUE(SDL_IsTextInputActive()) << "no box takes the text";
  SDL_Event event{};
  event.text.type = SDL_TEXTINPUT;
  event.text.windowID = SDL_GetWindowID(window_.window());
  // The limit counts bytes and leaves room for the closing null. SDL2's buffer has 32 bytes, so
  // ten three-byte Chinese characters fit and eleven do not.
  ASSERT_LT(text.size(), sizeof event.text.text) << "one event's worth of text";
  SDL_strlcpy(event.text.text, text.c_str(), sizeof event.text.text);
  send(event);
}

void WindowMouse::backKey() { key(SDLK_ESCAPE); }

void WindowMouse::menuKey() { key(SDLK_F1); }

bool WindowMouse::resize(int width, int height) {
  SDL_SetWindowSize(window_.window(), width, height);
  const engine::Size wanted(static_cast<float>(width), static_cast<float>(height));
  // The window system may apply the new size late, so this polls up to 400 times with 5 ms
  // between, about two seconds, and then gives up with false.
  for (int tries = 0; tries < 400; ++tries) {
    pump();
    if (engine::Director::getInstance().getView().frameSize == wanted) return true;
    SDL_Delay(5);
  }
  return false;
}

}  // namespace host_testing

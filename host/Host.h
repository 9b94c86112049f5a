// Host: the desktop host's run. Chooses the back ends (SDL window, off-screen software surface
// for screenshots, or the null renderer headless; SDL_mixer audio), hands over to the game, and
// drives the director's frame loop with real time (or fixed steps with --fast) until the window
// closes, the run's time is up, or the game ends.
#pragma once

#include "host/HostOptions.h"

union SDL_Event;

namespace engine {
class SdlRenderer;
}

namespace host {

class GameLifecycle;
class InputMapper;

// Runs the game as the options say; the process's exit code.
int runHost(const HostOptions& options);

// An event that changes what the output can show. A new window size goes to the director, whose
// one mapping both draws frames and reads touches; a resized, exposed, restored or reset output
// is drawn again at the next frame, even of a still scene.
void followOutputEvent(engine::SdlRenderer& renderer, const SDL_Event& event);

// The window's pending events, handled as the frame loop does before every frame: text input on
// while an edit box has the focus, output changes to `renderer` (null: none) and the director,
// window changes to the game's lifecycle, the mouse and keys through `input` to the engine. True
// when the window was asked to close.
bool pumpWindowEvents(engine::SdlRenderer* renderer, GameLifecycle& lifecycle, InputMapper& input);

}  // namespace host

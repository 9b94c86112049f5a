// Host: the desktop host's run. Chooses the back ends (SDL window, off-screen software surface
// for screenshots, or the null renderer headless; SDL_mixer audio), hands over to the game, and
// drives the director's frame loop with real time (or fixed steps with --fast) until the window
// closes, the run's time is up, or the game ends.
#pragma once

#include "host/HostOptions.h"

namespace engine {
class SdlRenderer;
}

namespace host {

// Runs the game as the options say; the process's exit code.
int runHost(const HostOptions& options);

// The window changed size: the director maps the design into the renderer's new output. Frames
// are drawn and touches read with the director's one mapping.
void followWindowSize(engine::SdlRenderer& renderer);

}  // namespace host

// BoardScene: a playable board in the desktop window (`game --board`) without logging in: the
// game's match view on a generated board rich in props, grown as it scrolls, dug, signed and
// chorded with the mouse. Lives refill when they run out, so play goes on.
#pragma once

namespace host {

// Builds the board and runs its scene; false when nothing could run.
bool runBoardScene();

}  // namespace host

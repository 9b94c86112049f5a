// BoardScene: a playable board in the desktop window (`game --board`) without logging in: the
// game's match view on a generated board rich in props, grown as it scrolls, dug, signed and
// chorded with the mouse. Lives refill when they run out, so play goes on.
#pragma once

class DataGameParamer;

namespace host {

// A primary generated board with every prop and item drawn now and then (the parameters the
// server would send with the version check).
DataGameParamer previewParamer();

// Builds the board and runs its scene; false when nothing could run.
bool runBoardScene();

}  // namespace host

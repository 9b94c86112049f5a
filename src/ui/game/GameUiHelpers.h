// Small pieces the in-game screens share: frame animations of numbered picture files, the
// dimming mask of the dialogs, and the deferred close of a screen that hides itself.
#pragma once

#include <string>

namespace engine {
class Node;
class Animate;
}  // namespace engine
class CBaseUI;

// Plays the picture files `pattern` % i, i = first … last, each `frameDelay` seconds.
engine::Animate* frameAnimation(const std::string& pattern, int first, int last, float frameDelay);
// "ui_mask.png" over the whole design area at opacity 128, under the dialog's own pieces.
engine::Node* addDimMask(engine::Node* dialog, int tag);
// Hides `screen` through the layer manager and removes it at the next frame (its own menu
// callback may still be on the stack).
void closeScreen(CBaseUI* screen, int layerId);
// The tools carried into a game and the free ones start afresh for the next game.
void resetToolLists();
// Takes `node` off its tag and removes it at the next frame.
void removeAtNextFrame(engine::Node* node);

// Gallery: every screen of the game drawn once, headless, for a person to look at the whole game
// at a glance (`make gallery`) and for the test that no screen lacks a picture, frame, font or
// text. The shots: each layer id of the screen table, the game board of each mode, the steps of
// the first-run tutorial, the pages of the story comic. The network is cut off: screens show
// what they show before any reply.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {
class EngineHarness;
}

namespace gallery {

struct Shot {
  std::string name;     // the picture's file stem: "layer_18_CHelpDocumentUI"
  std::string caption;  // what it shows
};

enum class Part { Screens, Boards, Tutorial, Comic };

// Plays every shot of `parts` on the booted `harness` (the engine with the game's content; any
// renderer), calling `ready` when each is on screen. The shots in order.
std::vector<Shot> playShots(testing_support::EngineHarness& harness, const std::vector<Part>& parts,
                            const std::function<void(const Shot&)>& ready);

// The static page that shows the pictures "<name>.png" of `shots` with their captions.
std::string indexPage(const std::vector<Shot>& shots);

}  // namespace gallery

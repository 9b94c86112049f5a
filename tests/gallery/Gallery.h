// Gallery: every screen of the game drawn once, headless, for a person to look at the whole game
// at a glance (`make gallery`) and for the test that no screen lacks a picture, frame, font or
// text. The shots: each layer id of the screen table as it opens with no reply, the game board
// of each mode with its end states, the steps of the first-run tutorial, the pages of the story
// comic, and the online screens against an in-process game-server seeded with other players,
// matches, rankings and messages, as a logged-in player sees them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/server/GameAgainstServer.h"

namespace gallery {

struct Shot {
  std::string name;     // the picture's file stem: "layer_18_CHelpDocumentUI"
  std::string caption;  // what it shows
  std::string group;    // the index page's heading it stands under
};

enum class Part { Screens, Boards, Tutorial, Comic, Online };

// The game's client and its server as the gallery drives them (the test fixture of the
// end-to-end tests, used here outside any test too). open() boots the engine at `frameSize`;
// play() draws the shots; close() ends the server and the client.
class Gallery : public testing_support::GameAgainstServer {
 public:
  using Ready = std::function<void(const Shot&)>;

  void open(engine::Size frameSize);
  void close();
  testing_support::EngineHarness& harness() { return engine_; }

  // Plays every shot of `parts` (Online last: it launches the game against its server), calling
  // `ready` when each is on screen. The shots in order.
  std::vector<Shot> play(const std::vector<Part>& parts, const Ready& ready);

 protected:
  void TestBody() override {}

 private:
  void take(const std::string& name, const std::string& caption);
  void screens();
  void boards();
  void matchBoard(int kind, const char* what);
  void missionBoards();
  void tutorial();
  void comic();
  void online();
  void seedTheServer();
  void hubPopUps();
  void onlineLayer(int layer, const std::string& caption);
  void matches();
  void rankings();

  std::vector<Shot> shots_;
  const Ready* ready_ = nullptr;
  std::string group_;
  testing_support::OtherPlayer alpha_, beta_, gamma_;
};

// A log line of the engine or the game that names content it could not find: a picture, a
// sheet's frame, a font, a text.
bool isMissingContent(const std::string& line);

// The static page that shows the pictures "<name>.png" of `shots` with their captions, under a
// heading for each group.
std::string indexPage(const std::vector<Shot>& shots);

}  // namespace gallery

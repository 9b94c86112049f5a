// What the tests of the in-game screens share: the engine booted with the game's content, a
// scene layer the layer manager shows screens on, a stand-in game view under tag 38 that writes
// down the messages it gets, and the requests the network layer was asked to send.
#pragma once

#include <string>
#include <vector>

#include "app/CBaseUI.h"
#include "net/CClientNet.h"
#include "tests/game/support/ShellTestSupport.h"

namespace game_screens_test {

// The game view stand-in: each message with the int it carries (0 when none).
class RecordingView : public CBaseUI {
 public:
  struct Message {
    int type;
    int value;
  };
  static RecordingView* create() { return engine::createObject<RecordingView>(); }
  void dispath(int type, void* data) override {
    messages.push_back({type, data != nullptr && type != 13 ? *static_cast<int*>(data) : 0});
  }
  bool received(int type) const;
  int valueOf(int type) const;
  std::vector<Message> messages;
};

class ScreenFixture {
 public:
  ScreenFixture();
  ~ScreenFixture();
  // The screen of `id` (shown through the layer manager), or null.
  CBaseUI* show(int id, int zOrder = 0);
  CBaseUI* layer(int id) const;
  // The requests sent with `id`.
  std::vector<CClientNet::tagPostInfo> requests(int id) const;
  // Taps the menu item with `tag` of the screen `id` (found anywhere under it).
  bool tapItem(int id, int tag);

  testing_support::EngineHarness harness;
  shell_test::RecordingPlatform* platform = nullptr;
  engine::Node* sceneLayer = nullptr;
  RecordingView* view = nullptr;
  std::vector<CClientNet::tagPostInfo> sent;
};

}  // namespace game_screens_test

// ShellTestSupport: what the tests of the application shell share: the engine booted headless
// with the game's search paths, a platform that records what the game asked of it, and a
// screen that records the gestures and control changes it received.
#pragma once

#include <string>
#include <vector>

#include "app/CBaseUI.h"
#include "app/Platform.h"
#include "tests/support/EngineHarness.h"

namespace shell_test {

// The Simplified Chinese search paths of the launch.
testing_support::BootOptions gameBootOptions();

// Records every call the game makes on the platform (by name and arguments).
class RecordingPlatform : public Platform {
 public:
  explicit RecordingPlatform(int channel = 1000001, int account = 0)
      : channel_(channel), account_(account) {}
  int getAccountType() override { return account_; }
  int getChannelType() override { return channel_; }
  void showAD(bool flag) override { calls.push_back(flag ? "showAD 1" : "showAD 0"); }
  void showFullAD(bool flag) override { calls.push_back(flag ? "showFullAD 1" : "showFullAD 0"); }
  void showIntegralWall(bool flag) override {
    calls.push_back(flag ? "showIntegralWall 1" : "showIntegralWall 0");
  }
  void hideAD(int type) override { calls.push_back("hideAD " + std::to_string(type)); }
  void pause() override { calls.push_back("pause"); }
  void openURL(const std::string& url, bool exitAfter) override {
    calls.push_back("openURL " + url + (exitAfter ? " exit" : ""));
  }
  void appExit() override { calls.push_back("appExit"); }
  void showToolbar(bool show) override { calls.push_back(show ? "toolbar 1" : "toolbar 0"); }
  bool isPlayMusic() override { return playMusic; }

  std::vector<std::string> calls;
  bool playMusic = false;

 private:
  int channel_;
  int account_;
};

// A handler beneath everything (priority 100) that counts the touches reaching it.
class Beneath : public engine::Layer {
 public:
  static Beneath* create() { return engine::createObject<Beneath>(); }
  bool init() override {
    if (!engine::Layer::init()) return false;
    setTouchPriority(100);
    setTouchEnabled(true);
    return true;
  }
  bool onTouchBegan(engine::Touch*) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

// Installs a RecordingPlatform and returns it (owned by the platform manager).
RecordingPlatform* installRecordingPlatform(int channel = 1000001, int account = 0);

// While it lives, the request catalogue's requests are kept here instead of reaching the
// transport: a shell test never talks to whatever answers (or refuses) at the default address,
// whose late failure dialog could otherwise land in the middle of the test.
class OfflineNetwork {
 public:
  OfflineNetwork();
  ~OfflineNetwork();
  OfflineNetwork(const OfflineNetwork&) = delete;
  OfflineNetwork& operator=(const OfflineNetwork&) = delete;
  // The URLs asked for so far, in order.
  const std::vector<std::string>& urls() const { return urls_; }

 private:
  std::vector<std::string> urls_;
};

// A screen that writes down what reached it, one line per call.
class RecordingScreen : public CBaseUI {
 public:
  static RecordingScreen* create() { return engine::createObject<RecordingScreen>(); }
  void shortTouch(engine::Vec2 p) override { note("short", p); }
  void longTouch(engine::Vec2 p) override { note("long", p); }
  void touchDown(engine::Vec2 p) override { note("down", p); }
  void touchUp(engine::Vec2 p) override { note("up", p); }
  void touchSlide(engine::Vec2 start, engine::Vec2 end) override;
  void touchesExpand(bool apart) override { events.push_back(apart ? "apart" : "together"); }
  void lostControll() override;
  void onControll() override;
  void dispath(int type, void* data) override {
    events.push_back("message " + std::to_string(type));
  }

  std::vector<std::string> events;
  // Shared by every recording screen: the order of control changes across screens.
  static std::vector<std::string>& controlLog();

 private:
  void note(const char* what, engine::Vec2 p);
};

}  // namespace shell_test

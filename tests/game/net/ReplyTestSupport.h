// ReplyTestSupport: what the reply-handling tests share: a running scene whose screens record
// their layer messages, a platform with an account, every request the catalogue sends and every
// event the replies post.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CLayerManager.h"
#include "engine/core/Scene.h"
#include "net/CClientNet.h"
#include "net/CNetDelegate.h"
#include "net/EventCenter.h"
#include "tests/game/support/ShellTestSupport.h"

namespace reply_test {

class AccountPlatform : public shell_test::RecordingPlatform {
 public:
  AccountPlatform(int account) : RecordingPlatform(1000001, account) {}
  std::string getAccount() override { return "plat_acct"; }
  std::string getPassword() override { return "plat_pw"; }
  std::string getSessionId() override { return "plat_session"; }
  void initUmsGetUID(const std::string& nick) override { calls.push_back("uid " + nick); }
};

// Records every event id posted (with the status when the data is one).
class EventLog : public Handler {
 public:
  void listen(std::initializer_list<int> ids) {
    for (int id : ids) EventCenter::subscribe(id, this);
  }
  void handleEvents(int eventId, void* data) override { events.push_back(eventId); }
  std::vector<int> events;
};

class ReplyTest : public ::testing::Test {
 protected:
  void SetUp() override { boot(0); }
  void TearDown() override {
    net()->setRequestObserver({});
    net()->resetLaunchState();
    CLayerManager::getInst()->reset();
  }
  // Boots with a platform of account kind `kind`; screens 1 … 39 record their messages.
  void boot(int kind) {
    sent.clear();
    harness.boot(shell_test::gameBootOptions());
    auto owned = std::make_unique<AccountPlatform>(kind);
    platform = owned.get();
    PlatformMgr::getInstance().setPlatform(std::move(owned));
    engine::Scene* scene = engine::Scene::create();
    sceneLayer = engine::Layer::create();
    scene->addChild(sceneLayer);
    harness.run(scene);
    CLayerManager::getInst()->setCurSence(sceneLayer);
    for (int id = 1; id <= 39; ++id) {
      CLayerManager::getInst()->registerScreen(
          id, [] { return shell_test::RecordingScreen::create(); });
    }
    net()->setRequestObserver(
        [this](const CClientNet::tagPostInfo& request) { sent.push_back(request); });
  }
  static CNetDelegate* net() { return CNetDelegate::getInst(); }
  void receive(int id, const std::string& body, const CClientNet::tagPostInfo* answered = nullptr) {
    std::int32_t requestId = id;
    net()->handleRecv(&requestId, body, answered);
  }
  // Shows screen `id` so that its messages are recorded.
  shell_test::RecordingScreen* show(int id) {
    CLayerManager::getInst()->showUI(id, true);
    return static_cast<shell_test::RecordingScreen*>(CLayerManager::getInst()->getLayer(id));
  }
  std::vector<int> sentIds() const {
    std::vector<int> ids;
    for (const auto& request : sent) ids.push_back(request.id());
    return ids;
  }

  testing_support::EngineHarness harness;
  AccountPlatform* platform = nullptr;
  engine::Layer* sceneLayer = nullptr;
  std::vector<CClientNet::tagPostInfo> sent;
};

}  // namespace reply_test

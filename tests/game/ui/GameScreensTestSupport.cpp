// What the tests of the in-game screens share (see GameScreensTestSupport.h).
#include "tests/game/ui/GameScreensTestSupport.h"

#include "app/CLayerManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/MenuItem.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "tables/LogicTableMgr.h"

namespace game_screens_test {

// Looks through every message since the view was created, so once a type has arrived this stays
// true for the rest of the test.
bool RecordingView::received(int type) const {
  for (const Message& message : messages) {
    if (message.type == type) return true;
  }
  return false;
}

// Gives the value of the first message of that type, even if later ones differ, and -1 when none
// arrived. A message without data was stored as 0.
int RecordingView::valueOf(int type) const {
  for (const Message& message : messages) {
    if (message.type == type) return message.value;
  }
  return -1;
}

ScreenFixture::ScreenFixture() {
  harness.boot(shell_test::gameBootOptions());
  platform = shell_test::installRecordingPlatform();
  LogicTableMgr::getInstance()->load();
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  scene->addChild(layer);
  harness.run(scene);
  sceneLayer = layer;
  CLayerManager::getInst()->setCurSence(layer);
  view = RecordingView::create();
  layer->addChild(view, 0, eLT_GameView);
  // The observer holds this fixture's address, so the destructor has to take it away before the
  // fixture is gone.
  CNetDelegate::getInst()->setRequestObserver(
      [this](const CClientNet::tagPostInfo& request) { sent.push_back(request); });
}

ScreenFixture::~ScreenFixture() {
  CNetDelegate::getInst()->setRequestObserver({});
  // The flag is global; a test that ends while paused would otherwise leave it set for the next
  // one.
  DataCenter::setBool(kFlagPaused, false);
  CLayerManager::getInst()->reset();
}

CBaseUI* ScreenFixture::show(int id, int zOrder) {
  CLayerManager::getInst()->showUI(id, true, zOrder);
  return layer(id);
}

CBaseUI* ScreenFixture::layer(int id) const { return CLayerManager::getInst()->getLayer(id); }

// Builds fresh entries with only the url and body copied, in the order they were sent.
std::vector<CClientNet::tagPostInfo> ScreenFixture::requests(int id) const {
  std::vector<CClientNet::tagPostInfo> found;
  for (const CClientNet::tagPostInfo& request : sent) {
    if (request.id() == id) {
      found.push_back({});
      found.back().url = request.url;
      found.back().body = request.body;
    }
  }
  return found;
}

// True means that a touch was made on a shown item, not that the item reacted to it. The touch
// goes to a position on the screen, as a player's would.
bool ScreenFixture::tapItem(int id, int tag) {
  CBaseUI* screen = layer(id);
  if (screen == nullptr) return false;
  engine::Node* item = testing_support::findNode(screen, [tag](engine::Node* node) {
    return node->getTag() == tag && dynamic_cast<engine::MenuItem*>(node) != nullptr;
  });
  if (item == nullptr || !testing_support::isShown(item)) return false;
  harness.tap(testing_support::worldPosition(item));
  return true;
}

}  // namespace game_screens_test

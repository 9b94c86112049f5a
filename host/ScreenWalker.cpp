// ScreenWalker: which screen shows what the walker taps (ScreenWalker.h).
#include "host/ScreenWalker.h"

#include "Game/CGameDataManager.h"
#include "Game/CUI01_03.h"
#include "Game/DataMissionLockInfo.h"
#include "account/CCreateRoleUI.h"
#include "account/CLoginUI.h"
#include "app/CGameManager.h"
#include "app/CGamingScence.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "net/CClientNet.h"
#include "tutorial/CShieldLayer.h"
#include "tutorial/CTutorialView.h"
#include "ui/game/CUI02_03.h"

namespace host {
namespace {

// Looks for a known screen at intervals and sends a touch to the button that leads onward. The
// checks in step run in a fixed order, and the first tap sent ends the look; a screen whose button
// cannot be tapped lets the next check run. Lookups pass null along instead of failing, and tap
// turns a missing or hidden button into false.
constexpr int kFinger = 8;  // the autoplayer's finger is 7

// Null when the layer is absent, of another class, hidden or not controllable, so callers need one
// test.
template <class Screen>
Screen* shownScreen(int layer) {
  auto* screen = dynamic_cast<Screen*>(CLayerManager::getInst()->getLayer(layer));
  return screen != nullptr && screen->isVisible() && screen->isControllable() ? screen : nullptr;
}

// Accepts a null parent so that lookups can be nested without checks between them.
engine::Node* child(engine::Node* parent, int tag) {
  return parent != nullptr ? parent->getChildByTag(tag) : nullptr;
}

// Visible up to the running scene: a button hidden with its panel is not pressed.
bool isShown(const engine::Node* node) {
  const engine::Node* top = node;
  for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
    top = n;
  }
  // The null test matters when no scene runs: `top` and the running scene would both be null and
  // compare equal.
  return node != nullptr && top == engine::Director::getInstance().getRunningScene();
}

CTutorialView* tutorialView() {
  CGameSence* scene = CGameManager::getInst()->getCurrentScene();
  return scene != nullptr ? dynamic_cast<CTutorialView*>(scene->getChildByTag(eLT_GameView))
                          : nullptr;
}

}  // namespace

void ScreenWalker::step(float dt) {
  sinceLook_ += dt;
  if (sinceLook_ < kLookInterval) return;
  // Set to zero, not reduced by the interval, so a frame of 2 seconds gives one look instead of
  // four. A look given up below also waits the full interval again.
  sinceLook_ = 0;
  // A reply still on its way may change the screen: look again when it has arrived.
  if (CClientNet::getInst()->inFlight() > 0 || engine::Director::getInstance().isInTransition())
    return;

  if (auto* login = shownScreen<CLoginUI>(eLT_Login)) {
    if (!login->getCurrentAccount().empty() &&
        tap(child(child(login, CLoginUI::kStartViewTag), CLoginUI::kStartTag), "login start"))
      return;
  }
  if (auto* role = shownScreen<CCreateRoleUI>(eLT_CreateRole)) {
    engine::Node* panel = child(role, CCreateRoleUI::kPanelTag);
    auto* nick = dynamic_cast<engine::EditBox*>(child(panel, CCreateRoleUI::kNickBoxTag));
    if (role->isBuilt() && nick != nullptr && !nick->getText().empty() &&
        tap(child(panel, CCreateRoleUI::kConfirmTag), "role confirm"))
      return;
  }
  if (CTutorialView* tutorial = tutorialView()) {
    if (tap(child(tutorial->getShield(), CShieldLayer::kTagSkip), "tutorial skip")) return;
  }
  if (auto* map = shownScreen<CUI01_03>(eLT_MissionSelect)) {
    // The count of open missions plus one; the newest open mission's button has its number.
    const int newest = CGameDataManager::getInst()->getDataMissionLockInfo()->getMaxUnlockIdx() - 1;
    // With three open missions getMaxUnlockIdx gives 4, so the button with tag 3 is tapped.
    if (tap(child(map->getMainMenu(), newest), "mission " + std::to_string(newest))) return;
  }
  if (auto* result = shownScreen<CUI02_03>(eLT_MissionResult)) {
    const int button = result->isPassed() ? CUI02_03::kNextTag : CUI02_03::kRetryTag;
    tap(child(result->getMainMenu(), button), result->isPassed() ? "result next" : "result retry");
  }
}

// True means that the touches were sent, not that the button reacted; `lastTap_` and `taps_`
// change only then.
bool ScreenWalker::tap(engine::Node* button, const std::string& what) {
  if (!isShown(button)) return false;
  const engine::Vec2 at = button->convertToWorldSpace(button->getAnchorPointInPoints());
  engine::TouchDispatcher& touches = engine::TouchDispatcher::getInstance();
  // Began and ended at one point within one call, so no movement or holding time makes it a drag
  // or a long press.
  touches.touchBegan(kFinger, at);
  touches.touchEnded(kFinger, at);
  lastTap_ = what;
  ++taps_;
  engine::log("walker: %s", what.c_str());
  return true;
}

}  // namespace host

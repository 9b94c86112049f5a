// TutorialPlayer: see TutorialPlayer.h.
#include "tests/support/TutorialPlayer.h"

#include "app/CGameManager.h"
#include "app/CGamingScence.h"
#include "app/LayerIds.h"
#include "tests/support/BoardPlay.h"
#include "tests/support/EngineHarness.h"
#include "tutorial/CShieldLayer.h"
#include "tutorial/CTutorialView.h"

namespace testing_support {
namespace {

// Away from the board's cells, the skip button and every operate area.
constexpr engine::Vec2 kTapOn{600, 700};
// The signal that ends followThePointers() and from which clearTheBoard() gets a view to play on.
constexpr int kHandOver = 11;

}  // namespace

// Looked up anew on each call, so no pointer is kept across a scene change. Null as well when the
// scene's game view is of another type.
CTutorialView* TutorialPlayer::view() {
  CGameSence* scene = CGameManager::getInst()->getCurrentScene();
  return scene != nullptr ? dynamic_cast<CTutorialView*>(scene->getChildByTag(eLT_GameView))
                          : nullptr;
}

// Needs a tutorial view. An area at (100, 200) sized 80 x 40 gives (140, 220).
engine::Vec2 TutorialPlayer::areaCentre() const {
  const engine::Rect& area = view()->getShield()->getOperateArea();
  return {area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2};
}

// Each round steps half a second, then answers the signal it finds. The limit of 80 rounds ends
// the loop if the script stalls; only taps and drags on an operate area are counted.
int TutorialPlayer::followThePointers() {
  int taught = 0;
  for (int guard = 0;
       guard < 80 && view() && view()->hasScript() && view()->getSignal() != kHandOver; ++guard) {
    harness_.stepFor(0.5f);
    const int signal = view()->getSignal();
    if (observer_ &&
        (signal == 0 || signal == 1 || signal == 3 || signal == 4 || signal == 6 || signal == 7)) {
      observer_(signal);
    }
    switch (signal) {
      case 0:
      case 1:
        harness_.tap(areaCentre());
        ++taught;
        break;
      case 3:
        harness_.drag(areaCentre(), areaCentre() + engine::Vec2{60, 0});
        ++taught;
        break;
      case 4:
      case 6:
        harness_.tap(kTapOn);
        break;
      case 7:
        // This signal gets a further half second before its tap, so its round takes a full second.
        harness_.stepFor(0.5f);
        harness_.tap(kTapOn);
        break;
      default:
        break;  // a delay or an animation is running
    }
  }
  return taught;
}

void TutorialPlayer::clearTheBoard() {
  // The qualified name calls the free function, not this method again. The lambda yields null
  // unless the tutorial is at the hand-over signal.
  testing_support::clearTheBoard(harness_, []() -> CNodeView* {
    CTutorialView* tutorial = view();
    return tutorial != nullptr && tutorial->getSignal() == kHandOver ? tutorial : nullptr;
  });
}

void TutorialPlayer::finishTheScript() {
  // At most 20 rounds of half a second; a round that finds a signal other than 6 only lets time
  // pass.
  for (int guard = 0; guard < 20 && view() && view()->hasScript(); ++guard) {
    harness_.stepFor(0.5f);
    if (view()->getSignal() != 6) continue;
    if (observer_) observer_(6);
    harness_.tap(kTapOn);
  }
}

}  // namespace testing_support

// CGamingScence: the gaming state. It opens the loading screen; when loading ends (message -1)
// it builds the game view of the start mode under tag 38 with its heads-up display and music.
// Message 0 opens the pause menu; a system pause asks the display for it (event 22).
#pragma once

#include <functional>

#include "app/CGameSence.h"
#include "net/EventIds.h"

class CBaseUI;

class CGamingScence : public CGameSence {
 public:
  // Builds the game view of a start mode (0 mission, 1 match, 2 editor, 3 tutorial) for
  // `missionIndex`; `tutorial` tells a mission with a script. Installed by the board views.
  using ViewFactory = std::function<CBaseUI*(int startMode, int missionIndex, bool tutorial)>;

  static CGamingScence* create() { return engine::createObject<CGamingScence>(); }
  bool init() override;
  void pause() override;
  void dispath(int type, void* data) override;

  static void setViewFactory(ViewFactory factory);
  // Told of every game view once it is in the scene: the desktop host's autoplayer takes the
  // board this way. Empty: nobody is told.
  using ViewObserver = std::function<void(CBaseUI* view)>;
  static void setViewObserver(ViewObserver observer);

 private:
  void buildGameView();
};

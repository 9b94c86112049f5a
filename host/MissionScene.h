// MissionScene: one mission of the game straight from the desktop host (`game --mission N`),
// without logging in or walking the menus: the game scene of the gaming state with the mission's
// start data, which loads, shows the mission display and builds the mission view on the map
// file "mission%02d.dat". With `--autoplay` the autoplayer plays it.
#pragma once

#include "app/CGamingScence.h"

class CReplayPlayer;
class CSingleGameView;

namespace host {

// Changes the game to the gaming state on mission `mission` (one-based; 99 is the first-run
// board). With `autoplay` every board it builds gets the autoplayer.
void startMission(int mission, bool autoplay);
// The same, telling `observer` of every board it builds (a replay's player).
void startMission(int mission, CGamingScence::ViewObserver observer);
// The mission view once the loading screen has built it, else null.
CSingleGameView* missionView();
// The running mission has ended, and whether it was won.
bool missionEnded();
bool missionWon();
// The game's folders as search paths (unless some are set already) and its tables loaded, as
// the game itself has them when a mission starts. Before a replay's clock starts, so that what
// the start reads (the loading tips) is there.
void prepareMissionData();
// Starts the game `player` holds as the game started it, the player's clock and seed set at the
// point the recording set them: a mission, or a match board with the records it started from
// put back first (recording off). False when nothing could run.
bool runReplayScene(CReplayPlayer& player);
// Runs the scene (with the search paths above); false when nothing could run.
bool runMissionScene(int mission, bool autoplay);
bool runMissionScene(int mission, CGamingScence::ViewObserver observer);

}  // namespace host

// CSingleGameView: a single mission on the fixed board of its map file, played against the clock
// until every safe cell is dug and every mine signed. It checks for the win twice a second, scrolls
// only as far as the board's last row, offers one time purchase when the clock runs out and ends
// with exactly one outcome: won (event 9, the display then opens the result) or lost (event 8 and
// the result screen). The mission display (layer 26) gives it control; the tutorial derives from
// it.
#pragma once

#include "Game/CNodeView.h"
#include "net/EventIds.h"

class CSingleGameView : public CNodeView {
 public:
  // Sent to the mission display once the board is up: it plays its start countdown.
  static constexpr int kMsgGameStart = 1;
  static constexpr float kPassCheckSeconds = 0.5f;

  static CSingleGameView* create() { return engine::createObject<CSingleGameView>(); }
  bool init() override;
  void onExit() override;

  void gameStart(float dt);
  void checkOutGamePass(float dt);
  void doPassOverAction(float dt);
  void passOver() override;
  void gameOver() override;
  void update(float dt) override;
  void dispath(int type, void* data) override;
  void enableAutoTips() override;

  bool isPassHandled() const { return passHandled; }
  // False when the map file could not be loaded (the view then goes back to the mission list).
  bool hasBoard() const { return boardLoaded_; }

 protected:
  // The one-based mission number the analytics service is told.
  int missionNumber() const;
  // Set when the win has been noticed; no loss can follow it.
  bool passHandled = false;

 private:
  bool loadBoard();
  // The mission ended one way or the other: the second outcome of a game is ignored.
  bool isDecided() const;
  bool boardLoaded_ = false;
};

// CMatchGameView: the endless generated board of a one-against-one round, a rank challenge or a
// reward order. It grows a block below whenever the scroll needs one, drops the blocks far above
// every 5 s (cells and sprites), and ends when the clock runs out or the lives are gone. The board
// rules are CNodeView's; the match heads-up display (layer 29) gives it control and scores it.
#pragma once

#include "Game/CNodeView.h"
#include "Game/DataGameParamer.h"
#include "net/EventIds.h"

class CMatchGameView : public CNodeView {
 public:
  // Event 10: the match board is over (the display adds its end bonus and settles).
  static constexpr float kCleanUpSeconds = 5;
  // A sprite whose y plus the clip layer's scrolled height lies above this is far out of sight.
  static constexpr float kOutOfSightY = 1920;

  static CMatchGameView* create() { return engine::createObject<CMatchGameView>(); }
  bool init() override;
  void onExit() override;
  void update(float dt) override;
  // Appends one block below the board with its sprites; false when the model could not grow.
  bool extendMap();
  // Drops every block far out of sight and removes the sprites and effects far above.
  void updateAreaViewData(float dt);
  void gameOver() override;

 private:
  // Appends blocks until the rows of a window whose top row is `top` all exist and `top` no
  // longer passes the extension row: a block shorter than the window needs more than one.
  void extendFor(int top);
  void removeSpritesOutOfSight();
  bool isOutOfSight(const engine::Node* node) const;
};

// CTutorialView: a mission with a teaching script. It runs the mission's board as CSingleGameView
// does and reads "mission_script%02d.txt" line by line: each line is a command that shows an
// effect on the shield layer (CShieldLayer) or waits for a signal, the gesture being taught, a
// delay or a board event. The first-run tutorial is the same view on mission 99 with no display.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Game/CSingleGameView.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "net/EventIds.h"
#include "tutorial/TextReader.h"

#include "tutorial/CShieldLayer.h"
struct tagNodeData;

class CTutorialView : public CSingleGameView {
 public:
  static constexpr int kShieldZOrder = 1988;
  // Results of a command handler.
  static constexpr int kContinue = 1;
  static constexpr int kBlock = 2;
  static constexpr int kEnded = -1;
  // A command whose arguments could not be read did nothing; the script goes on.
  static constexpr int kSkipped = 0;
  static constexpr int kCommandCount = 32;

  using Command = int (CTutorialView::*)(Lexer&);

  static CTutorialView* create() { return engine::createObject<CTutorialView>(); }
  ~CTutorialView() override;
  bool init() override;
  void onExit() override;

  // Starts reading at the next line (the awaited signal is cleared first).
  void playScript();
  void step();
  int parserString(const std::string& line);
  // The handler of a command name; null when no command has that exact name.
  static Command parseCommand(const std::string& name);

  int getSignal() const { return signal_; }
  void setSignal(int signal) { signal_ = signal; }
  bool hasScript() const { return reader_ != nullptr; }
  CShieldLayer* getShield() const { return shield_.get(); }
  // Runs `reader`'s lines as the view's script (init does this with the mission's file).
  void runScript(std::unique_ptr<TextReader> reader);
  bool isFirstRun() const { return firstRun_; }

  // --- input, from the shield or (after "gameStart") from the view's own gestures ---
  void shortTouch(engine::Vec2 point) override;
  void longTouch(engine::Vec2 point) override;
  void touchSlide(engine::Vec2 start, engine::Vec2 end) override;
  // Every touch-down on the shield: signals 4, 6 and 7 resume on any touch.
  void shieldTouchDown();
  // The story's reveal is complete (by itself or by a touch).
  void storyComplete();
  void passOver() override;
  void handleEvents(int eventId, void* data) override;

  // --- the commands ---
  int idleCmd(Lexer& lexer);
  int setOperateAreaCmd(Lexer& lexer);
  int showTipsCmd(Lexer& lexer);
  int hideTipsCmd(Lexer& lexer);
  int waitForSignalCmd(Lexer& lexer);
  int delayCmd(Lexer& lexer);
  int showCartoonCmd(Lexer& lexer);
  int hideCartoonCmd(Lexer& lexer);
  int showStoryCmd(Lexer& lexer);
  int hideStoryCmd(Lexer& lexer);
  int playDigGrassShowCmd(Lexer& lexer);
  int playSignMineShowCmd(Lexer& lexer);
  int defaultSignMineCmd(Lexer& lexer);
  int defaultOpenGridCmd(Lexer& lexer);
  int showArrowCmd(Lexer& lexer);
  int hideArrowCmd(Lexer& lexer);
  int showDialogCmd(Lexer& lexer);
  int hideDialogCmd(Lexer& lexer);
  int showTortoiseBlinkCmd(Lexer& lexer);
  int hideTortoiseBlinkCmd(Lexer& lexer);
  int showDigitBlinkCmd(Lexer& lexer);
  int hideDigitBlinkCmd(Lexer& lexer);
  int showGrassBlinkCmd(Lexer& lexer);
  int hideGrassBlinkCmd(Lexer& lexer);
  int showGrassSafeBlinkCmd(Lexer& lexer);
  int hideGrassSafeBlinkCmd(Lexer& lexer);
  int showMaskCmd(Lexer& lexer);
  int hideMaskCmd(Lexer& lexer);
  int pushTipsAreaCmd(Lexer& lexer);
  int posTipsAreaCmd(Lexer& lexer);
  int gameStartCmd(Lexer& lexer);
  int scriptEndCmd(Lexer& lexer);

 protected:
  // Reads the line's integer arguments in order from the second token; false (and a log line
  // naming the script line) when one is missing or not a number.
  bool readArguments(Lexer& lexer, std::initializer_list<int*> values);
  // The cell (x, y) of a command, or null with a log line when it is not on the board.
  tagNodeData* commandCell(Lexer& lexer, int x, int y);
  // The cell of a command whose first two arguments are x and y; null (logged) otherwise.
  tagNodeData* readCell(Lexer& lexer, int& x, int& y);
  engine::Vec2 cellPoint(int x, int y) const;
  // The mission starts for the player: shield off, input on, hints and the mission's clock.
  void handOver();
  // Removes the shield and the view on the next frame (events 14 and 15 arrive while the bus
  // and the button that posted them are still running).
  void leaveTutorial(bool again);

 private:
  std::unique_ptr<TextReader> reader_;
  int signal_ = -1;
  // A child of the running scene, kept alive here too: whichever of the two goes first, the
  // other never holds a dangling pointer.
  engine::RefPtr<CShieldLayer> shield_;
  bool firstRun_ = false;
  bool subscribedToRows_ = false;
  bool leaving_ = false;
};

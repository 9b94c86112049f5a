// CGameManager: the game-state machine. Each state (logo, logic, menu, gaming) has its scene
// layer; changeState builds a fresh scene for the state and replaces the running one, closing
// every overlay of the old scene first. The transitions into and out of a game live here too.
#pragma once

class CGameSence;
namespace engine {
class Node;
}

class CGameManager {
 public:
  enum eGameState : int {
    eGS_Logo = 0,
    eGS_Logic = 1,
    eGS_Menu = 2,
    eGS_Gaming = 3,
  };

  static CGameManager* getInst();

  // The first scene: the logic scene, run without a transition.
  void appRun();
  void changeState(eGameState state, int menuLayerId);
  // The game state in tutorial mode while the tutorial is due (shared flag 3), else `state`.
  eGameState checkNewHand(eGameState state);

  void msgStartGame();
  // The board match type a game kind plays (0 one-against-one → 0, 1 advanced → 4, 2 reward
  // order → 1, 3 primary → 2, 4 middle → 3); −1 for another kind.
  static int boardMatchType(int kind);
  void msgRestartGame();
  void msgEditMap();
  void msgExitEditMap();
  void msgExitGame();
  void msgValidMap();
  // Pauses a running engine, resumes a paused one.
  void msgPauseGame();
  // The current scene's pause() (the application came back from the background).
  void pauseBySystem();
  void msgDispath(int type, void* data);
  void delayCallFunc(engine::Node* node) {}

  CGameSence* getCurrentScene() const { return currentScene_; }
  int getMenuLayerId() const { return menuLayerId_; }
  // Called by a scene layer as it goes, so that the manager never keeps a freed scene (does
  // nothing, and creates nothing, when the manager was never made).
  static void forgetScene(CGameSence* scene);

 private:
  CGameManager() = default;
  void init();

  CGameSence* currentScene_ = nullptr;  // owned by the running scene
  int menuLayerId_ = -1;
};

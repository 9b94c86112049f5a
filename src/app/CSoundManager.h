// CSoundManager: the game's three tunes and twenty-five effects by number, honouring the music,
// sound and vibration switches kept in the settings storage ("musicXml", "soundXml",
// "shakeXml"). Every button press posts "BUTTON_CLICK", which plays the click effect.
#pragma once

#include "engine/core/Ref.h"

class CSoundManager : public engine::Ref {
 public:
  enum eMusicType : int {
    eMT_Menu = 0,     // "BG.mp3"
    eMT_Mission = 1,  // "fight01.mp3", missions and the tutorial
    eMT_Match = 2,    // "fight02.mp3", match boards
    eMT_None = 4,
  };
  enum eSoundType : int {
    eST_Button = 0,
    eST_Ready,
    eST_Go,
    eST_Mate,
    eST_DigGrass,
    eST_DigFlower,
    eST_ClickNum,
    eST_Mark,
    eST_MarkWrong,
    eST_MarkRight,
    eST_ClickFloor1,
    eST_ClickFloor2,
    eST_PickStar,
    eST_PickHeart,
    eST_PickWord,
    eST_PickTime,
    eST_TurtleRow,
    eST_Water,
    eST_Die,
    eST_Rebirth,
    eST_Win,
    eST_Lose,
    eST_NumberRoll,
    eST_IconRun,
    eST_IconStop,
    eST_Count,
  };

  static CSoundManager* getInst();
  // The file of a tune or effect; null for an id outside the tables.
  static const char* musicFile(int type);
  static const char* soundFile(int type);

  void load();
  void save();
  // Remembers `type` even with music off; with music on it replaces the running tune.
  void playMusic(int type);
  // Resumes the remembered tune (with music on), or stops and releases the music (off).
  void playMusic();
  void stopMusic();
  // Background music paused and resumed around the background (the tune is kept).
  void pauseMusic();
  void resumeMusic();
  void playSound(int type);
  void stopAllSound();
  void shake() {}
  void clickBtnCB(engine::Ref* sender);

  bool isSoundOn() const { return soundOn_; }
  bool isMusicOn() const { return musicOn_; }
  bool isShakeOn() const { return shakeOn_; }
  void setSoundOn(bool on) { soundOn_ = on; }
  void setMusicOn(bool on) { musicOn_ = on; }
  void setShakeOn(bool on) { shakeOn_ = on; }
  int getCurrentMusic() const { return currentMusic_; }

  bool init();

 protected:
  CSoundManager() = default;
  template <class T, class... Args>
  friend T* engine::createObject(Args&&... args);

 private:
  bool soundOn_ = true;
  bool musicOn_ = true;
  bool shakeOn_ = true;
  int currentMusic_ = eMT_None;
};

// CSoundManager: music and effects by number (see CSoundManager.h).
#include "app/CSoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/Settings.h"

namespace {

// Indexed by eMusicType, so the order must stay menu, mission, match. eMT_None is 4, past the end,
// and has no file.
const char* const kMusicFiles[] = {"BG.mp3", "fight01.mp3", "fight02.mp3"};
// One name for each eSoundType value, in the enum's order. A name too many fails to compile, but
// one too few leaves a null last entry, which soundFile returns as it does for an unknown id.
const char* const kSoundFiles[CSoundManager::eST_Count] = {
    "button.mp3",       "ready.mp3",        "go.mp3",          "mate.mp3",       "dig_grass.mp3",
    "dig_flower.mp3",   "click_num.mp3",    "mark.mp3",        "mark_wrong.mp3", "mark_right.mp3",
    "click_floor1.mp3", "click_floor2.mp3", "pick_star.mp3",   "pick_heart.mp3", "pick_word.mp3",
    "pick_time.mp3",    "turtle_row.mp3",   "water.mp3",       "die.mp3",        "rebirth.mp3",
    "win.mp3",          "lose.mp3",         "number_roll.mp3", "icon_run.mp3",   "icon_stop.mp3",
};

engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }

}  // namespace

CSoundManager* CSoundManager::getInst() {
  // Kept for the whole run, never released: observers and the audio engine may still name it
  // while the process ends.
  static CSoundManager* manager = [] {
    CSoundManager* created = engine::createObject<CSoundManager>();
    created->retain();
    return created;
  }();
  return manager;
}

bool CSoundManager::init() {
  // The observer below captures the bare this pointer, which holds because getInst keeps the one
  // manager for the whole run.
  currentMusic_ = eMT_None;
  load();
  engine::NotificationCenter::getInstance().addObserver(
      this, "BUTTON_CLICK", [this](engine::Ref* sender) { clickBtnCB(sender); });
  return true;
}

const char* CSoundManager::musicFile(int type) {
  // The bound 3 is the length of kMusicFiles written by hand; a further tune needs it raised too,
  // or its id gives null.
  return type >= 0 && type < 3 ? kMusicFiles[type] : nullptr;
}

const char* CSoundManager::soundFile(int type) {
  return type >= 0 && type < eST_Count ? kSoundFiles[type] : nullptr;
}

void CSoundManager::load() {
  engine::Settings& settings = engine::Settings::getInstance();
  soundOn_ = settings.getBool("soundXml", true);
  musicOn_ = settings.getBool("musicXml", true);
  shakeOn_ = settings.getBool("shakeXml", true);
}

void CSoundManager::save() {
  engine::Settings& settings = engine::Settings::getInstance();
  settings.setBool("soundXml", soundOn_);
  settings.setBool("musicXml", musicOn_);
  settings.setBool("shakeXml", shakeOn_);
  // The setters change only the fields, so a switched option reaches the settings only through
  // this method.
  settings.flush();
}

void CSoundManager::playMusic(int type) {
  // Stored before the switch is tested, so a tune asked for while music is off starts once it is
  // turned on and playMusic() is called.
  currentMusic_ = type;
  if (!musicOn_) return;
  const char* file = musicFile(type);
  if (!file) {
    engine::log("CSoundManager: no tune %d", type);
    return;
  }
  audio().stopBackgroundMusic(true);
  audio().playBackgroundMusic(file, true);
}

void CSoundManager::playMusic() {
  if (currentMusic_ == eMT_None) return;
  if (musicOn_) {
    playMusic(currentMusic_);
  } else {
    // Unlike stopMusic, which passes false, this also releases the music; currentMusic_ is kept in
    // both cases.
    audio().stopBackgroundMusic(true);
  }
}

void CSoundManager::stopMusic() { audio().stopBackgroundMusic(false); }
void CSoundManager::pauseMusic() { audio().pauseBackgroundMusic(); }
void CSoundManager::resumeMusic() { audio().resumeBackgroundMusic(); }

void CSoundManager::playSound(int type) {
  if (!soundOn_) return;
  const char* file = soundFile(type);
  if (!file) {
    engine::log("CSoundManager: no effect %d", type);
    return;
  }
  audio().playEffect(file);
}

void CSoundManager::stopAllSound() { audio().stopAllEffects(); }

// Going through playSound makes the click obey the sound switch.
void CSoundManager::clickBtnCB(engine::Ref*) { playSound(eST_Button); }

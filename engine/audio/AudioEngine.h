// AudioEngine: background music and sound effects behind one interface. The installed back end
// (the null engine by default, SDL_mixer in the desktop host) is chosen once, in the host's main;
// game code only ever talks to AudioEngine::getInstance().
//
// The public calls are the same for every back end: they find each sound file through FileUtils,
// log a missing one once (and then hand the back end an empty path, which it treats as silence),
// clamp volumes to 0..1, and forward to the back end's hooks below.
#pragma once

#include <memory>
#include <string>

namespace engine {

class NullAudioEngine;

class AudioEngine {
 public:
  // A sound as the game named it and as FileUtils found it (empty path: missing).
  struct SoundFile {
    std::string name;
    std::string path;
    bool found() const { return !path.empty(); }
  };

  virtual ~AudioEngine() = default;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // The installed engine; a NullAudioEngine until something else is installed.
  static AudioEngine& getInstance();
  // Replaces the installed engine (null installs a fresh NullAudioEngine). References taken from
  // getInstance() before the call are no longer valid, so this belongs at start-up.
  static void install(std::unique_ptr<AudioEngine> engine);

  // Background music: one tune at a time; playing a tune replaces the one playing.
  void preloadBackgroundMusic(const std::string& file);
  void playBackgroundMusic(const std::string& file, bool loop = true);
  // `releaseData` also drops the loaded tune.
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  virtual bool isBackgroundMusicPlaying() const = 0;
  float getBackgroundMusicVolume() const { return musicVolume_; }
  void setBackgroundMusicVolume(float volume);

  // Effects: several may play at once; each play has its own id (never 0 for a found file).
  void preloadEffect(const std::string& file);
  unsigned playEffect(const std::string& file, bool loop = false);
  void stopEffect(unsigned id);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  void unloadEffect(const std::string& file);
  float getEffectsVolume() const { return effectsVolume_; }
  void setEffectsVolume(float volume);

 protected:
  AudioEngine() = default;

  // Back-end hooks. Volumes arrive clamped; an effect id returned by onPlayEffect is what
  // onStopEffect later receives.
  virtual void onPreloadBackgroundMusic(const SoundFile& file) = 0;
  virtual void onPlayBackgroundMusic(const SoundFile& file, bool loop) = 0;
  virtual void onStopBackgroundMusic(bool releaseData) = 0;
  virtual void onPauseBackgroundMusic() = 0;
  virtual void onResumeBackgroundMusic() = 0;
  virtual void onBackgroundMusicVolume(float volume) = 0;
  virtual void onPreloadEffect(const SoundFile& file) = 0;
  virtual unsigned onPlayEffect(const SoundFile& file, bool loop) = 0;
  virtual void onStopEffect(unsigned id) = 0;
  virtual void onStopAllEffects() = 0;
  virtual void onPauseAllEffects() = 0;
  virtual void onResumeAllEffects() = 0;
  virtual void onUnloadEffect(const SoundFile& file) = 0;
  virtual void onEffectsVolume(float volume) = 0;

 private:
  static SoundFile find(const std::string& name);
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
};

}  // namespace engine

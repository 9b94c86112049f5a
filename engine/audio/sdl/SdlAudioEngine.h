// SdlAudioEngine: the SDL_mixer back end of the audio engine, installed by the desktop host.
// Music streams one tune at a time; effects are decoded once and mixed on SDL_mixer's channels.
// A machine without a sound device gets SDL's dummy driver instead, so the game runs the same,
// silently.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioEngine.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;
struct SDL_RWops;

namespace engine {

class SdlAudioEngine : public AudioEngine {
 public:
  // Opens the audio device, falling back to the dummy driver when there is none.
  static std::unique_ptr<SdlAudioEngine> create();
  SdlAudioEngine();
  ~SdlAudioEngine() override;

  bool isBackgroundMusicPlaying() const override;
  // The SDL audio driver in use ("dummy" after the fall-back), or "" when none could start.
  const std::string& driverName() const { return driver_; }
  // Effects sounding now.
  int playingEffects() const;

 protected:
  void onPreloadBackgroundMusic(const SoundFile& file) override;
  void onPlayBackgroundMusic(const SoundFile& file, bool loop) override;
  void onStopBackgroundMusic(bool releaseData) override;
  void onPauseBackgroundMusic() override;
  void onResumeBackgroundMusic() override;
  void onBackgroundMusicVolume(float volume) override;
  void onPreloadEffect(const SoundFile& file) override;
  unsigned onPlayEffect(const SoundFile& file, bool loop) override;
  void onStopEffect(unsigned id) override;
  void onStopAllEffects() override;
  void onPauseAllEffects() override;
  void onResumeAllEffects() override;
  void onUnloadEffect(const SoundFile& file) override;
  void onEffectsVolume(float volume) override;

 private:
  bool openDevice();
  Mix_Chunk* chunkFor(const SoundFile& file);
  void freeMusic();

  bool open_ = false;
  std::string driver_;
  Mix_Music* music_ = nullptr;
  SDL_RWops* musicSource_ = nullptr;  // the tune's open file, closed with it
  std::string musicPath_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by full path
  std::vector<unsigned> effectOnChannel_;  // the effect id each mixer channel last played
  unsigned nextEffect_ = 1;
};

}  // namespace engine

// NullAudioEngine: the silent back end of headless runs and tests. It plays nothing and records
// what it was asked, so a test can check which tune runs and which effects were played.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class NullAudioEngine : public AudioEngine {
 public:
  struct EffectPlay {
    unsigned id = 0;
    std::string file;  // the name the game asked for
    bool loop = false;
    bool found = false;    // whether the file exists along the search paths
    bool stopped = false;  // by stopEffect or stopAllEffects
  };

  NullAudioEngine() = default;

  // The installed engine when it is a NullAudioEngine (the default), else null.
  static NullAudioEngine* installed();

  // Music. The tune asked for counts as playing even when its file is missing: tests check what
  // the game asked, not whether content was built.
  bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
  // The last tune asked to play; empty before any and after a stop that releases it.
  const std::string& currentMusic() const { return currentMusic_; }
  bool isMusicPaused() const { return playing_ && paused_; }
  bool isMusicLooping() const { return loop_; }
  // Every playBackgroundMusic, in order.
  const std::vector<std::string>& musicHistory() const { return musicHistory_; }

  // Every playEffect, in order.
  const std::vector<EffectPlay>& effectPlays() const { return effectPlays_; }
  // The file names of effectPlays(), in order.
  std::vector<std::string> playedEffectFiles() const;
  std::size_t stopAllEffectsCount() const { return stopAllEffectsCount_; }
  bool areEffectsPaused() const { return effectsPaused_; }
  const std::set<std::string>& preloadedMusic() const { return preloadedMusic_; }
  // Effects preloaded and not unloaded since.
  const std::set<std::string>& preloadedEffects() const { return preloadedEffects_; }

  // Forgets the histories (not the current state).
  void clearHistory();

 protected:
  void onPreloadBackgroundMusic(const SoundFile& file) override;
  void onPlayBackgroundMusic(const SoundFile& file, bool loop) override;
  void onStopBackgroundMusic(bool releaseData) override;
  void onPauseBackgroundMusic() override;
  void onResumeBackgroundMusic() override;
  void onBackgroundMusicVolume(float) override {}
  void onPreloadEffect(const SoundFile& file) override;
  unsigned onPlayEffect(const SoundFile& file, bool loop) override;
  void onStopEffect(unsigned id) override;
  void onStopAllEffects() override;
  void onPauseAllEffects() override { effectsPaused_ = true; }
  void onResumeAllEffects() override { effectsPaused_ = false; }
  void onUnloadEffect(const SoundFile& file) override;
  void onEffectsVolume(float) override {}

 private:
  std::string currentMusic_;
  bool playing_ = false;
  bool paused_ = false;
  bool loop_ = false;
  std::vector<std::string> musicHistory_;
  std::vector<EffectPlay> effectPlays_;
  unsigned nextEffectId_ = 1;
  std::size_t stopAllEffectsCount_ = 0;
  bool effectsPaused_ = false;
  std::set<std::string> preloadedMusic_;
  std::set<std::string> preloadedEffects_;
};

}  // namespace engine

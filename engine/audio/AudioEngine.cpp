// AudioEngine: the installed-engine slot and the checks every back end shares.
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/NullAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

// A local static, built on first use, so the slot is ready even for a caller that runs during
// static initialisation.
std::unique_ptr<AudioEngine>& installedSlot() {
  static std::unique_ptr<AudioEngine> engine;
  return engine;
}

// Keeps volumes within 0 to 1: 1.7 becomes 1 and -0.2 becomes 0.
float clampedVolume(float volume) {
  if (!(volume >= 0)) return 0;  // NaN too
  return std::min(volume, 1.0f);
}

}  // namespace

// With nothing installed yet, a null engine fills the slot, so callers need no check. The
// reference holds only until the next install(), which destroys the engine it replaces.
AudioEngine& AudioEngine::getInstance() {
  std::unique_ptr<AudioEngine>& slot = installedSlot();
  if (!slot) slot = std::make_unique<NullAudioEngine>();
  return *slot;
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
  // Installing null puts the null engine back rather than emptying the slot.
  installedSlot() = engine ? std::move(engine) : std::make_unique<NullAudioEngine>();
}

// A missing file is still returned, with its name, and still reaches the back end's hook, which
// has to test found() itself.
AudioEngine::SoundFile AudioEngine::find(const std::string& name) {
  SoundFile file{name, FileUtils::getInstance().fullPathForFilename(name)};
  if (!file.found()) logOnce("Audio: sound file \"" + name + "\" not found; it stays silent");
  return file;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
  onPreloadBackgroundMusic(find(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  onPlayBackgroundMusic(find(file), loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) { onStopBackgroundMusic(releaseData); }

void AudioEngine::pauseBackgroundMusic() { onPauseBackgroundMusic(); }

void AudioEngine::resumeBackgroundMusic() { onResumeBackgroundMusic(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
  // The clamped value is stored before the hook runs, so the back end sees the same volume in both
  // places.
  musicVolume_ = clampedVolume(volume);
  onBackgroundMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& file) { onPreloadEffect(find(file)); }

// The id comes from the back end and is passed on unchanged; stopEffect hands it back the same
// way.
unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
  return onPlayEffect(find(file), loop);
}

void AudioEngine::stopEffect(unsigned id) { onStopEffect(id); }

void AudioEngine::stopAllEffects() { onStopAllEffects(); }

void AudioEngine::pauseAllEffects() { onPauseAllEffects(); }

void AudioEngine::resumeAllEffects() { onResumeAllEffects(); }

void AudioEngine::unloadEffect(const std::string& file) {
  // Unloading needs no file on disk: a missing one was never loaded, and is not logged again.
  onUnloadEffect(SoundFile{file, FileUtils::getInstance().fullPathForFilename(file)});
}

void AudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = clampedVolume(volume);
  onEffectsVolume(effectsVolume_);
}

}  // namespace engine

// NullAudioEngine: keeps the state a real back end would have and a history of requests.
#include "engine/audio/NullAudioEngine.h"

#include <algorithm>

namespace engine {
namespace {
// A headless run may go on for hours; the oldest half of the history goes when it is full.
constexpr std::size_t historyLimit = 4096;

// Runs before each append, so a history stays within 4096 entries: at 4096 the oldest 2048 go and
// the append makes 2049. Dropping half at once keeps the costly shift of the vector rare.
template <class T>
void keepBounded(std::vector<T>& history) {
  if (history.size() >= historyLimit)
    history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(historyLimit / 2));
}
}  // namespace

NullAudioEngine* NullAudioEngine::installed() {
  return dynamic_cast<NullAudioEngine*>(&AudioEngine::getInstance());
}

std::vector<std::string> NullAudioEngine::playedEffectFiles() const {
  std::vector<std::string> files;
  files.reserve(effectPlays_.size());
  for (const EffectPlay& play : effectPlays_) files.push_back(play.file);
  return files;
}

// The id counter runs on instead of restarting at 1, so a new play does not share an id with one a
// test noted before the call.
void NullAudioEngine::clearHistory() {
  musicHistory_.clear();
  effectPlays_.clear();
  stopAllEffectsCount_ = 0;
}

void NullAudioEngine::onPreloadBackgroundMusic(const SoundFile& file) {
  preloadedMusic_.insert(file.name);
}

void NullAudioEngine::onPlayBackgroundMusic(const SoundFile& file, bool loop) {
  keepBounded(musicHistory_);
  musicHistory_.push_back(file.name);
  currentMusic_ = file.name;
  playing_ = true;
  paused_ = false;
  loop_ = loop;
}

// A plain stop keeps currentMusic_ readable. With releaseData the name is the key into
// preloadedMusic_, so the erase has to come before the clear.
void NullAudioEngine::onStopBackgroundMusic(bool releaseData) {
  playing_ = false;
  paused_ = false;
  if (releaseData) {
    preloadedMusic_.erase(currentMusic_);
    currentMusic_.clear();
  }
}

void NullAudioEngine::onPauseBackgroundMusic() {
  if (playing_) paused_ = true;
}

void NullAudioEngine::onResumeBackgroundMusic() { paused_ = false; }

void NullAudioEngine::onPreloadEffect(const SoundFile& file) {
  preloadedEffects_.insert(file.name);
}

unsigned NullAudioEngine::onPlayEffect(const SoundFile& file, bool loop) {
  keepBounded(effectPlays_);
  unsigned id = nextEffectId_++;
  // Unsigned overflow brings the counter back to 0, which is not a valid effect id, so it moves on
  // to 1.
  if (nextEffectId_ == 0) nextEffectId_ = 1;
  effectPlays_.push_back({id, file.name, loop, file.found(), false});
  return id;
}

// An id whose entry was trimmed or cleared from the history matches nothing and is ignored.
void NullAudioEngine::onStopEffect(unsigned id) {
  for (EffectPlay& play : effectPlays_)
    if (play.id == id) play.stopped = true;
}

void NullAudioEngine::onStopAllEffects() {
  ++stopAllEffectsCount_;
  for (EffectPlay& play : effectPlays_) play.stopped = true;
}

void NullAudioEngine::onUnloadEffect(const SoundFile& file) { preloadedEffects_.erase(file.name); }

}  // namespace engine

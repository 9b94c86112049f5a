// SdlAudioEngine: music and effects through SDL_mixer, with the dummy-driver fall-back.
#include "engine/audio/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Also the length of effectOnChannel_ and the bound of the channel loops; the mixer must be given
// the same number.
constexpr int kChannels = 16;
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;

int mixerVolume(float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::create() {
  return std::make_unique<SdlAudioEngine>();
}

// A failed open still leaves a usable object: the hooks test open_ and stay silent, though
// onPlayEffect goes on handing out ids.
SdlAudioEngine::SdlAudioEngine() {
  open_ = openDevice();
  if (!open_) return;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  Mix_AllocateChannels(kChannels);
  effectOnChannel_.assign(kChannels, 0);
}

bool SdlAudioEngine::openDevice() {
  auto tryOpen = [] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) == 0) return true;
    // Takes the audio subsystem down again so that the next try chooses its driver afresh; the
    // dummy hint is read at that point.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  };
  if (tryOpen()) {
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    return true;
  }
  // No sound device (a server, a container, CI): SDL's dummy driver consumes the mix in silence,
  // so music and effects still start, end and report themselves as on a real device.
  engine::log("audio: no sound device (%s), playing silently", SDL_GetError());
  // Override priority lets the hint win over a driver named in the environment.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (tryOpen()) {
    driver_ = "dummy";
    return true;
  }
  engine::log("audio: even the dummy driver failed (%s); sound is off", SDL_GetError());
  return false;
}

// Playback stops first, then the tune and chunks are freed while the mixer is still open, and the
// device and subsystem close last.
SdlAudioEngine::~SdlAudioEngine() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  freeMusic();
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
  return open_ && music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

int SdlAudioEngine::playingEffects() const {
  if (!open_) return 0;
  int playing = 0;
  for (int channel = 0; channel < kChannels; ++channel) {
    // A paused channel still counts as playing in SDL_mixer, hence the second test.
    if (Mix_Playing(channel) && !Mix_Paused(channel)) ++playing;
  }
  return playing;
}

// Asking for the tune already loaded changes nothing, even while it plays. One tune is held at a
// time, so loading another stops and frees the current one first.
void SdlAudioEngine::onPreloadBackgroundMusic(const SoundFile& file) {
  if (!open_ || !file.found() || file.path == musicPath_) return;
  Mix_HaltMusic();
  freeMusic();
  // SDL_mixer 2.6 leaks the file handle when a tune cannot be decoded, so the host opens and
  // closes the file itself instead of letting Mix_LoadMUS do it.
  SDL_RWops* source = SDL_RWFromFile(file.path.c_str(), "rb");
  music_ = source ? Mix_LoadMUS_RW(source, SDL_FALSE) : nullptr;
  if (music_) {
    // The tune is streamed from this handle, so it must stay open until freeMusic().
    musicSource_ = source;
    musicPath_ = file.path;
  } else {
    if (source) SDL_RWclose(source);
    logOnce("audio: cannot read tune " + file.name + ": " + Mix_GetError());
  }
}

// The tune goes before the handle it reads from. Clearing the path lets the same file be loaded
// again later.
void SdlAudioEngine::freeMusic() {
  if (music_) Mix_FreeMusic(music_);
  if (musicSource_) SDL_RWclose(musicSource_);
  music_ = nullptr;
  musicSource_ = nullptr;
  musicPath_.clear();
}

void SdlAudioEngine::onPlayBackgroundMusic(const SoundFile& file, bool loop) {
  if (!open_) return;
  if (!file.found()) {
    Mix_HaltMusic();
    return;
  }
  onPreloadBackgroundMusic(file);
  // Mix_PlayMusic counts plays, so 1 is once through; Mix_PlayChannel counts extra repeats, so
  // there 0 is once.
  if (music_ && Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    logOnce("audio: cannot play tune " + file.name + ": " + Mix_GetError());
  }
}

void SdlAudioEngine::onStopBackgroundMusic(bool releaseData) {
  if (!open_) return;
  Mix_HaltMusic();
  if (releaseData) freeMusic();
}

void SdlAudioEngine::onPauseBackgroundMusic() {
  if (open_) Mix_PauseMusic();
}

void SdlAudioEngine::onResumeBackgroundMusic() {
  if (open_) Mix_ResumeMusic();
}

void SdlAudioEngine::onBackgroundMusicVolume(float volume) {
  if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

// Returns the cached chunk or loads it; chunks_ owns the result. A failed load is not cached, so
// the next request tries the file again.
Mix_Chunk* SdlAudioEngine::chunkFor(const SoundFile& file) {
  if (!open_ || !file.found()) return nullptr;
  auto found = chunks_.find(file.path);
  if (found != chunks_.end()) return found->second;
  // As with tunes, the file is opened and closed here: Mix_LoadWAV leaks it on a bad file.
  SDL_RWops* source = SDL_RWFromFile(file.path.c_str(), "rb");
  Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, SDL_FALSE) : nullptr;
  if (source) SDL_RWclose(source);
  if (!chunk) {
    logOnce("audio: cannot read effect " + file.name + ": " + Mix_GetError());
    return nullptr;
  }
  chunks_.emplace(file.path, chunk);
  return chunk;
}

void SdlAudioEngine::onPreloadEffect(const SoundFile& file) { chunkFor(file); }

// The id is spent before loading, so a missing or dropped effect also returns a non-zero id;
// stopping it matches no channel.
unsigned SdlAudioEngine::onPlayEffect(const SoundFile& file, bool loop) {
  unsigned id = nextEffect_++;
  if (nextEffect_ == 0) nextEffect_ = 1;
  Mix_Chunk* chunk = chunkFor(file);
  if (!chunk) return id;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // Every channel busy: the effect is dropped, as a phone's mixer would.
  if (channel >= 0 && channel < kChannels) effectOnChannel_[channel] = id;
  return id;
}

void SdlAudioEngine::onStopEffect(unsigned id) {
  // 0 marks a channel without an effect, so it must not be searched for.
  if (!open_ || id == 0) return;
  for (int channel = 0; channel < kChannels; ++channel) {
    if (effectOnChannel_[channel] == id) {
      Mix_HaltChannel(channel);
      effectOnChannel_[channel] = 0;
    }
  }
}

void SdlAudioEngine::onStopAllEffects() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  effectOnChannel_.assign(kChannels, 0);
}

void SdlAudioEngine::onPauseAllEffects() {
  if (open_) Mix_Pause(-1);
}

void SdlAudioEngine::onResumeAllEffects() {
  if (open_) Mix_Resume(-1);
}

void SdlAudioEngine::onUnloadEffect(const SoundFile& file) {
  auto found = chunks_.find(file.path);
  if (!open_ || found == chunks_.end()) return;
  // Channels using this chunk are halted before its samples are freed.
  for (int channel = 0; channel < kChannels; ++channel) {
    if (Mix_GetChunk(channel) == found->second) Mix_HaltChannel(channel);
  }
  Mix_FreeChunk(found->second);
  chunks_.erase(found);
}

void SdlAudioEngine::onEffectsVolume(float volume) {
  if (open_) Mix_Volume(-1, mixerVolume(volume));
}

}  // namespace engine

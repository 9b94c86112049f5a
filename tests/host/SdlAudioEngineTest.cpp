// The SDL_mixer audio back end on the dummy driver: music and effects start, pause, resume and
// stop as the game asks, and a machine without a sound device still plays (silently).
#include "engine/audio/sdl/SdlAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// A quiet tone as 16-bit mono WAV, long enough that no effect ends while a test looks at it.
void writeTone(const std::string& path, double seconds = 30) {
  // A mono 16-bit sample takes 2 bytes, so the default 30 seconds come to 22050 * 30 = 661500
  // samples and 1323000 bytes of data.
  const int rate = 22050;
  const int samples = static_cast<int>(rate * seconds);
  std::ofstream out(path, std::ios::binary);
  // The bytes go out in the host's own order, and RIFF wants little-endian, so the file is valid
  // on a little-endian host.
  auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte preamble: the header is 44 bytes, so 36 of them count
  // besides the samples.
  put32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  out.write("data", 4);
  put32(samples * 2);
  for (int i = 0; i < samples; ++i)
    put16(static_cast<uint16_t>(int16_t(2000 * std::sin(i * 0.05))));
}

class SdlAudioEngineTest : public ::testing::Test {
 protected:
  // No engine is installed here; each test calls install() itself, which lets one of them change
  // the environment before the driver is opened.
  void SetUp() override {
    tone = folder.file("tone.wav");
    writeTone(tone);
  }
  // Runs before the fixture's members are destroyed, so the engine is replaced while the tone file
  // still exists.
  void TearDown() override { AudioEngine::install(nullptr); }

  // The raw pointer is taken before the move, because the move empties made. Tests need the
  // concrete type for driverName() and playingEffects() and drive the rest through AudioEngine.
  SdlAudioEngine* install() {
    auto made = SdlAudioEngine::create();
    SdlAudioEngine* engine = made.get();
    AudioEngine::install(std::move(made));
    return engine;
  }

  testing_support::TempDir folder;
  std::string tone;
};

TEST_F(SdlAudioEngineTest, MusicPlaysPausesResumesAndStops) {
  SdlAudioEngine* audio = install();
  ASSERT_FALSE(audio->driverName().empty());
  AudioEngine& engine = AudioEngine::getInstance();
  engine.playBackgroundMusic(tone, true);
  EXPECT_TRUE(engine.isBackgroundMusicPlaying());
  engine.pauseBackgroundMusic();
  EXPECT_FALSE(engine.isBackgroundMusicPlaying());
  engine.resumeBackgroundMusic();
  EXPECT_TRUE(engine.isBackgroundMusicPlaying());
  engine.stopBackgroundMusic(false);
  EXPECT_FALSE(engine.isBackgroundMusicPlaying());
  engine.playBackgroundMusic(tone, true);  // the kept tune starts again
  EXPECT_TRUE(engine.isBackgroundMusicPlaying());
  // Either value of the flag must leave the music silent.
  engine.stopBackgroundMusic(true);
  EXPECT_FALSE(engine.isBackgroundMusicPlaying());
}

TEST_F(SdlAudioEngineTest, EffectsGetTheirOwnIdsAndStopAllSilencesThem) {
  SdlAudioEngine* audio = install();
  AudioEngine& engine = AudioEngine::getInstance();
  unsigned first = engine.playEffect(tone);
  unsigned second = engine.playEffect(tone);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  // Both plays use the same file, so ids must belong to the play and not to the path, or stopping
  // the first would hit the second.
  EXPECT_NE(first, second);
  EXPECT_EQ(audio->playingEffects(), 2);
  engine.stopEffect(first);
  EXPECT_EQ(audio->playingEffects(), 1);
  engine.pauseAllEffects();
  // Paused effects are not counted as playing.
  EXPECT_EQ(audio->playingEffects(), 0);
  engine.resumeAllEffects();
  // Only the second effect comes back: the first was stopped, not paused.
  EXPECT_EQ(audio->playingEffects(), 1);
  engine.stopAllEffects();
  EXPECT_EQ(audio->playingEffects(), 0);
  engine.unloadEffect(tone);
  EXPECT_NE(engine.playEffect(tone), 0u);  // loaded again on demand
}

TEST_F(SdlAudioEngineTest, NoSoundDeviceFallsBackToTheDummyDriver) {
  // Must come before install(), since the driver is chosen while the engine is created.
  setenv("SDL_AUDIODRIVER", "no-such-sound-device", 1);
  SdlAudioEngine* audio = install();
  EXPECT_EQ(audio->driverName(), "dummy");
  AudioEngine& engine = AudioEngine::getInstance();
  engine.playBackgroundMusic(tone, true);
  EXPECT_TRUE(engine.isBackgroundMusicPlaying());
  EXPECT_NE(engine.playEffect(tone), 0u);
}

TEST_F(SdlAudioEngineTest, MissingAndDamagedFilesAreSilent) {
  SdlAudioEngine* audio = install();
  std::string damaged = folder.file("damaged.mp3");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // engine opens the file.
  std::ofstream(damaged) << "not a sound";
  AudioEngine& engine = AudioEngine::getInstance();
  for (const std::string& file : {folder.file("missing.mp3"), damaged}) {
    engine.playBackgroundMusic(file, true);
    EXPECT_FALSE(engine.isBackgroundMusicPlaying()) << file;
    engine.playEffect(file);
    EXPECT_EQ(audio->playingEffects(), 0) << file;
  }
  // Stopping must also be harmless when no load has succeeded.
  engine.stopBackgroundMusic(true);
  engine.stopAllEffects();
}

}  // namespace

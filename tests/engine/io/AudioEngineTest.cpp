// Tests of the audio interface and its null back end: music state, effect ids, missing files,
// volumes and installing another back end.
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/audio/NullAudioEngine.h"
#include "engine/io/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::AudioEngine;
using engine::NullAudioEngine;
using testing_support::TempDir;

namespace {

// Writes four small files into a temporary resource root, so these names are found and others,
// such as absent.mp3 or fight01.mp3, count as missing. The content is plain text: the tests need
// the files to exist, not to be playable.
class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance().setResourceRoot(root_.path());
    engine::FileUtils::getInstance().setSearchPaths({""});
    for (const char* name : {"BG.mp3", "fight02.mp3", "button.mp3", "mark.mp3"})
      std::ofstream(root_.file(name)) << "sound";
  }
  AudioEngine& audio() { return AudioEngine::getInstance(); }
  // Valid only while the null back end is installed, since installed() gives a null pointer for
  // another one. A test that swaps the back end has to restore the default before calling this.
  NullAudioEngine& null() { return *NullAudioEngine::installed(); }

  TempDir root_;
  testing_support::LogCapture log_;
};

// A back end that only notes the paths its hooks receive.
class PathRecorder : public AudioEngine {
 public:
  // Borrowed from the test, so the vector has to live as long as this back end may still be
  // called.
  std::vector<std::string>* paths;
  explicit PathRecorder(std::vector<std::string>* out) : paths(out) {}
  bool isBackgroundMusicPlaying() const override { return false; }

 protected:
  // The name has already been looked up when a hook runs: path holds the full path and not the
  // name the caller gave.
  void onPreloadBackgroundMusic(const SoundFile& file) override { paths->push_back(file.path); }
  void onPlayBackgroundMusic(const SoundFile& file, bool) override { paths->push_back(file.path); }
  void onStopBackgroundMusic(bool) override {}
  void onPauseBackgroundMusic() override {}
  void onResumeBackgroundMusic() override {}
  void onBackgroundMusicVolume(float) override {}
  void onPreloadEffect(const SoundFile& file) override { paths->push_back(file.path); }
  unsigned onPlayEffect(const SoundFile& file, bool) override {
    paths->push_back(file.path);
    // The fixed id 7 lets the test see that playEffect hands back what the hook returned; a file
    // that was not found gives 0.
    return file.found() ? 7 : 0;
  }
  void onStopEffect(unsigned) override {}
  void onStopAllEffects() override {}
  void onPauseAllEffects() override {}
  void onResumeAllEffects() override {}
  void onUnloadEffect(const SoundFile&) override {}
  void onEffectsVolume(float) override {}
};

}  // namespace

TEST_F(AudioEngineTest, MusicFollowsPlayPauseResumeAndStop) {
  ASSERT_NE(NullAudioEngine::installed(), nullptr);
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  audio().preloadBackgroundMusic("BG.mp3");
  audio().playBackgroundMusic("BG.mp3");
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  // The call above left out the second argument, so looping is the default; fight02.mp3 below asks
  // for a single run.
  EXPECT_TRUE(null().isMusicLooping());
  // Starting another tune needs no stop first: it takes the place of the current one.
  audio().playBackgroundMusic("fight02.mp3", false);
  EXPECT_EQ(null().currentMusic(), "fight02.mp3");
  EXPECT_FALSE(null().isMusicLooping());

  audio().pauseBackgroundMusic();
  // A paused tune counts as not playing, so the paused flag is what tells it from a stopped one.
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  EXPECT_TRUE(null().isMusicPaused());
  audio().resumeBackgroundMusic();
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());

  audio().stopBackgroundMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  EXPECT_FALSE(null().isMusicPaused());
  // A plain stop keeps the name of the tune. Stopping with releaseData, further down, clears the
  // name and drops the preloaded entry as well.
  EXPECT_EQ(null().currentMusic(), "fight02.mp3");
  // Resuming a stopped tune does not start it again.
  audio().resumeBackgroundMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  audio().playBackgroundMusic("BG.mp3");
  audio().stopBackgroundMusic(/*releaseData=*/true);
  EXPECT_EQ(null().currentMusic(), "");
  EXPECT_EQ(null().preloadedMusic().count("BG.mp3"), 0u);
  // One entry for each play call, in order; preloading, pausing and resuming add none.
  EXPECT_EQ(null().musicHistory(), (std::vector<std::string>{"BG.mp3", "fight02.mp3", "BG.mp3"}));
  EXPECT_TRUE(log_.lines().empty());
}

// An id stands for one playing of a sound and not for its file, and 0 is kept out of use for
// sounds that did start.
TEST_F(AudioEngineTest, EffectsGetTheirOwnIdsAndStopOneOrAll) {
  audio().preloadEffect("mark.mp3");
  unsigned first = audio().playEffect("button.mp3");
  unsigned second = audio().playEffect("mark.mp3", true);
  unsigned third = audio().playEffect("button.mp3");
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_EQ(null().playedEffectFiles(),
            (std::vector<std::string>{"button.mp3", "mark.mp3", "button.mp3"}));
  // effectPlays is indexed by order of play and not by id, so entry 1 is the looping mark.mp3.
  EXPECT_TRUE(null().effectPlays()[1].loop);

  audio().stopEffect(second);
  EXPECT_TRUE(null().effectPlays()[1].stopped);
  EXPECT_FALSE(null().effectPlays()[0].stopped);
  audio().stopEffect(12345);  // an id never handed out is ignored
  audio().stopAllEffects();
  EXPECT_TRUE(null().effectPlays()[2].stopped);
  // Counts calls that stop everything; the two stopEffect calls before it do not add to it.
  EXPECT_EQ(null().stopAllEffectsCount(), 1u);

  audio().pauseAllEffects();
  EXPECT_TRUE(null().areEffectsPaused());
  audio().resumeAllEffects();
  EXPECT_FALSE(null().areEffectsPaused());
  EXPECT_EQ(null().preloadedEffects().count("mark.mp3"), 1u);
  audio().unloadEffect("mark.mp3");
  EXPECT_EQ(null().preloadedEffects().count("mark.mp3"), 0u);

  null().clearHistory();
  EXPECT_TRUE(null().effectPlays().empty());
}

// Log lines are counted by name and not by call: four calls that name absent.mp3 and two that name
// fight01.mp3 give two lines, in order of first use.
TEST_F(AudioEngineTest, MissingSoundFilesAreLoggedOnceAndOtherwiseHarmless) {
  audio().preloadEffect("absent.mp3");
  unsigned id = audio().playEffect("absent.mp3");
  audio().playEffect("absent.mp3");
  audio().stopEffect(id);
  audio().unloadEffect("absent.mp3");
  audio().playBackgroundMusic("fight01.mp3");
  audio().playBackgroundMusic("fight01.mp3");
  ASSERT_EQ(log_.lines().size(), 2u);
  EXPECT_NE(log_.lines()[0].find("absent.mp3"), std::string::npos);
  EXPECT_NE(log_.lines()[1].find("fight01.mp3"), std::string::npos);
  // What the game asked for is still recorded.
  EXPECT_EQ(null().currentMusic(), "fight01.mp3");
  // Preloading is not a play, so the three preload and play calls for absent.mp3 leave two
  // entries, both marked as not found.
  ASSERT_EQ(null().effectPlays().size(), 2u);
  EXPECT_FALSE(null().effectPlays()[0].found);
  audio().playEffect("button.mp3");
  EXPECT_TRUE(null().effectPlays()[2].found);
}

TEST_F(AudioEngineTest, VolumesAreKeptBetweenZeroAndOne) {
  // Values outside the range go to the nearer end: -1 becomes 0 and 2 becomes 1. NaN needs its own
  // handling, because its comparisons are false and a clamp built on them could let it through; it
  // has to become 0.
  const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-1, 0}, {2, 1}, {NAN, 0}, {1, 1}};
  for (auto [asked, kept] : cases) {
    audio().setBackgroundMusicVolume(asked);
    audio().setEffectsVolume(asked);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), kept) << asked;
    EXPECT_EQ(audio().getEffectsVolume(), kept) << asked;
  }
}

TEST_F(AudioEngineTest, AnInstalledBackEndReceivesFoundPathsAndNullRestoresTheDefault) {
  std::vector<std::string> paths;
  AudioEngine::install(std::make_unique<PathRecorder>(&paths));
  // installed() reports the null back end alone, so it gives a null pointer while the recorder is
  // in place.
  EXPECT_EQ(NullAudioEngine::installed(), nullptr);
  audio().playBackgroundMusic("BG.mp3");
  audio().preloadEffect("mark.mp3");
  EXPECT_EQ(audio().playEffect("button.mp3"), 7u);
  EXPECT_EQ(audio().playEffect("absent.mp3"), 0u);
  // Four calls, four entries: a missing file still reaches the hook, so a back end has to check
  // found() itself.
  EXPECT_EQ(paths, (std::vector<std::string>{root_.file("BG.mp3"), root_.file("mark.mp3"),
                                             root_.file("button.mp3"), ""}));
  AudioEngine::install(nullptr);
  ASSERT_NE(NullAudioEngine::installed(), nullptr);
  // The restored default starts afresh: the tune played through the recorder does not appear in
  // its history.
  EXPECT_TRUE(null().musicHistory().empty());
}

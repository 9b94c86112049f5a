// Music and effects honour the player's switches (kept in the settings storage), the click
// sound follows "BUTTON_CLICK", and the localized string tables answer every key the shell uses.
#include <gtest/gtest.h>

#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/PropertyList.h"
#include "engine/io/Settings.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/GameFiles.h"

// Plays music and effects through the sound manager and reads the result from an audio engine that
// keeps a record instead of sounding. The fixture boots a harness before each test, and the tests
// then change the manager's switches and compare them with the record or with the stored settings.
// The string tests share the fixture because the tables are also found through the booted engine's
// search paths.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { harness.boot(shell_test::gameBootOptions()); }
  // The pointer is used unchecked, so this may be called only once SetUp has booted the harness.
  engine::NullAudioEngine& audio() { return *engine::NullAudioEngine::installed(); }
  testing_support::EngineHarness harness;
};

TEST_F(SoundTest, MusicOffRemembersTheTuneAndPlaysItWhenSwitchedOn) {
  CSoundManager* sound = CSoundManager::getInst();
  sound->setMusicOn(false);
  sound->playMusic(CSoundManager::eMT_Match);
  EXPECT_TRUE(audio().musicHistory().empty());
  // The request is remembered although nothing was played: the current tune is already 2.
  EXPECT_EQ(sound->getCurrentMusic(), 2);

  sound->setMusicOn(true);
  // Without an argument the remembered tune is played, so tune 2 comes out as fight02.mp3.
  sound->playMusic();
  EXPECT_EQ(audio().currentMusic(), "fight02.mp3");
  EXPECT_TRUE(audio().isMusicLooping());

  sound->setMusicOn(false);
  // With the switch off, the same call leaves no music playing, even though a tune was running
  // just before.
  sound->playMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(SoundTest, SoundOffSilencesEffects) {
  CSoundManager* sound = CSoundManager::getInst();
  sound->playSound(CSoundManager::eST_Mark);
  sound->setSoundOn(false);
  sound->playSound(CSoundManager::eST_Mark);
  sound->playSound(99);  // no such effect: ignored
  EXPECT_EQ(audio().playedEffectFiles(), std::vector<std::string>{"mark.mp3"});
}

TEST_F(SoundTest, AButtonClickPlaysTheClickEffect) {
  // The manager must exist before the post, since a notification reaches only the observers
  // registered at that moment.
  CSoundManager::getInst();
  engine::NotificationCenter::getInstance().postNotification("BUTTON_CLICK");
  EXPECT_EQ(audio().playedEffectFiles(), std::vector<std::string>{"button.mp3"});
}

TEST_F(SoundTest, SwitchesAreKeptInTheSettings) {
  CSoundManager* sound = CSoundManager::getInst();
  EXPECT_TRUE(sound->isMusicOn() && sound->isSoundOn() && sound->isShakeOn());
  sound->setMusicOn(false);
  sound->setShakeOn(false);
  sound->save();
  // Reading the storage again shows that save wrote the switch out; with true as the fallback,
  // false must be a stored value.
  engine::Settings::getInstance().reload();
  EXPECT_FALSE(engine::Settings::getInstance().getBool("musicXml", true));
  // Memory is made to differ from the storage on purpose. If load did nothing, the music switch
  // would still be on in the check below.
  sound->setMusicOn(true);
  sound->load();
  EXPECT_FALSE(sound->isMusicOn());
  EXPECT_TRUE(sound->isSoundOn());
  EXPECT_FALSE(sound->isShakeOn());
}

TEST_F(SoundTest, EveryTuneAndEffectHasItsFile) {
  EXPECT_STREQ(CSoundManager::musicFile(0), "BG.mp3");
  EXPECT_STREQ(CSoundManager::musicFile(1), "fight01.mp3");
  // A number past the end of the table gives null, not a file name, so callers have to check the
  // result; effect 25 below does the same.
  EXPECT_EQ(CSoundManager::musicFile(4), nullptr);
  EXPECT_STREQ(CSoundManager::soundFile(0), "button.mp3");
  EXPECT_STREQ(CSoundManager::soundFile(17), "water.mp3");
  EXPECT_STREQ(CSoundManager::soundFile(24), "icon_stop.mp3");
  EXPECT_EQ(CSoundManager::soundFile(25), nullptr);
}

TEST_F(SoundTest, StringsAnswerTheirKeysAndAnEmptyTextOtherwise) {
  CStringManager* strings = CStringManager::getInst();
  EXPECT_EQ(strings->getInt("TLHFSJ"), 300);
  EXPECT_EQ(strings->getInt("Tishi_Num"), 8);
  EXPECT_STREQ(strings->getString("CHENGHAO"), "称号：");
  const char* missing = strings->getString("NO_SUCH_KEY");
  // A missing key gives an empty text and not null, so the result can be used as a C string
  // without a check. A null key is answered the same way.
  ASSERT_NE(missing, nullptr);
  EXPECT_STREQ(missing, "");
  EXPECT_STREQ(strings->getString(nullptr), "");
  EXPECT_EQ(strings->getInt("NO_SUCH_KEY"), 0);
}

// Both tables hold the same keys, every tip the tip count promises, and differ in script.
TEST_F(SoundTest, StringTablesInBothScriptsHoldTheSameKeys) {
  // Each read as the game finds it for its language.
  auto read = [](const char* language) {
    // Both languages use one file name, so the search paths choose the table. They are needed only
    // while the file is read; the RefPtr keeps the dictionary alive after they are put back.
    testing_support::GameFiles files(testing_support::GameFiles::Content::Checkout, language);
    return engine::RefPtr<engine::Dictionary>(
        engine::PropertyList::dictionaryFromFile("strings_chinese.xml"));
  };
  engine::RefPtr<engine::Dictionary> simple = read("Simple");
  engine::RefPtr<engine::Dictionary> traditional = read("Traditional");
  ASSERT_GT(simple->count(), 10u);
  EXPECT_EQ(simple->keys(), traditional->keys());
  for (const char* key : {"TLHFSJ", "Tishi_Num", "TIPS_HHBBXXSB", "TIPS_XBBGX", "PRAISE_TIPS2",
                          "CHENGHAO", "WEIWANG"}) {
    EXPECT_TRUE(simple->hasKey(key)) << key;
  }
  // One count serves both tables, whose key sets were just found equal.
  const int tips = simple->intForKey("Tishi_Num");
  for (int i = 1; i <= tips; ++i) {
    char key[16];
    // Tips count from 1 with two digits: a count of 8 checks Tishi_01 to Tishi_08.
    std::snprintf(key, sizeof key, "Tishi_%02d", i);
    EXPECT_FALSE(simple->valueForKey(key).empty()) << key;
    EXPECT_FALSE(traditional->valueForKey(key).empty()) << key;
  }
  EXPECT_NE(simple->valueForKey("TIPS_XBBGX"), traditional->valueForKey("TIPS_XBBGX"));
  EXPECT_EQ(simple->valueForKey("TLHFSJ"), traditional->valueForKey("TLHFSJ"));
}

// Tests of Settings: values survive a restart, interrupted flushes and damaged files lose nothing.
#include "engine/io/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::FileUtils;
using engine::Settings;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Replaces whatever the file held. The stream is a temporary, so the bytes are written out and the
// file closed before the function returns.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Settings is a single shared object whose values belong to the current writable folder. Pointing
// it at a fresh folder before each test is what keeps the tests apart. reload() stands in for a
// restart: it drops the values in memory, so later reads come from the file.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { FileUtils::getInstance().setWritablePath(dir_.path()); }
  Settings& settings() { return Settings::getInstance(); }

  TempDir dir_;
};

}  // namespace

TEST_F(SettingsTest, ValuesOfEveryTypeSurviveARestart) {
  // Mixes what XML tends to lose: markup characters and quotes, a carriage return, repeated
  // spaces, non-ASCII text and the control character 1, which XML 1.0 cannot hold even as a
  // character reference.
  const std::string awkward = "<a & \"b\">\r\n\t two  spaces, 中文 \x01'";
  settings().setBool("musicXml", false);
  settings().setBool("soundXml", true);
  // Written as a subtraction because 2147483648 does not fit an int, so negating it directly would
  // not give an int constant.
  settings().setInt("missionLockInfo01", -2147483647 - 1);
  settings().setFloat("volume", 0.1f);
  settings().setDouble("ratio", 1.0 / 3.0);
  settings().setString("name", awkward);
  settings().setString("empty", "");
  settings().setString("blank", "   ");
  ASSERT_TRUE(settings().flush());
  settings().setInt("unflushed", 7);

  settings().reload();
  EXPECT_FALSE(settings().getBool("musicXml", true));
  EXPECT_TRUE(settings().getBool("soundXml", false));
  EXPECT_EQ(settings().getInt("missionLockInfo01"), -2147483647 - 1);
  // The comparison is exact on purpose: the stored text must carry enough digits to give back the
  // same float, and likewise the same double below.
  EXPECT_EQ(settings().getFloat("volume"), 0.1f);
  EXPECT_EQ(settings().getDouble("ratio"), 1.0 / 3.0);
  EXPECT_EQ(settings().getString("name"), awkward);
  // A stored empty string counts as a value, so the default is not used.
  EXPECT_EQ(settings().getString("empty", "default"), "");
  EXPECT_EQ(settings().getString("blank"), "   ");
  // Values set after the last flush are gone after a restart, as after a crash.
  EXPECT_FALSE(settings().hasKey("unflushed"));
}

TEST_F(SettingsTest, MissingOrMistypedValuesGiveTheDefault) {
  settings().setString("word", "abc");
  settings().setString("half", "12abc");
  settings().setInt("number", 5);
  EXPECT_EQ(settings().getInt("word", 9), 9);
  // The whole text must be a number here: "12abc" gives the default 9, whereas StringObject would
  // read 12 from it.
  EXPECT_EQ(settings().getInt("half", 9), 9);
  EXPECT_EQ(settings().getDouble("word", 2.5), 2.5);
  // The stored 5 is not accepted as a boolean, so the default true comes back.
  EXPECT_TRUE(settings().getBool("number", true));
  EXPECT_EQ(settings().getInt("absent", 4), 4);
  EXPECT_TRUE(settings().getBool("absent", true));
  EXPECT_EQ(settings().getString("absent", "x"), "x");
  EXPECT_TRUE(settings().hasKey("number"));
  settings().remove("number");
  EXPECT_FALSE(settings().hasKey("number"));
  EXPECT_EQ(settings().getInt("number", 1), 1);
}

TEST_F(SettingsTest, InterruptedFlushNeverDamagesThePreviousFile) {
  settings().setInt("progress", 3);
  ASSERT_TRUE(settings().flush());
  std::string previous = *FileUtils::readFile(settings().filePath());

  // A crash in the middle of the next flush leaves its temporary behind, cut short or empty.
  std::string next = previous;
  // Relies on the file holding the value as "3" in quotes. If the format changed, find() would
  // return npos and replace() would throw, so the test fails loudly instead of running with an
  // unaltered copy.
  next.replace(next.find("\"3\""), 3, "\"4\"");
  // Leftovers are recognised by their name, the settings path followed by .tmp- and a suffix. Half
  // of the newer contents must not be taken for the real file, so progress has to stay 3.
  writeFile(settings().filePath() + ".tmp-a1b2c3", next.substr(0, next.size() / 2));
  writeFile(settings().filePath() + ".tmp-d4e5f6", "");

  settings().reload();
  EXPECT_EQ(settings().getInt("progress"), 3);
  EXPECT_EQ(*FileUtils::readFile(settings().filePath()), previous);
  // The leftovers are cleared on the next start.
  EXPECT_FALSE(fs::exists(settings().filePath() + ".tmp-a1b2c3"));
  EXPECT_FALSE(fs::exists(settings().filePath() + ".tmp-d4e5f6"));

  settings().setInt("progress", 4);
  ASSERT_TRUE(settings().flush());
  settings().reload();
  EXPECT_EQ(settings().getInt("progress"), 4);
}

TEST_F(SettingsTest, UnreadableFileGivesDefaultsAndOneLogLine) {
  // The wrong-root entry contains a well-formed value for a, so getting 42 below shows that the
  // root element is checked. The last entry starts with a NUL and needs its length of 13 stated,
  // or it would be empty.
  const std::string damaged[] = {"", "garbage", "<settings><value key=\"a\" text=\"1\"/",
                                 "<other><value key=\"a\" text=\"1\"/></other>",
                                 std::string("\0\xff\xfe<settings>", 13)};
  // The rounds share one folder, so from the second on a .damaged file already exists and must be
  // replaced by the current contents.
  for (const std::string& contents : damaged) {
    SCOPED_TRACE(contents);
    writeFile(settings().filePath(), contents);
    settings().reload();
    {
      // The capture starts only after reload() and still sees the line, so the file is read at the
      // first get, not in reload(). Three reads give one line because the failed load is not
      // repeated.
      testing_support::LogCapture log;
      EXPECT_EQ(settings().getInt("a", 42), 42);
      EXPECT_FALSE(settings().getBool("a"));
      EXPECT_EQ(settings().getString("a", "d"), "d");
      EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
    // The damaged bytes are kept aside; the next flush writes a good file.
    EXPECT_EQ(FileUtils::readFile(settings().filePath() + ".damaged"), contents);
    settings().setInt("a", 1);
    ASSERT_TRUE(settings().flush());
    settings().reload();
    EXPECT_EQ(settings().getInt("a"), 1);
  }
}

TEST_F(SettingsTest, FailedFlushReportsFalseAndKeepsTheValues) {
  settings().setInt("coins", 10);
  // With its folder gone the flush has nowhere to write. The value must stay in memory so that a
  // later flush can still save it.
  fs::remove_all(dir_.path());
  EXPECT_FALSE(settings().flush());
  EXPECT_EQ(settings().getInt("coins"), 10);
}

TEST_F(SettingsTest, EachWritableFolderHasItsOwnSettings) {
  settings().setInt("level", 1);
  ASSERT_TRUE(settings().flush());
  TempDir other;
  FileUtils::getInstance().setWritablePath(other.path());
  // Changing the writable path is enough to switch settings; no reload() is called. The value was
  // flushed before the switch, so going back can find it in the first folder's file.
  EXPECT_FALSE(settings().hasKey("level"));
  FileUtils::getInstance().setWritablePath(dir_.path());
  EXPECT_EQ(settings().getInt("level"), 1);
}

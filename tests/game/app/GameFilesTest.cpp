// The tests' files-only boot: the launch's search paths over the checkout's content (generated
// pictures included) or over a fresh folder, a fresh writable folder, and the previous paths
// back when it ends.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/FileUtils.h"
#include "tests/support/GameFiles.h"

namespace {

using testing_support::GameFiles;

// Checks the scoped object that points the engine's shared FileUtils at a set of content. Each
// test builds a GameFiles, asks FileUtils to resolve plain file names, and compares the answers
// with the paths the object reports. The search paths and the writable folder are shared state, so
// the object's lifetime decides which ones are in force, and the block scopes here matter as much
// as the calls.
TEST(GameFilesTest, FindsTheCheckoutsContentInTheLanguageAsked) {
  struct Case {
    const char* language;
    const char* name;
    const char* foundUnder;
  };
  const Case cases[] = {
      {"Simple", "strings_chinese.xml", "Resources/Config/Simple/"},
      {"Traditional", "strings_chinese.xml", "Resources/Config/Traditional/"},
      {"Simple", "mission_star.xml", "Resources/Config/"},
      {"Simple", "style01.plist", "Resources/Pictures/"},  // generated at build time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.name);
    // Built inside the loop so that every case starts from its own search paths. The first two
    // cases ask for the same name, and only the language decides whether Simple/ or Traditional/
    // answers.
    GameFiles files(GameFiles::Content::Checkout, c.language);
    const std::string found = engine::FileUtils::getInstance().fullPathForFilename(c.name);
    EXPECT_EQ(found, testing_support::sourceDir() + c.foundUnder + c.name);
    EXPECT_EQ(engine::FileUtils::getInstance().getWritablePath(), files.writablePath());
  }
}

TEST(GameFilesTest, FreshContentIsWrittenWhereTheGameLooksAndThePathsComeBack) {
  engine::FileUtils& paths = engine::FileUtils::getInstance();
  // A known path to recognise afterwards. It is set without a final slash and read back below as
  // "Before/", because FileUtils adds the slash.
  paths.setSearchPaths({"Before"});
  const std::string writableBefore = paths.getWritablePath();
  {
    GameFiles files(GameFiles::Content::Fresh);
    EXPECT_EQ(paths.fullPathForFilename("strings_chinese.xml"), "") << "nothing of the checkout";
    const std::string written = files.writeContent("Config/Simple/strings_chinese.xml", "<plist/>");
    EXPECT_EQ(paths.fullPathForFilename("strings_chinese.xml"), written);
    EXPECT_EQ(written, files.contentRoot() + "Config/Simple/strings_chinese.xml");
    // A different folder during the scope gives the later comparison with writableBefore its
    // meaning.
    EXPECT_NE(files.writablePath(), writableBefore);
  }
  EXPECT_EQ(paths.getSearchPaths(), std::vector<std::string>{"Before/"});
  EXPECT_EQ(paths.getWritablePath(), writableBefore);
}

}  // namespace

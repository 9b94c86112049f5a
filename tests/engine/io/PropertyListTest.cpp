// Tests of the property-list reader and writer: every value kind, malformed input, round trips.
#include "engine/io/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::ArrayObject;
using engine::AutoreleasePool;
using engine::Dictionary;
using engine::PropertyList;
using engine::StringObject;
using testing_support::TempDir;

namespace {

// The lists come back as raw pointers owned by the autorelease pool. Draining in TearDown keeps
// them valid for the whole test body and still leaves nothing for the next test. The log capture
// lives as long as the fixture, so a test that checks several inputs must clear it between them.
class PropertyListTest : public ::testing::Test {
 protected:
  void TearDown() override { AutoreleasePool::getInstance().drain(); }
  testing_support::LogCapture log_;
};

// Wraps a body in the XML declaration, document type and plist element, so a malformed case built
// with it is wrong only in the body it passes.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">" +
         body + "</plist>";
}

}  // namespace

TEST_F(PropertyListTest, ReadsEveryValueKindInFileOrder) {
  Dictionary* read = PropertyList::dictionaryFromString(plist(R"(
<dict>
  <key>title</key><string> 扫雷 &amp; &lt;grass&gt; </string>
  <key>count</key><integer> 42 </integer>
  <key>ratio</key><real>0.25</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2014-03-01T10:00:00Z</date>
  <key>blob</key><data>
    AAEC
  </data>
  <key>nothing</key><string/>
  <key>child</key><dict><key>inner</key><string>deep</string></dict>
  <key>list</key><array><string>a</string><integer>2</integer><dict/><array/></array>
  <key>count</key><integer>43</integer>
</dict>)"));
  EXPECT_TRUE(log_.lines().empty());
  // count occurs twice in the text but once here, at its first position, while its value below is
  // the later 43.
  EXPECT_EQ(read->keys(), (std::vector<std::string>{"title", "count", "ratio", "on", "off", "when",
                                                    "blob", "nothing", "child", "list"}));
  // String text keeps its outer spaces and has its entities decoded. The spaces around 42 in the
  // integer do not disturb its number.
  EXPECT_EQ(read->valueForKey("title"), " 扫雷 & <grass> ");
  EXPECT_EQ(read->intForKey("count"), 43);  // the last of a repeated key
  EXPECT_FLOAT_EQ(read->floatForKey("ratio"), 0.25f);
  EXPECT_TRUE(read->boolForKey("on"));
  // Booleans are stored as the texts "true" and "false". The next check passes true as the default
  // and still gets false, which shows that the key is present and was read, not defaulted.
  EXPECT_EQ(read->valueForKey("off"), "false");
  EXPECT_FALSE(read->boolForKey("off", true));
  EXPECT_EQ(read->valueForKey("when"), "2014-03-01T10:00:00Z");
  // Data stays in its encoded text form with the surrounding line breaks and indentation removed;
  // it is not decoded to bytes.
  EXPECT_EQ(read->valueForKey("blob"), "AAEC");
  // valueForKey gives empty text for a missing key too, so the pointer check is what proves that
  // an empty string element creates an entry.
  ASSERT_NE(read->stringForKey("nothing"), nullptr);
  EXPECT_EQ(read->valueForKey("nothing"), "");
  EXPECT_EQ(read->dictionaryForKey("child")->valueForKey("inner"), "deep");
  ArrayObject* list = read->arrayForKey("list");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 4u);
  EXPECT_EQ(list->stringAtIndex(0)->getString(), "a");
  // Numbers in a list are kept as string objects as well, and are converted only when asked for.
  EXPECT_EQ(list->stringAtIndex(1)->intValue(), 2);
  EXPECT_NE(dynamic_cast<Dictionary*>(list->objectAtIndex(2)), nullptr);
  EXPECT_NE(dynamic_cast<ArrayObject*>(list->objectAtIndex(3)), nullptr);

  // A bare <dict> root is read too.
  EXPECT_EQ(PropertyList::dictionaryFromString("<dict><key>k</key><string>v</string></dict>")
                ->valueForKey("k"),
            "v");
}

TEST_F(PropertyListTest, MalformedListsGiveAnEmptyDictionaryAndOneLogLine) {
  // The 300 nested dictionaries are properly closed and each key has a value, so the depth alone
  // is the reason this text must be refused.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<dict><key>k</key>";
  deep += "<string>x</string>";
  for (int i = 0; i < 300; ++i) deep += "</dict>";
  // Several entries hold good values before the bad spot, such as a = 1 ahead of a key without a
  // value, or "ok" ahead of an unknown element. The result must be empty even then: one bad
  // element, at whatever depth, discards the whole list instead of returning the part already
  // read.
  const std::string malformed[] = {
      "",
      "plain text",
      std::string("\0\x01\x02", 3),
      plist("<dict><key>a</key><string>1</string>"),
      plist(""),
      plist("<array><string>a</string></array>"),
      plist("<dict/><dict/>"),
      plist("<dict><key>a</key><string>1</string><key>b</key></dict>"),
      plist("<dict><string>no key</string></dict>"),
      plist("<dict><key>a</key><color>red</color></dict>"),
      plist("<dict><key>a</key><array><string>ok</string><bogus/></array></dict>"),
      plist("<dict><key>a</key><dict><key>b</key></dict></dict>"),
      plist(deep),
  };
  for (const std::string& text : malformed) {
    // The cut keeps failure output readable, since the deeply nested text runs to thousands of
    // characters.
    SCOPED_TRACE(text.substr(0, 120));
    // Without clearing, lines from earlier rounds would add up and the count of one per text could
    // not be checked.
    log_.clear();
    Dictionary* read = PropertyList::dictionaryFromString(text, "test text");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->count(), 0u);
    EXPECT_TRUE(read->keys().empty());
    ASSERT_EQ(log_.lines().size(), 1u);
    // The name given as second argument has to appear in the message, as it is the only hint to
    // which text was bad.
    EXPECT_NE(log_.lines()[0].find("test text"), std::string::npos);
  }
}

TEST_F(PropertyListTest, FilesAreFoundThroughTheSearchPathsAndMissingOnesLogOnce) {
  TempDir root;
  std::filesystem::create_directories(root.file("Config"));
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is read below.
  std::ofstream(root.file("Config/mission_star.xml"))
      << plist("<dict><key>mission01_01</key><string>1500</string></dict>");
  engine::FileUtils::getInstance().setResourceRoot(root.path());
  engine::FileUtils::getInstance().setSearchPaths({"Config"});

  EXPECT_EQ(PropertyList::dictionaryFromFile("mission_star.xml")->intForKey("mission01_01"), 1500);
  EXPECT_TRUE(log_.lines().empty());
  // The same missing name is asked for twice and both calls give an empty dictionary, yet only the
  // first may log. Callers can therefore retry a missing file without flooding the log.
  EXPECT_EQ(PropertyList::dictionaryFromFile("absent.plist")->count(), 0u);
  EXPECT_EQ(PropertyList::dictionaryFromFile("absent.plist")->count(), 0u);
  EXPECT_EQ(log_.lines().size(), 1u);
}

TEST_F(PropertyListTest, WrittenListsReadBackTheSame) {
  // Form feeds and vertical tabs count as white space to the XML reader too: a text of only
  // white space must survive whichever kinds it holds.
  const std::string texts[] = {"plain",        "",           " ",      "\t\n ",
                               "a\r\nb",       "  padded  ", "<&>\"'", "中文繁體",
                               "line1\nline2", " \f",        "\v",     "a\fb\vc"};
  Dictionary* written = Dictionary::create();
  // The text is part of the key too, so keys go through the same escaping and white-space handling
  // as values. The numbers run down from 20 to 9, which keeps the keys distinct and makes their
  // insertion order differ from sorted order: a writer that sorted its keys would fail the
  // comparison of keys() below.
  for (std::size_t i = 0; i < std::size(texts); ++i)
    written->setString(texts[i], "key" + std::to_string(20 - i) + texts[i]);
  Dictionary* child = Dictionary::create();
  child->setString("inside", "k");
  ArrayObject* list = ArrayObject::create();
  list->addObject(StringObject::create(" "));
  list->addObject(child);
  written->setObject(list, "list");

  TempDir dir;
  ASSERT_TRUE(PropertyList::writeToFile(*written, dir.file("out.plist")));
  Dictionary* read = PropertyList::dictionaryFromFile(dir.file("out.plist"));
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_EQ(read->keys(), written->keys());
  for (const std::string& key : written->keys()) {
    // The list is not a string, so valueForKey would give empty text on both sides and prove
    // nothing. It is compared element by element after the loop.
    if (key == "list") continue;
    EXPECT_EQ(read->valueForKey(key), written->valueForKey(key)) << key;
  }
  ArrayObject* readList = read->arrayForKey("list");
  ASSERT_NE(readList, nullptr);
  ASSERT_EQ(readList->count(), 2u);
  // White-space-only text must survive inside an array as well as directly under a key.
  EXPECT_EQ(readList->stringAtIndex(0)->getString(), " ");
  EXPECT_EQ(dynamic_cast<Dictionary*>(readList->objectAtIndex(1))->valueForKey("k"), "inside");
}

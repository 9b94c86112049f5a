// Tests of the sprite-sheet reader: the documented format, its defaults and bad sheets.
#include "engine/io/SpriteSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::Rect;
using engine::Size;
using engine::SpriteSheet;
using engine::SpriteSheetData;
using engine::Vec2;
using testing_support::TempDir;

namespace {

// Each test gets its own resource root with two search folders, Pictures before Other. That order
// matters: the tests place files in both to tell a hit beside the sheet from a hit along the
// search paths.
class SpriteSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance().setResourceRoot(root_.path());
    engine::FileUtils::getInstance().setSearchPaths({"Pictures", "Other"});
  }
  void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
  // Creates the parent folder first, because opening a stream does not create folders and the
  // write would silently do nothing.
  void write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(root_.file(name)).parent_path());
    std::ofstream(root_.file(name), std::ios::binary) << bytes;
  }
  // The metadata argument is raw XML placed after the frames dictionary, so it must bring its own
  // key. Left out, it gives a sheet with no metadata at all, which is how the defaults are tested.
  static std::string sheet(const std::string& frames, const std::string& metadata = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames + "</dict>" + metadata + "</dict></plist>";
  }
  static std::string frame(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
  }

  TempDir root_;
  testing_support::LogCapture log_;
};

}  // namespace

TEST_F(SpriteSheetTest, ReadsTheDocumentedFormat) {
  // The frames are listed as 2, 1, 3 so that file order can be told from sorted order. Both
  // picture names are given, and realTextureFileName has to win over textureFileName.
  write("Pictures/flower.plist",
        sheet(frame("flower_2.png",
                    "<key>frame</key><string>{{2,4},{60,40}}</string>"
                    "<key>offset</key><string>{ -1.5 , 3 }</string>"
                    "<key>rotated</key><true/>"
                    "<key>sourceSize</key><string>{64,48}</string>") +
                  frame("flower_1.png", "<key>frame</key><string>{{70,4},{10,12}}</string>") +
                  frame("flower_3.png",
                        "<key>frame</key><string>{{0,0},{1,1}}</string>"
                        "<key>rotated</key><string>true</string>"),
              "<key>metadata</key><dict><key>format</key><integer>2</integer>"
              "<key>realTextureFileName</key><string>flower_real.png</string>"
              "<key>textureFileName</key><string>flower.png</string>"
              "<key>size</key><string>{128,64}</string></dict>"));
  write("Pictures/flower_real.png", "x");
  write("Other/flower_real.png", "y");

  std::optional<SpriteSheetData> data = SpriteSheet::load("flower.plist");
  ASSERT_TRUE(data.has_value());
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_EQ(data->sheetPath, root_.file("Pictures/flower.plist"));
  EXPECT_EQ(data->textureFileName, "flower_real.png");
  EXPECT_EQ(data->texturePath(), root_.file("Pictures/flower_real.png"));
  EXPECT_EQ(data->textureSize, (Size{128, 64}));
  EXPECT_EQ(data->frameNames,
            (std::vector<std::string>{"flower_2.png", "flower_1.png", "flower_3.png"}));

  const engine::SpriteSheetFrame* rotated = data->findFrame("flower_2.png");
  ASSERT_NE(rotated, nullptr);
  // The rectangle is kept as written even for a rotated frame: width 60 and height 40 are not
  // swapped, so whoever draws it has to take the rotated flag into account.
  EXPECT_EQ(rotated->rect, (Rect{2, 4, 60, 40}));
  EXPECT_TRUE(rotated->rotated);
  EXPECT_EQ(rotated->offset, (Vec2{-1.5f, 3}));
  EXPECT_EQ(rotated->sourceSize, (Size{64, 48}));

  const engine::SpriteSheetFrame* plain = data->findFrame("flower_1.png");
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->rotated);
  EXPECT_EQ(plain->offset, (Vec2{0, 0}));
  EXPECT_EQ(plain->sourceSize, (Size{10, 12}));  // defaults to the frame size
  // The flag may also be written as the text "true" in a string element, not only as a true
  // element.
  EXPECT_TRUE(data->findFrame("flower_3.png")->rotated);
  EXPECT_EQ(data->findFrame("flower_9.png"), nullptr);
}

TEST_F(SpriteSheetTest, PictureDefaultsToTheSheetNameAndIsSearchedBesideItFirst) {
  write("Other/style01.plist",
        sheet(frame("a.png", "<key>frame</key><string>{{0,0},{4,4}}</string>")));
  // The sheet is in Other and its picture only in Pictures, so the lookup beside the sheet misses
  // and the search paths must supply it.
  write("Pictures/style01.png", "elsewhere");
  std::optional<SpriteSheetData> data = SpriteSheet::load("style01.plist");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->textureFileName, "style01.png");
  // Not beside the sheet: found along the search paths.
  EXPECT_EQ(data->texturePath(), root_.file("Pictures/style01.png"));
  // The same data object now gives a different path, so texturePath() looks for the file at each
  // call and does not keep the answer from loading. Pictures comes first in the search paths, so
  // getting Other shows that the sheet's own folder is tried before them.
  write("Other/style01.png", "beside");
  EXPECT_EQ(data->texturePath(), root_.file("Other/style01.png"));
  // The plain textureFileName serves when there is no realTextureFileName.
  write("Other/named.plist", sheet("",
                                   "<key>metadata</key><dict><key>textureFileName</key>"
                                   "<string>pic.png</string></dict>"));
  // The frames dictionary of this sheet is empty, which is accepted; only a sheet without a frames
  // entry is refused.
  EXPECT_EQ(SpriteSheet::load("named.plist")->textureFileName, "pic.png");
}

TEST_F(SpriteSheetTest, ShapeTextsAreReadStrictly) {
  EXPECT_EQ(SpriteSheet::parseRect("{{1,2},{3,4}}"), (Rect{1, 2, 3, 4}));
  // White space is allowed around braces, commas and numbers, and a number may have a sign or an
  // exponent: 4e1 is read as 40.
  EXPECT_EQ(SpriteSheet::parseRect(" { {1.5, -2} , {+3,4e1} } "), (Rect{1.5f, -2, 3, 40}));
  EXPECT_EQ(SpriteSheet::parsePoint("{7,-8}"), (Vec2{7, -8}));
  EXPECT_EQ(SpriteSheet::parseSize("{640,960}"), (Size{640, 960}));
  // Each text breaks one rule: the braces must match, each pair needs exactly two numbers, commas
  // are the only separators and nothing may follow the last brace. "nan" is refused although the
  // standard number parsers accept it, since such a value would spoil later arithmetic. The points
  // below do the same with "inf".
  const char* badRects[] = {"",
                            "{}",
                            "{{1,2},{3}}",
                            "{{1,2},{3,4}",
                            "{1,2,3,4}",
                            "{{1,2},{3,4}}x",
                            "{{a,2},{3,4}}",
                            "{{nan,2},{3,4}}",
                            "{{1,2};{3,4}}"};
  for (const char* text : badRects) EXPECT_FALSE(SpriteSheet::parseRect(text).has_value()) << text;
  const char* badPoints[] = {"", "{1}", "{1,2,3}", "1,2", "{inf,1}", "{1,2}}"};
  for (const char* text : badPoints)
    EXPECT_FALSE(SpriteSheet::parsePoint(text).has_value()) << text;
}

TEST_F(SpriteSheetTest, UnreadableFramesAreSkippedWithOneLogLine) {
  // Four entries are unusable in different ways: no frame text, a size with one number, a negative
  // width, and a string where a dictionary belongs. Together they give the "skipped 4" expected in
  // the single log line, while good.png still loads.
  write("Pictures/bad.plist",
        sheet(frame("good.png", "<key>frame</key><string>{{0,0},{4,4}}</string>") +
              frame("nothing.png", "") +
              frame("garbled.png", "<key>frame</key><string>{{0,0},{4}}</string>") +
              frame("negative.png", "<key>frame</key><string>{{0,0},{-4,4}}</string>") +
              "<key>notadict.png</key><string>{{0,0},{4,4}}</string>"));
  std::optional<SpriteSheetData> data = SpriteSheet::load("bad.plist");
  ASSERT_TRUE(data.has_value());
  // A skipped frame must be missing from both the name list and the frame table, or a caller going
  // through the names would look up a frame that is not there.
  EXPECT_EQ(data->frameNames, std::vector<std::string>{"good.png"});
  EXPECT_EQ(data->frames.size(), 1u);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("skipped 4"), std::string::npos);
}

TEST_F(SpriteSheetTest, MissingOrNonSheetFilesGiveNothingAndOneLogLine) {
  // This text is malformed XML, while the next is a valid list that merely lacks frames. Both must
  // end in the same way, with no data and a single line, so a failure already logged by the list
  // reader must not be logged again for the sheet.
  write("Pictures/garbage.plist", "<plist><dict><key>frames</key></dict>");
  write("Pictures/noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>");
  for (const char* name : {"absent.plist", "garbage.plist", "noframes.plist"}) {
    SCOPED_TRACE(name);
    log_.clear();
    EXPECT_FALSE(SpriteSheet::load(name).has_value());
    // The second load of the same name must fail as quietly as it fails surely: the count below
    // covers both calls.
    EXPECT_FALSE(SpriteSheet::load(name).has_value());
    EXPECT_EQ(log_.lines().size(), 1u);
  }
}

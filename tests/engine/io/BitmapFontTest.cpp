// Tests of the BMFont text reader and the UTF-8 decoder its labels rely on.
#include "engine/core/Utf8.h"
#include "engine/io/BitmapFontData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::BitmapFont;
using engine::BitmapFontData;
using engine::BitmapGlyph;
using testing_support::TempDir;

namespace {

// Sets two search folders, so that a font and its page images can lie in different places, and
// captures the log so that the tests can count its lines.
class BitmapFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance().setResourceRoot(root_.path());
    engine::FileUtils::getInstance().setSearchPaths({"Fonts/Simple", "Pictures"});
  }
  void write(const std::string& name, const std::string& bytes) {
    // Names may contain folders, which are created first because ofstream does not make them.
    // Binary mode keeps line ends and control bytes exactly as given.
    std::filesystem::create_directories(std::filesystem::path(root_.file(name)).parent_path());
    std::ofstream(root_.file(name), std::ios::binary) << bytes;
  }
  TempDir root_;
  testing_support::LogCapture log_;
};

// U+626B and U+96F7 are the two glyphs of the word for the game.
const char* collectFont =
    "\xEF\xBB\xBFinfo face=\"Wen Quan Yi\" size=32 bold=0 unicode=1 padding=0,0,0,0\r\n"
    "common lineHeight=38 base=30 scaleW=256 scaleH=128 pages=2 packed=0\r\n"
    "page id=0 file=\"collect_font_0.png\"\r\n"
    "page id=1 file=\"collect_font_1.png\"\r\n"
    "chars count=3\r\n"
    "char id=25195 x=2 y=3 width=30 height=31 xoffset=1 yoffset=-2 xadvance=33 page=0 chnl=15\r\n"
    "char id=38647   x=40  y=0 width=29 height=30 xoffset=0 yoffset=4 xadvance=32 page=1\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0\r\n"
    "kernings count=1\r\n"
    "kerning first=25195 second=38647 amount=-3\r\n";

}  // namespace

// The sample mixes what a reader has to put up with: a byte order mark, CRLF line ends, a quoted
// name with spaces, runs of spaces between attributes, and a chnl attribute on just one glyph.
TEST_F(BitmapFontTest, ReadsTheTextFormatWithChineseGlyphs) {
  write("Fonts/Simple/collect_font.fnt", collectFont);
  write("Fonts/Simple/collect_font_0.png", "x");
  write("Pictures/collect_font_1.png", "x");

  BitmapFontData font = BitmapFont::load("collect_font.fnt");
  EXPECT_TRUE(log_.lines().empty());
  ASSERT_FALSE(font.empty());
  EXPECT_EQ(font.fontPath, root_.file("Fonts/Simple/collect_font.fnt"));
  EXPECT_EQ(font.face, "Wen Quan Yi");
  EXPECT_EQ(font.size, 32);
  EXPECT_EQ(font.lineHeight, 38);
  EXPECT_EQ(font.base, 30);
  EXPECT_EQ(font.scaleW, 256);
  EXPECT_EQ(font.scaleH, 128);
  EXPECT_EQ(font.pages, (std::vector<std::string>{"collect_font_0.png", "collect_font_1.png"}));
  // Page images go through the search paths too: page 0 lies beside the font, page 1 in Pictures.
  // Index 2 is past the last page and gives an empty path instead of reading out of bounds.
  EXPECT_EQ(font.pagePath(0), root_.file("Fonts/Simple/collect_font_0.png"));
  EXPECT_EQ(font.pagePath(1), root_.file("Pictures/collect_font_1.png"));
  EXPECT_EQ(font.pagePath(2), "");
  EXPECT_EQ(font.glyphs.size(), 3u);

  // The file gives ids in decimal: 25195 is 0x626B, the code point of this character.
  const BitmapGlyph* sweep = font.findGlyph(U'扫');
  ASSERT_NE(sweep, nullptr);
  EXPECT_EQ(sweep->id, 25195u);
  EXPECT_EQ(sweep->x, 2);
  EXPECT_EQ(sweep->y, 3);
  EXPECT_EQ(sweep->width, 30);
  EXPECT_EQ(sweep->height, 31);
  EXPECT_EQ(sweep->xoffset, 1);
  EXPECT_EQ(sweep->yoffset, -2);
  EXPECT_EQ(sweep->xadvance, 33);
  EXPECT_EQ(sweep->page, 0);
  const BitmapGlyph* mine = font.findGlyph(U'雷');
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->x, 40);
  EXPECT_EQ(mine->page, 1);
  // A space has no picture, yet its glyph of zero size is kept because its advance of 10 moves the
  // pen.
  EXPECT_EQ(font.findGlyph(U' ')->xadvance, 10);
  EXPECT_EQ(font.findGlyph(U'A'), nullptr);
  EXPECT_EQ(font.kerning(U'扫', U'雷'), -3);
  // Kerning belongs to an ordered pair, so the reverse order has none and reads as 0.
  EXPECT_EQ(font.kerning(U'雷', U'扫'), 0);
}

TEST_F(BitmapFontTest, UnreadableLinesAreSkippedWithOneLogLine) {
  BitmapFontData font = BitmapFont::parse(
      "common lineHeight=20 base=16\n"
      "page id=0 file=\"a.png\"\n"
      "page id=999999999 file=\"huge.png\"\n"
      "char id=65 x=1 width=8 height=9 xadvance=9\n"
      "char id=-5 x=1 width=8 height=9\n"
      "char id=55296 width=8 height=9\n"
      "char id=1114112 width=8 height=9\n"
      "char id=66 width=-8 height=9\n"
      "char x=1\n"
      "kerning first=65 second=-1 amount=2\n"
      "char id=67 x=\"unterminated\n"
      "mystery line\n",
      "test.fnt");
  EXPECT_EQ(font.lineHeight, 20);
  // The huge page id is refused; accepting it could grow the page list to a billion entries.
  EXPECT_EQ(font.pages.size(), 1u);
  // The glyphs kept are 65 and 67. Refused are -5, 55296 (0xD800, a surrogate), 1114112 (0x110000,
  // one past the last code point), the negative width and the line without an id.
  EXPECT_EQ(font.glyphs.size(), 2u);
  ASSERT_NE(font.findGlyph(U'A'), nullptr);
  EXPECT_EQ(font.findGlyph(U'A')->xadvance, 9);
  EXPECT_EQ(font.findGlyph(U'A')->y, 0);  // absent attributes read as 0
  // An unterminated quote does not cost the line its glyph.
  EXPECT_NE(font.findGlyph(U'C'), nullptr);
  ASSERT_EQ(log_.lines().size(), 1u);
  // Seven is the five refused glyphs plus the huge page id and the kerning pair with -1. The
  // mystery line has an unknown tag and is passed over without being counted.
  EXPECT_NE(log_.lines()[0].find("skipped 7"), std::string::npos);
}

TEST_F(BitmapFontTest, MissingOrEmptyFontsGiveAnEmptyResultAndOneLogLine) {
  write("Fonts/Simple/garbage.fnt", "this is not a font\n\x01\x02");
  // The length is given because the text contains NUL bytes, which would otherwise cut it short.
  write("Fonts/Simple/binary.fnt", std::string("BMF\x03\x01\x00\x00\x00", 8));
  write("Fonts/Simple/noglyphs.fnt", "common lineHeight=20 base=16\n");
  for (const char* name : {"absent.fnt", "garbage.fnt", "binary.fnt", "noglyphs.fnt"}) {
    SCOPED_TRACE(name);
    log_.clear();
    EXPECT_TRUE(BitmapFont::load(name).empty());
    // The second load has to fail in the same way but quietly: one line for both calls.
    BitmapFontData again = BitmapFont::load(name);
    EXPECT_TRUE(again.empty());
    // In noglyphs.fnt a line height of 20 is there to be read, but a font without glyphs is given
    // back wholly empty, so it is 0 here.
    EXPECT_EQ(again.lineHeight, 0);
    EXPECT_EQ(log_.lines().size(), 1u);
  }
}

// Each byte that fits no valid sequence becomes one U+FFFD, and decoding starts again at the next
// byte. So FF E6 89 AB gives one replacement followed by a whole character, and the three bytes E0
// 80 AF give three replacements.
TEST(Utf8, DecodesWellFormedTextAndReplacesEachBadByte) {
  struct Case {
    std::string text;
    std::u32string codePoints;
  };
  const Case cases[] = {
      {"", U""},
      {"Ab 1", U"Ab 1"},
      {"扫雷", U"扫雷"},
      {"é€😀", U"é€😀"},
      {"\x80", U"\uFFFD"},
      {"a\xE6\x89", U"a\uFFFD\uFFFD"},                    // cut short
      {"\xC0\x80", U"\uFFFD\uFFFD"},                      // overlong NUL
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},            // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF\xE6\x89\xAB", U"\uFFFD扫"},
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> decoded = engine::utf8::decode(c.text);
    EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.codePoints);
  }
}

TEST(Utf8, EncodingRoundTripsEveryPlane) {
  std::string text;
  // Covers each encoded length: 0x24 takes one byte, 0xA2 two, 0x20AC three and 0x10348 four, with
  // 0x10FFFF as the upper limit. 0xFFFD is here as a real character that has to survive unchanged.
  const char32_t codePoints[] = {0x24, 0xA2, 0x20AC, 0x626B, 0xFFFD, 0x10348, 0x10FFFF};
  for (char32_t codePoint : codePoints) engine::utf8::append(text, codePoint);
  std::vector<char32_t> decoded = engine::utf8::decode(text);
  EXPECT_EQ(decoded, std::vector<char32_t>(std::begin(codePoints), std::end(codePoints)));
  std::string bad;
  // A surrogate and a value past the limit are each written as EF BF BD, the encoding of U+FFFD,
  // so append adds well-formed text even for bad input.
  engine::utf8::append(bad, 0xD800);
  engine::utf8::append(bad, 0x110000);
  EXPECT_EQ(bad, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

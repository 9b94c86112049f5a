// Labels: bitmap-font glyph sprites shown and hidden one by one, line layout, character atlases
// and system-font labels, and missing fonts replaced by placeholders.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/UiInspect.h"

namespace ui_tests {
namespace {

using namespace engine;
using testing_support::commandsOfKind;
using testing_support::glyphVisibility;
using testing_support::labelText;
using testing_support::showsPlaceholder;
using testing_support::visibleGlyphCount;

// Glyphs 10 wide on a 20-point line; "A" at x 0, "B" at x 10, space advances 5, 中 is 20 wide.
const char* kFont =
    "info face=\"Test\" size=20\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"test_font.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=10 page=0\n"
    "char id=66 x=10 y=0 width=10 height=16 xoffset=1 yoffset=2 xadvance=10 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
    "char id=20013 x=20 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=20 page=0\n"
    "kerning first=65 second=66 amount=-2\n";

class LabelTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The font text names this file as its page, so both files are needed; 64 by 64 matches its
    // scaleW and scaleH.
    writePicture("test_font.png", 64, 64);
    writeText("test.fnt", kFont);
  }
};

TEST_F(LabelTest, BitmapGlyphsCanBeHiddenAndShownOneByOne) {
  LabelBMFont* label = LabelBMFont::create("AB\nBA", "test.fnt");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(labelText(label), "AB\nBA");
  // Letters are counted by their place in the text, the line break included, which gives five;
  // glyphs count just those with something to draw, which gives four.
  EXPECT_EQ(label->getLetterCount(), 5u);
  EXPECT_EQ(label->getGlyphCount(), 4u);
  EXPECT_EQ(label->getLetter(2), nullptr);  // the line break has no glyph
  // Skips index 2, the line break.
  for (std::size_t i : {0u, 1u, 3u, 4u}) label->setGlyphVisible(i, false);
  EXPECT_EQ(visibleGlyphCount(label), 0u);
  label->setGlyphVisible(3, true);
  label->setGlyphVisible(2, true);  // no glyph there: ignored
  // The list has one entry for each letter. Index 2 stays false although it was asked to show, as
  // there is no glyph behind it.
  EXPECT_EQ(glyphVisibility(label), (std::vector<bool>{false, false, false, true, false}));

  scene()->addChild(label);
  frame();
  // Hidden glyphs add no quads, so the one shown letter is all that is drawn.
  EXPECT_EQ(commandsOfKind(Director::getInstance().lastDrawList(), DrawKind::Quad).size(), 1u);
  // A new text shows every glyph again.
  label->setString("BBB");
  EXPECT_EQ(visibleGlyphCount(label), 3u);
  // A glyph's tag is its index in the text.
  EXPECT_EQ(label->getLetter(2)->getTag(), 2);
}

TEST_F(LabelTest, BitmapLayoutUsesAdvancesKerningAndLines) {
  LabelBMFont* label = LabelBMFont::create("AB\nA", "test.fnt");
  // "AB": 10 - 2 (kerning) + 10; two lines of 20.
  EXPECT_EQ(label->getContentSize(), Size(18, 40));
  Sprite* b = label->getLetter(1);
  // Pen at 8, x offset 1, half the width 5; line top 40, y offset 2, half the height 8.
  EXPECT_EQ(b->getPosition(), Vec2(14, 30));
  EXPECT_EQ(b->getTextureRect(), Rect(10, 0, 10, 16));
  // Index 3, not 2, because the line break takes a place in the count.
  Sprite* secondLine = label->getLetter(3);
  // Half the width gives x 5; the second line's top is at 20, so y is 20 - 2 - 8 = 10.
  EXPECT_EQ(secondLine->getPosition(), Vec2(5, 10));

  label->setAlignment(TextAlign::Right);
  // The line is 10 wide in a label of 18, so it moves right by 8, and the glyph's centre goes from
  // 5 to 13.
  EXPECT_EQ(label->getLetter(3)->getPosition(), Vec2(18 - 10 + 5, 10));
}

TEST_F(LabelTest, BitmapWidthWrapsAtSpacesAndBetweenCjkCharacters) {
  // The full text needs 20 + 5 + 20 = 45 points and the limit is 30, so it breaks at the space.
  LabelBMFont* words = LabelBMFont::create("AA AA", "test.fnt", 30);
  EXPECT_EQ(words->getContentSize().height, 40);
  EXPECT_EQ(words->getLetter(3)->getPosition().x, 5);  // the second word starts a line
  // Two characters take 40 of the 45 points and a third would need 60, so it wraps although there
  // is no space to break at.
  LabelBMFont* chinese = LabelBMFont::create("中中中", "test.fnt", 45);
  EXPECT_EQ(chinese->getContentSize().height, 40);
  // The third character starts the second line: half its width of 20 gives x 10, and 20 - 0 - 10
  // gives y 10.
  EXPECT_EQ(chinese->getLetter(2)->getPosition(), Vec2(10, 10));
}

TEST_F(LabelTest, MissingFontIsLoggedOnceAndShowsPlaceholderGlyphs) {
  LabelBMFont* a = LabelBMFont::create("AB", "absent.fnt");
  LabelBMFont* b = LabelBMFont::create("ABC", "absent.fnt");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->isFontMissing());
  EXPECT_EQ(b->getGlyphCount(), 3u);
  EXPECT_TRUE(b->getLetter(0)->isShowingPlaceholder());
  // Two labels asked for the same missing font, but it is reported once.
  EXPECT_EQ(logLinesWith("absent.fnt"), 1);
}

TEST_F(LabelTest, BitmapLabelTintAndFadeReachEveryGlyph) {
  LabelBMFont* label = LabelBMFont::create("AB", "test.fnt");
  label->setColor({255, 0, 0});
  label->setOpacity(128);
  scene()->addChild(label);
  frame();
  auto quads = commandsOfKind(Director::getInstance().lastDrawList(), DrawKind::Quad);
  ASSERT_EQ(quads.size(), 2u);
  // Colour and opacity are set on the label alone, yet each glyph's quad has to carry both, with
  // the opacity as alpha.
  for (const DrawCommand* quad : quads) EXPECT_EQ(quad->color, (Color4B{255, 0, 0, 128}));
}

TEST_F(LabelTest, AtlasWithMissingPictureShowsPlaceholderCells) {
  LabelAtlas* label = LabelAtlas::create("123", "no_digits.png", 16, 20, '0');
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isShowingPlaceholder());
  // The cell size comes from the arguments and not from the picture, so the layout holds without
  // it: 3 * 16 = 48.
  EXPECT_EQ(label->getContentSize(), Size(48, 20));
  scene()->addChild(label);
  frame();
  EXPECT_EQ(commandsOfKind(Director::getInstance().lastDrawList(), DrawKind::Quad).size(), 3u);
  EXPECT_EQ(logLinesWith("no_digits.png"), 1);
}

TEST_F(LabelTest, CharacterMissingFromFontLeavesAGapAndOneLogLine) {
  LabelBMFont* label = LabelBMFont::create("AzzB", "test.fnt");
  // The font has no "z", so just "A" and "B" get glyphs; both gaps keep their index and return
  // null.
  EXPECT_EQ(label->getGlyphCount(), 2u);
  EXPECT_EQ(label->getLetter(1), nullptr);
  // U+007A is "z". It occurs twice in the text and is logged once.
  EXPECT_EQ(logLinesWith("U+007A"), 1);
}

TEST_F(LabelTest, AtlasCutsCellsInCharacterOrder) {
  writePicture("digits.png", 50, 40);  // 5 cells across, 2 rows of 10 x 20
  // The last argument is the character of the first cell. Cells are numbered from it, left to
  // right and then down, so "5" is cell 5, the first of the second row.
  LabelAtlas* label = LabelAtlas::create("0596", "digits.png", 10, 20, '0');
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize(), Size(40, 20));
  label->setString("07:5");  // ':' is past the ten cells... and '7' is in the second row
  scene()->addChild(label);
  frame();
  auto quads = commandsOfKind(Director::getInstance().lastDrawList(), DrawKind::Quad);
  // Four characters but three quads, since ":" has no cell.
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0]->sourceRect, Rect(0, 0, 10, 20));
  // "7" is cell 7: row 7 / 5 = 1 and column 7 % 5 = 2, so it is cut at (20, 20).
  EXPECT_EQ(quads[1]->sourceRect, Rect(20, 20, 10, 20));
  EXPECT_EQ(quads[2]->sourceRect, Rect(0, 20, 10, 20));
  // The ":" draws nothing but keeps its width, so the "5" stands at 3 * 10 = 30.
  EXPECT_EQ(quads[2]->transform.apply(Vec2{0, 0}), Vec2(30, 0));
  EXPECT_EQ(labelText(label), "07:5");
}

TEST_F(LabelTest, SystemLabelMeasuresOnceAndDrawsOneTextCommand) {
  LabelTTF* label = LabelTTF::create("Score", "Helvetica", 20);
  ASSERT_NE(label, nullptr);
  // Kept as the height of a single line, to compare with the wrapped label below.
  Size measured = label->getContentSize();
  EXPECT_GT(measured.width, 0);
  label->enableStroke(colors::red, 2);
  label->setColor({70, 27, 7});
  scene()->addChild(label);
  frame();
  auto texts = commandsOfKind(Director::getInstance().lastDrawList(), DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(*texts[0]->text, "Score");
  EXPECT_EQ(texts[0]->fontSize, 20);
  // The command carries a font id, not a name; FontNames turns it back.
  EXPECT_EQ(FontNames::getInstance().nameOf(texts[0]->font), "Helvetica");
  EXPECT_EQ(texts[0]->strokeSize, 2);
  EXPECT_EQ(texts[0]->color, (Color4B{70, 27, 7, 255}));

  LabelTTF* boxed = LabelTTF::create("Hi", "Helvetica", 32, {350, 250}, TextAlign::Center,
                                     TextVerticalAlign::Center);
  // A box with both sides given is the label's size, whatever the text measures.
  EXPECT_EQ(boxed->getContentSize(), Size(350, 250));
  // A height of 0 leaves the height open: the text wraps at 60 points and the label grows downward
  // by lines.
  LabelTTF* wrapped = LabelTTF::create("a long text that will wrap", "Helvetica", 20, {60, 0});
  EXPECT_EQ(wrapped->getContentSize().width, 60);
  EXPECT_GT(wrapped->getContentSize().height, measured.height);
}

TEST_F(LabelTest, SystemLabelWithAMissingFontFileIsLoggedOnceAndStillShowsItsText) {
  writeText("present.ttf", "not read headless");
  LabelTTF* first = LabelTTF::create("Hello", "absent.ttf", 20);
  LabelTTF* second = LabelTTF::create("Again", "absent.ttf", 20);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(showsPlaceholder(first));
  EXPECT_GT(first->getContentSize().width, 0);
  // Changing to a font file that exists clears the placeholder state; going back to the missing
  // one must not add a second log line.
  second->setFontName("present.ttf");
  EXPECT_FALSE(showsPlaceholder(second));
  second->setFontName("absent.ttf");
  EXPECT_EQ(logLinesWith("absent.ttf"), 1);

  // A plain font name is the system font itself: nothing is missing.
  LabelTTF* plain = LabelTTF::create("Plain", "Arial", 20);
  EXPECT_FALSE(showsPlaceholder(plain));
  EXPECT_EQ(logLinesWith("Arial"), 0);

  scene()->addChild(first);
  frame();
  auto texts = commandsOfKind(Director::getInstance().lastDrawList(), DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(*texts[0]->text, "Hello");
}

}  // namespace
}  // namespace ui_tests

// Word collection: phrase selection and wrapping, glyph counting through the collection font,
// the collected mask and the choice of the next glyph to place on the board.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "tests/support/GameFiles.h"
#include "ui/game/CCollectionsManager.h"

namespace {

// Drives the word collection manager through phrase selection, glyph counting and the mask of
// collected glyphs. The fixture writes three short phrases and a matching font, then calls init()
// on the process-wide manager, so state left by an earlier case does not leak in. Cases then
// select a phrase, ask for the next glyph position and mark it collected, reading the mask back
// after each stage. Two tests at the end do without the fixture and bring their own files: one has
// no phrases, the other checks the phrases of the default game files.
class WordCollection : public ::testing::Test {
 protected:
  void SetUp() override {
    write("Config/strings_collections.xml",
          "<plist version=\"1.0\"><dict>"
          "<key>str01</key><string>春风吹又生</string>"
          "<key>str02</key><string>草长</string>"
          "<key>str03</key><string>野火 烧</string>"
          "</dict></plist>");
    // The font has every glyph of the phrases but the space.
    std::string font =
        "info face=\"collect\" size=32\ncommon lineHeight=32 base=26 scaleW=256 scaleH=256 "
        "pages=1\npage id=0 file=\"collect_font.png\"\n";
    // Walking UTF-32 text gives one code point per character, which is the id a char line needs;
    // UTF-8 bytes would give several wrong ids for each glyph.
    for (char32_t c : std::u32string(U"春风吹又生草长野火烧")) {
      font += "char id=" + std::to_string(static_cast<unsigned>(c)) +
              " x=0 y=0 width=30 height=30 xoffset=0 yoffset=0 xadvance=32 page=0 chnl=15\n";
    }
    write("Fonts/Simple/collect_font.fnt", font);
    // The manager is process-wide: each case reads these files afresh.
    CCollectionsManager::getInst()->init();
  }
  // No engine harness steps frames in these tests, so autoreleased objects are let go by hand.
  void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
  void write(const std::string& name, const std::string& text) { files.writeContent(name, text); }
  testing_support::GameFiles files{testing_support::GameFiles::Content::Fresh};
};

}  // namespace

TEST_F(WordCollection, StartsOnTheFirstPhraseWithAnEmptyMask) {
  CCollectionsManager* words = CCollectionsManager::getInst();
  EXPECT_EQ(words->getStringCount(), 3);
  EXPECT_EQ(words->getStringIndex(), 0);
  EXPECT_EQ(words->getString(), "春风吹又生");
  EXPECT_EQ(words->getFontCount(), 5);
  EXPECT_EQ(words->getFontTag(), 0u);
  // The price is 30 coins a glyph: 5 glyphs cost 150, and the 3 glyphs of the third phrase cost
  // 90.
  EXPECT_EQ(words->getFontCoin(), 150);
  EXPECT_EQ(words->getStringByIndex(1), "草长");
  EXPECT_EQ(words->getStringByIndex(3), "");
}

TEST_F(WordCollection, GlyphCountIsWhatTheFontRenders) {
  CCollectionsManager* words = CCollectionsManager::getInst();
  // The result is false for an index within the phrases and true when the manager had to fall back
  // to the first.
  EXPECT_FALSE(words->setStringIndex(2));
  EXPECT_EQ(words->getFontCount(), 3);  // the space has no glyph
  EXPECT_EQ(words->getFontCoin(), 90);
}

TEST_F(WordCollection, IndexOutsideThePhrasesSelectsTheFirst) {
  CCollectionsManager* words = CCollectionsManager::getInst();
  for (int index : {-1, 3, 99}) {
    // Moving to phrase 1 first makes the fallback visible; otherwise index 0 could simply be left
    // over. With three phrases, 3 is the first index past the end.
    words->setStringIndex(1);
    EXPECT_TRUE(words->setStringIndex(index)) << index;
    EXPECT_EQ(words->getStringIndex(), 0);
    EXPECT_EQ(words->getFontCount(), 5);
  }
}

TEST_F(WordCollection, CollectingEveryGlyphCompletesThePhrase) {
  CCollectionsManager* words = CCollectionsManager::getInst();
  std::set<int> placed;
  for (int i = 0; i < 5; ++i) {
    // The test does not rely on the order in which positions are offered, only that each is in
    // range and not yet collected. Five distinct positions in the set show that none is offered
    // twice.
    const int position = words->getFontIndex();
    ASSERT_GE(position, 0);
    ASSERT_LT(position, 5);
    ASSERT_FALSE(words->isCurCollected(position));
    EXPECT_FALSE(words->isAllCollected());
    words->gainFont(position);
    placed.insert(position);
  }
  EXPECT_EQ(placed.size(), 5u);
  // Bits 0 to 4, one for each of the five glyphs.
  EXPECT_EQ(words->getFontTag(), 0x1Fu);
  EXPECT_TRUE(words->isAllCollected());
  EXPECT_EQ(words->getFontIndex(), -1);
  words->gainFont(40);  // outside the mask
  words->gainFont(-1);
  EXPECT_EQ(words->getFontTag(), 0x1Fu);
}

TEST_F(WordCollection, NextPhraseWrapsAndEmptiesTheMask) {
  CCollectionsManager* words = CCollectionsManager::getInst();
  // Marks glyphs 0 and 1, so that the emptied mask after the move is a real change.
  words->setFontTag(0x3);
  words->setNextString();
  EXPECT_EQ(words->getStringIndex(), 1);
  EXPECT_EQ(words->getFontTag(), 0u);
  EXPECT_EQ(words->getFontCount(), 2);
  words->setNextString();
  // Collected on the last phrase, so the wrap to phrase 0 must clear the bit too.
  words->gainFont(0);
  words->setNextString();
  EXPECT_EQ(words->getStringIndex(), 0);
  EXPECT_FALSE(words->isCurCollected(0));
}

TEST(WordCollectionWithoutPhrases, NothingIsEverComplete) {
  testing_support::GameFiles files{testing_support::GameFiles::Content::Fresh};
  CCollectionsManager* words = CCollectionsManager::getInst();
  words->init();
  EXPECT_EQ(words->getStringCount(), 0);
  EXPECT_EQ(words->getFontCount(), 0);
  // With no glyphs the full mask would be 0, the same as the empty one, so the zero count has to
  // be told apart from a finished phrase.
  EXPECT_FALSE(words->isAllCollected());
  EXPECT_EQ(words->getFontIndex(), -1);
  EXPECT_EQ(words->getFontCoin(), 0);
  words->setNextString();
  EXPECT_EQ(words->getStringIndex(), 0);
  engine::AutoreleasePool::getInstance().drain();
}

// Each glyph takes one bit of the mask, so a phrase with more than kMaxGlyphs could not be
// recorded whole, and one with no glyph in the font could never be completed.
TEST(WordCollectionShipped, EveryPhraseFitsTheMask) {
  testing_support::GameFiles files;
  CCollectionsManager* words = CCollectionsManager::getInst();
  words->init();
  ASSERT_GT(words->getStringCount(), 0);
  for (int i = 0; i < words->getStringCount(); ++i) {
    words->setStringIndex(i);
    EXPECT_GT(words->getFontCount(), 0) << i;
    EXPECT_LE(words->getFontCount(), CCollectionsManager::kMaxGlyphs) << i;
  }
  engine::AutoreleasePool::getInstance().drain();
}

// CCollectionsManager: phrase selection, glyph counting with the collection font and the
// collected mask.
#include "ui/game/CCollectionsManager.h"

#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/io/BitmapFontData.h"
#include "engine/io/PropertyList.h"

namespace {

const char* const kPhraseFile = "strings_collections.xml";
const char* const kCollectionFont = "collect_font.fnt";

// Index 0 gives "str01" and index 9 gives "str10": the keys count from one, the indices from zero.
std::string phraseKey(int index) {
  char key[16];
  std::snprintf(key, sizeof key, "str%02d", index + 1);
  return key;
}

}  // namespace

CCollectionsManager* CCollectionsManager::getInst() {
  // The lambda runs init() once, on the first call. init() must not call getInst() itself, because
  // entering the initialisation of a static again while it runs is undefined behaviour.
  static CCollectionsManager* instance = [] {
    static CCollectionsManager manager;
    manager.init();
    return &manager;
  }();
  return instance;
}

void CCollectionsManager::init() {
  font_ = engine::BitmapFont::load(kCollectionFont);
  phrases_ = engine::PropertyList::dictionaryFromFile(kPhraseFile);
  // Counting stops at the first missing key: with str01, str02 and str04 the count is 2 and the
  // last phrase is out of reach.
  phraseCount_ = 0;
  while (phrases_->hasKey(phraseKey(phraseCount_))) ++phraseCount_;
  if (phraseCount_ == 0) engine::log("CCollectionsManager: no phrase in %s\n", kPhraseFile);
  mask_ = 0;
  setStringIndex(0);
}

std::string CCollectionsManager::getString() const { return getStringByIndex(index_); }

std::string CCollectionsManager::getStringByIndex(int index) const {
  if (!phrases_ || index < 0 || index >= phraseCount_) return {};
  return phrases_->valueForKey(phraseKey(index));
}

bool CCollectionsManager::setStringIndex(int index) {
  // With no phrase loaded even index 0 is outside; the phrase is then empty and the glyph count 0.
  // The mask is left alone, so a caller that changes the phrase must reset it, as setNextString()
  // does.
  const bool outside = index < 0 || index >= phraseCount_;
  index_ = outside ? 0 : index;
  glyphCount_ = measureGlyphs(getString());
  return outside;
}

int CCollectionsManager::measureGlyphs(const std::string& phrase) const {
  const std::vector<char32_t> codePoints = engine::utf8::decode(phrase);
  int glyphs = 0;
  for (char32_t codePoint : codePoints) {
    // Without the font every character counts: the overlay then shows placeholders for them.
    if (font_.empty() || font_.findGlyph(codePoint) != nullptr) ++glyphs;
  }
  // Positions from 32 up have no bit in the mask; if they were counted, isAllCollected() could
  // never become true.
  if (glyphs > kMaxGlyphs) {
    engine::log("CCollectionsManager: phrase %d has %d glyphs, only %d can be collected\n", index_,
                glyphs, kMaxGlyphs);
    glyphs = kMaxGlyphs;
  }
  return glyphs;
}

void CCollectionsManager::gainFont(int position) {
  // A shift by 32 or more would be undefined. Gaining a position twice changes nothing; positions
  // 0 and 2 together give the mask 5.
  if (position < 0 || position >= kMaxGlyphs) return;
  mask_ |= 1u << position;
}

bool CCollectionsManager::isCurCollected(int position) const {
  if (position < 0 || position >= kMaxGlyphs) return false;
  return (mask_ >> position) & 1u;
}

bool CCollectionsManager::isAllCollected() const {
  if (glyphCount_ <= 0) return false;
  for (int position = 0; position < glyphCount_; ++position) {
    if (!isCurCollected(position)) return false;
  }
  return true;
}

int CCollectionsManager::getFontIndex() const {
  if (glyphCount_ <= 0) return -1;
  std::vector<int> order(glyphCount_);
  std::iota(order.begin(), order.end(), 0);
  // The swaps only vary which free position comes first. With three glyphs and the mask 5, any
  // order ends at position 1.
  for (int i = 0; i < glyphCount_; ++i) std::swap(order[i], order[lrand48() % glyphCount_]);
  for (int position : order) {
    if (!isCurCollected(position)) return position;
  }
  return -1;
}

void CCollectionsManager::setNextString() {
  const int next = phraseCount_ == 0 ? 0 : (index_ + 1) % phraseCount_;
  setStringIndex(next);
  mask_ = 0;
}

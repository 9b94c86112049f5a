// CCollectionsManager: the word collection. It holds the phrases of "strings_collections.xml",
// the phrase being collected, how many glyphs the collection font shows for it and which of them
// the player has found on the board. The game manager creates it at start-up; the word overlay
// and the settlement read and advance it.
#pragma once

#include <string>

#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/io/BitmapFontData.h"

class CCollectionsManager {
 public:
  static constexpr int kMaxGlyphs = 32;  // one bit of the mask per glyph position
  static constexpr int kCoinsPerGlyph = 30;

  // Created and initialised on first use.
  static CCollectionsManager* getInst();

  // Loads the phrases and the collection font, selects phrase 0 and empties the mask.
  void init();

  // The current phrase, or the phrase of zero-based index `index` (empty when there is none).
  std::string getString() const;
  std::string getStringByIndex(int index) const;
  int getStringCount() const { return phraseCount_; }
  int getStringIndex() const { return index_; }
  // An index below 0 or not below the phrase count selects phrase 0 and returns true. The glyph
  // count is measured for the phrase selected.
  bool setStringIndex(int index);

  int getFontCount() const { return glyphCount_; }
  unsigned getFontTag() const { return mask_; }
  void setFontTag(unsigned mask) { mask_ = mask; }
  void gainFont(int position);
  bool isCurCollected(int position) const;
  // Every glyph of the phrase collected; a phrase without glyphs is never complete.
  bool isAllCollected() const;
  // A glyph still to find, picked through a shuffled order of the positions; −1 when none is left.
  int getFontIndex() const;
  int getFontCoin() const { return glyphCount_ * kCoinsPerGlyph; }
  // The next phrase (after the last comes the first) with an empty mask.
  void setNextString();

 private:
  CCollectionsManager() = default;
  int measureGlyphs(const std::string& phrase) const;

  engine::BitmapFontData font_;  // measures the glyphs of each phrase
  engine::RefPtr<engine::Dictionary> phrases_;
  int phraseCount_ = 0;
  int index_ = 0;
  int glyphCount_ = 0;
  unsigned mask_ = 0;
};

// LabelBMFont: text in a bitmap font (.fnt). Each character position that the font has a glyph
// for gets its own child sprite (tagged with the position), so glyphs can be shown, hidden,
// moved or tinted one by one. Lines break at '\n' and, with a width set, before a word (or any
// CJK character) that would pass it; lines are aligned left, centred or right. A missing font is
// logged once and every character shows the placeholder picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/DrawList.h"

namespace engine {

class Sprite;
struct BitmapFontData;

class LabelBMFont : public Node {
 protected:
  LabelBMFont() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                             TextAlign align = TextAlign::Left);
  bool initWithString(const std::string& text, const std::string& fntFile, float width,
                      TextAlign align);
  bool init() override;

  virtual void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setWidth(float width);
  float getWidth() const { return width_; }
  void setAlignment(TextAlign align);
  TextAlign getAlignment() const { return align_; }
  void setFntFile(const std::string& fntFile);
  const std::string& getFntFile() const { return fntFile_; }
  bool isFontMissing() const { return fontMissing_; }

  // Character positions (code points of the text, '\n' included).
  std::size_t getLetterCount() const { return letters_.size(); }
  // Positions that have a glyph sprite.
  std::size_t getGlyphCount() const { return glyphCount_; }
  // The glyph sprite at character position `index`; null when that position has none ('\n', a
  // character the font lacks, past the end).
  Sprite* getLetter(std::size_t index) const;
  // Shows or hides one glyph; positions without one are ignored. A new text shows all glyphs.
  void setGlyphVisible(std::size_t index, bool visible);
  bool isGlyphVisible(std::size_t index) const;
  void setAllGlyphsVisible(bool visible);

  std::string debugDescription() const override;

 protected:
  // A glyph sprite removed from outside leaves its position without a glyph.
  void onChildRemoved(Node* child) override;

 private:
  void updateLayout();

  std::string text_;
  std::string fntFile_;
  std::shared_ptr<const BitmapFontData> font_;
  bool fontMissing_ = false;
  float width_ = 0;
  TextAlign align_ = TextAlign::Left;
  std::vector<Sprite*> pool_;     // glyph sprites (children), reused across texts
  std::vector<Sprite*> letters_;  // per character position, null where there is no glyph
  std::size_t glyphCount_ = 0;
};

}  // namespace engine

// LabelBMFont: layout of bitmap-font glyphs as child sprites, redone only when the text, width,
// alignment or font changes.
#include "engine/ui/LabelBMFont.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/io/BitmapFontData.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace engine {
namespace {

// Parsed fonts shared by every label of the process; a font that failed stays failed (and is
// logged once) until the process ends.
std::shared_ptr<const BitmapFontData> fontFor(const std::string& fntFile) {
  static std::unordered_map<std::string, std::shared_ptr<const BitmapFontData>> fonts;
  auto found = fonts.find(fntFile);
  // The stored pointer may be null: that records an earlier failure, and the file is not looked
  // for again.
  if (found != fonts.end()) return found->second;
  std::shared_ptr<const BitmapFontData> font;
  if (FileUtils::getInstance().fullPathForFilename(fntFile).empty()) {
    logOnce("Missing bitmap font: \"" + fntFile + "\" (placeholder glyphs shown)");
  } else {
    // A font file without glyphs has been logged by the reader.
    BitmapFontData data = BitmapFont::load(fntFile);
    if (!data.empty()) font = std::make_shared<const BitmapFontData>(std::move(data));
  }
  fonts.emplace(fntFile, font);
  return font;
}

// Covers East Asian blocks such as CJK ideographs, kana, Hangul syllables and full-width forms,
// beside which a line may break without a space.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Layout values of one code point. A '\n' or a character the font lacks keeps the defaults, so it
// has no glyph and takes no width.
struct Metrics {
  const BitmapGlyph* glyph = nullptr;
  float advance = 0;  // kerning with the previous character included
  // Kept apart from the advance so that it can be taken out again for the first glyph of a line.
  float kerning = 0;
};

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlign align) {
  LabelBMFont* label = createObject<LabelBMFont>();
  return label && label->initWithString(text, fntFile, width, align) ? label : nullptr;
}

bool LabelBMFont::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextAlign align) {
  text_ = text;
  // A negative width becomes 0, which means no wrapping and a label as wide as its longest line.
  width_ = std::max(0.0f, width);
  align_ = align;
  fntFile_ = fntFile;
  font_ = fontFor(fntFile);
  fontMissing_ = !font_;
  updateLayout();
  return true;
}

void LabelBMFont::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  updateLayout();
}

void LabelBMFont::setWidth(float width) {
  width_ = std::max(0.0f, width);
  updateLayout();
}

void LabelBMFont::setAlignment(TextAlign align) {
  align_ = align;
  updateLayout();
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
  if (fntFile == fntFile_) return;
  fntFile_ = fntFile;
  font_ = fontFor(fntFile);
  fontMissing_ = !font_;
  updateLayout();
}

// The index counts code points of the text, '\n' included. Null is returned past the end and for
// positions without a sprite, such as line breaks, missing glyphs and removed sprites.
Sprite* LabelBMFont::getLetter(std::size_t index) const {
  return index < letters_.size() ? letters_[index] : nullptr;
}

void LabelBMFont::setGlyphVisible(std::size_t index, bool visible) {
  if (Sprite* glyph = getLetter(index)) glyph->setVisible(visible);
}

bool LabelBMFont::isGlyphVisible(std::size_t index) const {
  Sprite* glyph = getLetter(index);
  return glyph && glyph->isVisible();
}

void LabelBMFont::setAllGlyphsVisible(bool visible) {
  for (Sprite* glyph : letters_)
    if (glyph) glyph->setVisible(visible);
}

void LabelBMFont::onChildRemoved(Node* child) {
  auto pooled = std::find(pool_.begin(), pool_.end(), child);
  if (pooled == pool_.end()) return;
  // The pool holds the sprites in use first.
  if (static_cast<std::size_t>(pooled - pool_.begin()) < glyphCount_) --glyphCount_;
  pool_.erase(pooled);
  // Entries are set to null rather than erased, so later letters keep their text positions as
  // indexes.
  std::replace(letters_.begin(), letters_.end(), static_cast<Sprite*>(child),
               static_cast<Sprite*>(nullptr));
}

void LabelBMFont::updateLayout() {
  std::vector<char32_t> codes = utf8::decode(text_);
  const float placeholderSize = kPlaceholderTextureSize;
  // Without a font each character takes a square of the placeholder's size.
  float lineHeight = font_ ? static_cast<float>(font_->lineHeight) : placeholderSize;

  // Advances first, so that line breaking can look back over a word.
  std::vector<Metrics> metrics(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == U'\n') continue;
    if (!font_) {
      metrics[i].advance = placeholderSize;
      continue;
    }
    metrics[i].glyph = font_->findGlyph(codes[i]);
    if (!metrics[i].glyph) {
      char message[96];
      std::snprintf(message, sizeof message, "Bitmap font \"%s\" has no glyph U+%04X",
                    fntFile_.c_str(), static_cast<unsigned>(codes[i]));
      logOnce(message);
      continue;
    }
    float kerning = i > 0 ? static_cast<float>(font_->kerning(codes[i - 1], codes[i])) : 0;
    metrics[i].kerning = kerning;
    metrics[i].advance = static_cast<float>(metrics[i].glyph->xadvance) + kerning;
  }

  // Lines as [start, end) ranges of positions; `end` excludes the '\n'.
  struct Line {
    std::size_t start, end;
    float width;
  };
  std::vector<Line> lines;
  auto widthOf = [&](std::size_t start, std::size_t end) {
    while (end > start && codes[end - 1] == U' ') --end;  // trailing spaces take no room
    float sum = 0;
    for (std::size_t k = start; k < end; ++k) sum += metrics[k].advance;
    // The first glyph of a line is drawn without kerning against the previous line's end, so its
    // share is taken out: an advance of 9 with kerning -1 counts as 10.
    return end > start ? sum - metrics[start].kerning : sum;
  };
  std::size_t lineStart = 0;
  std::size_t lastBreak = 0;  // a position where a new line may start (0: none in this line)
  float pen = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    char32_t c = codes[i];
    if (c == U'\n') {
      lines.push_back({lineStart, i, widthOf(lineStart, i)});
      lineStart = i + 1;
      lastBreak = 0;
      pen = 0;
      continue;
    }
    // A break is allowed before such a character, even directly after a Latin word.
    if (breaksAnywhere(c) && i > lineStart) lastBreak = i;
    // Requiring i > lineStart leaves at least one character on each wrapped line, however narrow
    // the width. A space never starts a wrap; it may hang over the edge.
    if (width_ > 0 && i > lineStart && c != U' ' && pen + metrics[i].advance > width_) {
      // Without a break point in this line the word itself is cut at i. With width 50 and advances
      // of 10, "ab cdefg" overflows at 'e' (i = 5); lastBreak is 3, so the line is [0, 3) with
      // width 20 and the next one starts at 'c'.
      std::size_t breakAt = lastBreak > lineStart ? lastBreak : i;
      lines.push_back({lineStart, breakAt, widthOf(lineStart, breakAt)});
      lineStart = breakAt;
      while (lineStart < i && codes[lineStart] == U' ') ++lineStart;
      lastBreak = 0;
      pen = 0;
      // The characters carried over to the new line are measured again: "cd" in that example sets
      // the pen to 20 before 'e' is added.
      for (std::size_t k = lineStart; k < i; ++k) pen += metrics[k].advance;
    }
    pen += metrics[i].advance;
    // The new line would start after this character, so a space stays at the end of the old line,
    // where widthOf() ignores it.
    if (c == U' ' || breaksAnywhere(c)) lastBreak = i + 1;
  }
  // A final '\n' opens an empty last line, so "ab\n" is two lines high; an empty text has no lines
  // and no height.
  if (lineStart < codes.size() || (!codes.empty() && codes.back() == U'\n'))
    lines.push_back({lineStart, codes.size(), widthOf(lineStart, codes.size())});

  // A given width is kept even if every line is shorter, so alignment works within it.
  float contentWidth = width_;
  if (contentWidth <= 0)
    for (const Line& line : lines) contentWidth = std::max(contentWidth, line.width);
  float contentHeight = lineHeight * static_cast<float>(lines.size());
  setContentSize({contentWidth, contentHeight});

  // Glyph sprites: reuse the pool, in position order.
  letters_.assign(codes.size(), nullptr);
  std::size_t used = 0;
  auto takeSprite = [&]() {
    // The pool grows only when all its sprites are taken; layout never removes any, so shorter
    // texts leave spares for later.
    if (used == pool_.size()) {
      Sprite* sprite = Sprite::create();
      sprite->setCascadeColorEnabled(true);
      sprite->setCascadeOpacityEnabled(true);
      addChild(sprite);
      pool_.push_back(sprite);
    }
    Sprite* sprite = pool_[used++];
    // A reused sprite may have been hidden, faded or tinted, so every layout resets these, which
    // also undoes setGlyphVisible().
    sprite->setVisible(true);
    sprite->setOpacity(255);
    sprite->setColor(colors::white);
    return sprite;
  };
  Texture* placeholder = TextureCache::getInstance().placeholder();
  std::vector<Texture*> pages;
  if (font_) {
    for (std::size_t page = 0; page < font_->pages.size(); ++page) {
      std::string path = font_->pagePath(page);
      // One texture is stored per page, whatever became of its path, so a glyph's page number
      // stays a valid index.
      pages.push_back(
          TextureCache::getInstance().addImage(path.empty() ? font_->pages[page] : path));
    }
  }
  for (std::size_t number = 0; number < lines.size(); ++number) {
    const Line& line = lines[number];
    float shift = 0;
    // In a width of 100 a line of 60 is shifted by 20 when centred and by 40 when right-aligned.
    if (align_ == TextAlign::Center) shift = (contentWidth - line.width) / 2;
    if (align_ == TextAlign::Right) shift = contentWidth - line.width;
    // y grows upward, so lines are placed down from the top: two lines of height 20 have their
    // tops at 40 and 20.
    float lineTop = contentHeight - lineHeight * static_cast<float>(number);
    float x = shift;
    for (std::size_t i = line.start; i < line.end; ++i) {
      // A pair's kerning moves the second glyph itself, not only the pen after it.
      x += i > line.start ? metrics[i].kerning : 0;
      // Kerning has already moved x, so it must not count twice: with xadvance 10 and kerning -2
      // the pen moves by -2 and then by 10, the stored advance of 8 in all.
      float advance = metrics[i].advance - metrics[i].kerning;
      if (!font_) {
        Sprite* sprite = takeSprite();
        sprite->setTexture(placeholder);
        sprite->setTag(static_cast<int>(i));
        sprite->setPosition(x + placeholderSize / 2, lineTop - placeholderSize / 2);
        letters_[i] = sprite;
      } else if (const BitmapGlyph* glyph = metrics[i].glyph) {
        Sprite* sprite = takeSprite();
        auto page = static_cast<std::size_t>(glyph->page);
        // A glyph that names a page the font does not have gets the placeholder.
        Texture* texture = page < pages.size() ? pages[page] : placeholder;
        auto w = static_cast<float>(glyph->width);
        auto h = static_cast<float>(glyph->height);
        // The glyph's rectangle belongs to the real page picture, so the placeholder is shown
        // whole instead.
        if (texture->isPlaceholder())
          sprite->setTexture(texture);
        else
          sprite->initWithTexture(
              texture, {static_cast<float>(glyph->x), static_cast<float>(glyph->y), w, h});
        sprite->setTag(static_cast<int>(i));
        // Offsets run right and down from the pen and the line top, and half the size leads to the
        // centre: with lineTop 40, yoffset 4 and height 10, y is 31.
        sprite->setPosition(x + static_cast<float>(glyph->xoffset) + w / 2,
                            lineTop - static_cast<float>(glyph->yoffset) - h / 2);
        letters_[i] = sprite;
      }
      x += advance;
    }
  }
  // The first glyphCount_ sprites of the pool are the ones in use; onChildRemoved() relies on this
  // order.
  glyphCount_ = used;
  // Spare sprites stay children but are hidden, and tag -1 keeps them from matching a text
  // position.
  for (std::size_t k = used; k < pool_.size(); ++k) {
    pool_[k]->setVisible(false);
    pool_[k]->setTag(-1);
  }
}

std::string LabelBMFont::debugDescription() const { return "label text=" + text_; }

}  // namespace engine

// LabelAtlas: fixed-cell character-map text, laid out once per change.
#include "engine/ui/LabelAtlas.h"

#include "engine/core/Log.h"
#include "engine/ui/DrawHelpers.h"

namespace engine {

// Turns a string into cells, each pairing a position with a region of the character map, and draws
// one quad per cell. updateCells() does the layout at initialisation and when setString() gets a
// different text, and draw() just reads the result. initWithString() has to succeed before
// setString(), because the layout needs the texture and divides by the cell size set there.
LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               unsigned itemWidth, unsigned itemHeight, unsigned startChar) {
  LabelAtlas* label = createObject<LabelAtlas>();
  if (!label || !label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar))
    return nullptr;
  return label;
}

bool LabelAtlas::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0, 0});
  return true;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile,
                                unsigned itemWidth, unsigned itemHeight, unsigned startChar) {
  if (itemWidth == 0 || itemHeight == 0) {
    log("LabelAtlas \"%s\": glyph cells need a width and a height", charMapFile.c_str());
    return false;
  }
  charMapFile_ = charMapFile;
  texture_ = TextureCache::getInstance().addImage(charMapFile);
  itemWidth_ = itemWidth;
  itemHeight_ = itemHeight;
  startChar_ = startChar;
  text_ = text;
  updateCells();
  return true;
}

void LabelAtlas::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  updateCells();
}

void LabelAtlas::updateCells() {
  cells_.clear();
  float width = static_cast<float>(itemWidth_);
  float height = static_cast<float>(itemHeight_);
  Size pixels = texture_->getPixelSize();
  bool placeholder = texture_->isPlaceholder();
  // Truncation ignores a partial cell at the edge: 100 pixels with 16-pixel cells give 6 columns.
  auto columns = static_cast<unsigned>(pixels.width / width);
  auto rows = static_cast<unsigned>(pixels.height / height);
  for (std::size_t index = 0; index < text_.size(); ++index) {
    // Text is handled byte by byte; the unsigned type keeps bytes above 127 from becoming negative
    // codes.
    auto code = static_cast<unsigned char>(text_[index]);
    float x = static_cast<float>(index) * width;
    if (placeholder) {
      cells_.push_back({x, {0, 0, pixels.width, pixels.height}});
      continue;
    }
    if (code < startChar_ || columns == 0) continue;
    // With startChar_ 48 and 4 columns, '7' (code 55) is slot 7: column 3, row 1.
    unsigned slot = code - startChar_;
    if (slot >= columns * rows) continue;
    cells_.push_back({x,
                      {static_cast<float>(slot % columns) * width,
                       static_cast<float>(slot / columns) * height, width, height}});
  }
  // Skipped characters count too, since each x comes from the index in the text.
  setContentSize({static_cast<float>(text_.size()) * width, height});
}

void LabelAtlas::draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) {
  Size cell{static_cast<float>(itemWidth_), static_cast<float>(itemHeight_)};
  for (const Cell& entry : cells_)
    draw::quad(list, world, *texture_, entry.source, entry.x, 0, cell, displayed);
}

std::string LabelAtlas::debugDescription() const { return "label text=" + text_; }

}  // namespace engine

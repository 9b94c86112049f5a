// LabelAtlas: text drawn from a character-map picture in which every glyph has the same cell
// size and the cells follow one another in character order from `startChar`, row by row. One
// Quad per character; characters outside the map leave their cell empty.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Texture.h"

namespace engine {

class LabelAtlas : public Node {
 protected:
  LabelAtlas() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                            unsigned itemWidth, unsigned itemHeight, unsigned startChar);
  bool initWithString(const std::string& text, const std::string& charMapFile, unsigned itemWidth,
                      unsigned itemHeight, unsigned startChar);
  bool init() override;

  virtual void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& getCharMapFile() const { return charMapFile_; }
  bool isShowingPlaceholder() const { return texture_ && texture_->isPlaceholder(); }

  std::string debugDescription() const override;

  void draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) override;

 private:
  struct Cell {
    float x = 0;  // left edge in node space
    Rect source;
  };
  void updateCells();

  std::string text_;
  std::string charMapFile_;
  RefPtr<Texture> texture_;
  unsigned itemWidth_ = 0;
  unsigned itemHeight_ = 0;
  unsigned startChar_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace engine

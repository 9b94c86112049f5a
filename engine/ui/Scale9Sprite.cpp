// Scale9Sprite: nine quads laid out once per size or inset change.
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/ui/DrawHelpers.h"

namespace engine {

// Fills any size with a picture, drawn as up to nine quads. The ways of creation end in
// initWithFrame(), which sets frame and insets before the content size, because setting the size
// already runs updatePieces(). That method does the cutting and stores pairs of texture and node
// rectangles, which draw() only replays. A change of size or insets therefore has to go through
// updatePieces(), or the stored pieces no longer fit.
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  return createWithSpriteFrame(SpriteFrame::create(file), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets) {
  return createWithSpriteFrame(SpriteFrameCache::getInstance().frameOrPlaceholder(frameName),
                               capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  Scale9Sprite* sprite = createObject<Scale9Sprite>();
  return sprite && sprite->initWithFrame(frame, capInsets) ? sprite : nullptr;
}

bool Scale9Sprite::initWithFrame(SpriteFrame* frame, const Rect& capInsets) {
  frame_ = frame ? frame : SpriteFrameCache::getInstance().placeholderFrame();
  capInsets_ = capInsets;
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(frame_->getRect().size);
  return true;
}

Size Scale9Sprite::getOriginalSize() const { return frame_ ? frame_->getRect().size : Size{}; }

void Scale9Sprite::setContentSize(const Size& size) {
  // The base call comes first because updatePieces() reads the size back through getContentSize().
  Node::setContentSize(size);
  updatePieces();
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
  capInsets_ = capInsets;
  updatePieces();
}

void Scale9Sprite::updatePieces() {
  // Reset before the early returns, so that they leave nothing to draw rather than pieces of an
  // older layout.
  pieceCount_ = 0;
  if (!frame_) return;
  const Rect& frame = frame_->getRect();
  float w = frame.size.width;
  float h = frame.size.height;
  if (w <= 0 || h <= 0) return;
  Rect inset = capInsets_;
  // A 30 x 60 picture gets the inset (10, 20, 10, 20).
  if (inset.size.width <= 0 || inset.size.height <= 0) inset = {w / 3, h / 3, w / 3, h / 3};
  // Upright picture columns and rows (v downward), clamped inside the picture.
  float left = std::clamp(inset.minX(), 0.0f, w);
  // The lower bound is left, so the edges cannot cross. In a picture 60 wide, an inset at x 20 of
  // width 50 gives left 20 and right 60, and the empty right column is skipped below.
  float right = std::clamp(inset.maxX(), left, w);
  float top = std::clamp(inset.minY(), 0.0f, h);
  float bottom = std::clamp(inset.maxY(), top, h);
  const Size& size = getContentSize();
  // Corners keep their size unless the target is smaller than both together: then they shrink
  // in proportion and the centre vanishes.
  float fixedX = left + (w - right);
  float fixedY = top + (h - bottom);
  // With caps of 20 and 20 and a target width of 30, fixedX is 40 and the factor 0.75: each cap
  // becomes 15 wide and the centre runs from 15 to 15.
  float shrinkX = fixedX > size.width && fixedX > 0 ? size.width / fixedX : 1;
  float shrinkY = fixedY > size.height && fixedY > 0 ? size.height / fixedY : 1;
  float columnsSource[4] = {0, left, right, w};
  float rowsSource[4] = {0, top, bottom, h};  // from the top
  float columnsTarget[4] = {0, left * shrinkX, size.width - (w - right) * shrinkX, size.width};
  // Rows count from the picture's top but node y runs up, so these values descend: height 100 with
  // caps of 20 gives 100, 80, 20, 0. A piece's lower edge is therefore the entry at row + 1.
  float rowsTarget[4] = {size.height, size.height - top * shrinkY, (h - bottom) * shrinkY, 0};
  bool rotated = frame_->isRotated();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      float targetW = columnsTarget[column + 1] - columnsTarget[column];
      float targetH = rowsTarget[row] - rowsTarget[row + 1];
      float sourceW = columnsSource[column + 1] - columnsSource[column];
      float sourceH = rowsSource[row + 1] - rowsSource[row];
      // Empty cells take no slot, so the first pieceCount_ entries are the drawable ones.
      if (targetW <= 0 || targetH <= 0 || sourceW <= 0 || sourceH <= 0) continue;
      Piece& piece = pieces_[pieceCount_++];
      piece.source = draw::subRect(frame, rotated, columnsSource[column] / w, rowsSource[row] / h,
                                   columnsSource[column + 1] / w, rowsSource[row + 1] / h);
      piece.target = {columnsTarget[column], rowsTarget[row + 1], targetW, targetH};
    }
  }
}

void Scale9Sprite::draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) {
  if (!frame_) return;
  const Texture& texture = *frame_->getTexture();
  bool rotated = frame_->isRotated();
  for (int index = 0; index < pieceCount_; ++index) {
    const Piece& piece = pieces_[index];
    DrawCommand& command = draw::quad(list, world, texture, piece.source, piece.target.minX(),
                                      piece.target.minY(), piece.target.size, displayed);
    command.rotated = rotated;
  }
}

}  // namespace engine

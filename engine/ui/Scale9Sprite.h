// Scale9Sprite: a nine-patch. The picture (file or sheet frame) is cut by the inset rectangle
// into corners that keep their size, edges stretched along one axis and a centre stretched
// along both, and drawn as nine Quads filling the preferred size.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public Node {
 protected:
  Scale9Sprite() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  // `capInsets` is the stretchable centre in the picture's pixels (origin top left, as in the
  // frame); a zero rectangle takes the middle third each way.
  static Scale9Sprite* create(const std::string& file, const Rect& capInsets = {});
  static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                 const Rect& capInsets = {});
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
  bool initWithFrame(SpriteFrame* frame, const Rect& capInsets);

  void setContentSize(const Size& size) override;
  void setCapInsets(const Rect& capInsets);
  const Rect& getCapInsets() const { return capInsets_; }
  // The picture's own size.
  Size getOriginalSize() const;
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  bool isShowingPlaceholder() const { return frame_ && frame_->isPlaceholder(); }

  void draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) override;

 private:
  void updatePieces();
  struct Piece {
    Rect source;  // texture pixels (frame convention)
    Rect target;  // node space
  };
  RefPtr<SpriteFrame> frame_;
  Rect capInsets_;
  Piece pieces_[9];
  int pieceCount_ = 0;
};

}  // namespace engine

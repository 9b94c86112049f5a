// Sprite: a node that shows a rectangle of a picture, from a file or a sheet frame, with flips,
// tint and opacity, a grey drawing mode and a blend mode. It draws one Quad. What it shows (the
// file or the frame name) can be asked, and a missing picture or frame shows the placeholder.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/SpriteFrame.h"
#include "engine/ui/Texture.h"

namespace engine {

class Sprite : public Node {
 protected:
  Sprite() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static Sprite* create();
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);

  // init() makes an empty sprite; create(...) runs it and then the matching initWith...
  bool init() override;
  bool initWithFile(const std::string& file);
  bool initWithFile(const std::string& file, const Rect& rect);
  bool initWithSpriteFrameName(const std::string& frameName);
  // A null frame shows the placeholder.
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithTexture(Texture* texture);
  bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);

  // --- what is shown ---
  // The whole picture `file` (placeholder when missing).
  void setTexture(const std::string& file);
  void setTexture(Texture* texture);
  Texture* getTexture() const { return texture_.get(); }
  // The part of the texture shown; the content size becomes `untrimmedSize` (the rectangle's
  // own size when zero).
  void setTextureRect(const Rect& rect, bool rotated = false, Size untrimmedSize = {});
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rotated_; }
  void setSpriteFrame(SpriteFrame* frame);
  void setSpriteFrame(const std::string& frameName);
  // The frame shown; for a sprite made from a file a frame is made of its picture and rectangle.
  SpriteFrame* getSpriteFrame();
  bool isFrameDisplayed(const SpriteFrame* frame) const;

  // The picture file shown, as asked for (also when it was missing and the placeholder stands
  // in for it: isShowingPlaceholder() tells).
  const std::string& getShownFile() const;
  // The sheet frame shown (as asked for, also when missing), or an empty name when the sprite
  // shows a picture file.
  const std::string& getShownFrameName() const;
  bool isShowingPlaceholder() const { return texture_ && texture_->isPlaceholder(); }
  // Bottom-left corner of the drawn rectangle in node space (trimmed frames sit inside).
  Vec2 getQuadOrigin() const { return quadOrigin_; }

  // --- look ---
  void setFlipX(bool flip);
  void setFlipY(bool flip);
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }
  // Grey drawing mode: the renderer draws the luminance of each texel with its alpha.
  void setGray(bool gray) { gray_ = gray; }
  bool isGray() const { return gray_; }
  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode getBlendMode() const { return blend_; }

  std::string debugDescription() const override;

  void draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) override;

 private:
  void updateQuadOrigin();

  RefPtr<Texture> texture_;
  RefPtr<SpriteFrame> frame_;  // the frame last set, while the rectangle is still the frame's
  Rect rect_;
  bool rotated_ = false;
  Vec2 frameOffset_;
  Vec2 quadOrigin_;  // bottom-left corner of the drawn rectangle in node space
  bool flipX_ = false;
  bool flipY_ = false;
  bool gray_ = false;
  BlendMode blend_ = BlendMode::Normal;
  // The picture or frame asked for when it was missing (the placeholder is shown instead).
  std::string missingName_;
  bool missingIsFrame_ = false;
};

}  // namespace engine

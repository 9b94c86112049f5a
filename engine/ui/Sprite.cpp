// Sprite: one textured quad, from a picture file or a sheet frame.
#include "engine/ui/Sprite.h"

#include "engine/ui/DrawHelpers.h"

namespace engine {
namespace {
// Keeps a texture, a rectangle of it and that rectangle's place inside the node, and turns them
// into one draw command. Files, textures and rectangles end in setTextureRect, frames in the
// setSpriteFrame that takes a pointer. Both replace the whole description, clear the missing name
// and recompute the quad's origin, so whoever records a missing name must do it after them. Null
// or missing input becomes a placeholder.
const std::string kNoName;
}

Sprite* Sprite::create() { return createObject<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  Sprite* sprite = createObject<Sprite>();
  return sprite && sprite->initWithFile(file) ? sprite : nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  Sprite* sprite = createObject<Sprite>();
  return sprite && sprite->initWithFile(file, rect) ? sprite : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  Sprite* sprite = createObject<Sprite>();
  return sprite && sprite->initWithSpriteFrameName(frameName) ? sprite : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  Sprite* sprite = createObject<Sprite>();
  return sprite && sprite->initWithSpriteFrame(frame) ? sprite : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  Sprite* sprite = createObject<Sprite>();
  return sprite && sprite->initWithTexture(texture) ? sprite : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
  Sprite* sprite = createObject<Sprite>();
  return sprite && sprite->initWithTexture(texture, rect, rotated) ? sprite : nullptr;
}

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool Sprite::initWithFile(const std::string& file) {
  setTexture(file);
  return true;
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
  Texture* texture = TextureCache::getInstance().addImage(file);
  if (!texture->isPlaceholder()) return initWithTexture(texture, rect);
  // The rectangle was meant for the missing picture, so the whole placeholder is shown instead.
  // The name is recorded last because initWithTexture clears it.
  initWithTexture(texture);
  missingName_ = file;
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
  setSpriteFrame(frameName);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  setSpriteFrame(frame ? frame : SpriteFrameCache::getInstance().placeholderFrame());
  return true;
}

bool Sprite::initWithTexture(Texture* texture) {
  setTexture(texture);
  return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
  if (!texture) texture = TextureCache::getInstance().placeholder();
  // Assigned directly, since setTexture would first select the whole picture; setTextureRect then
  // fills in everything else.
  texture_ = texture;
  setTextureRect(rect, rotated);
  return true;
}

void Sprite::setTexture(const std::string& file) {
  Texture* texture = TextureCache::getInstance().addImage(file);
  setTexture(texture);
  // Must follow the call above, which ends in setTextureRect and would wipe the name.
  if (texture->isPlaceholder()) missingName_ = file;
}

void Sprite::setTexture(Texture* texture) {
  if (!texture) texture = TextureCache::getInstance().placeholder();
  texture_ = texture;
  Size size = texture->getPixelSize();
  setTextureRect({0, 0, size.width, size.height});
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
  rect_ = rect;
  rotated_ = rotated;
  // A rectangle set by hand belongs to no frame, so the old frame and its trim offset are dropped;
  // getSpriteFrame builds a new frame when asked.
  frameOffset_ = {};
  frame_.reset();
  missingName_.clear();
  missingIsFrame_ = false;
  // Both sides must be positive for the untrimmed size to count; 100 x 0 falls back to the
  // rectangle's own size.
  setContentSize(untrimmedSize.width > 0 && untrimmedSize.height > 0 ? untrimmedSize : rect.size);
  updateQuadOrigin();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) frame = SpriteFrameCache::getInstance().placeholderFrame();
  // Holds the frame until the last read from it below, whoever else lets go of it meanwhile.
  RefPtr<SpriteFrame> keep(frame);
  texture_ = frame->getTexture();
  rect_ = frame->getRect();
  rotated_ = frame->isRotated();
  frameOffset_ = frame->getOffset();
  frame_ = keep;
  missingName_.clear();
  missingIsFrame_ = false;
  setContentSize(frame->getOriginalSize());
  updateQuadOrigin();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  auto& cache = SpriteFrameCache::getInstance();
  SpriteFrame* frame = cache.frameOrPlaceholder(frameName);
  setSpriteFrame(frame);
  // The cache hands out one placeholder frame, so comparing pointers detects a miss. Frames made
  // for a sheet whose picture is missing are other objects with their own names, and do not count
  // as missing here.
  if (frame == cache.placeholderFrame()) {
    missingName_ = frameName;
    missingIsFrame_ = true;
  }
}

// The frame is built on first request and kept in frame_ until the next change. It has no name, so
// getShownFrameName still returns an empty one for a sprite made from a file.
SpriteFrame* Sprite::getSpriteFrame() {
  if (!frame_ && texture_) {
    frame_ = SpriteFrame::createWithTexture(texture_.get(), rect_, rotated_, frameOffset_,
                                            getContentSize());
  }
  return frame_.get();
}

// Another frame object also counts as displayed when it has the same texture and rectangle;
// rotation, offset and original size are not compared.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
  if (!frame || !texture_) return false;
  if (frame == frame_.get()) return true;
  return frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

const std::string& Sprite::getShownFile() const {
  // missingName_ serves both files and frames, and missingIsFrame_ tells which. For a missing
  // frame this falls through to the name of the placeholder texture.
  if (!missingName_.empty() && !missingIsFrame_) return missingName_;
  return texture_ ? texture_->getName() : kNoName;
}

const std::string& Sprite::getShownFrameName() const {
  if (!missingName_.empty() && missingIsFrame_) return missingName_;
  return frame_ ? frame_->getName() : kNoName;
}

void Sprite::setFlipX(bool flip) {
  flipX_ = flip;
  updateQuadOrigin();
}

void Sprite::setFlipY(bool flip) {
  flipY_ = flip;
  updateQuadOrigin();
}

// Centres the rectangle in the content and then adds the trim offset. A 60 x 40 rectangle in 100 x
// 80 content with offset (10, 0) starts at (30, 20); flipped in x it starts at 100 - 30 - 60 = 10.
// It must run after each change of rectangle, offset, content size or flip made here.
void Sprite::updateQuadOrigin() {
  const Size& content = getContentSize();
  float x = (content.width - rect_.size.width) / 2 + frameOffset_.x;
  float y = (content.height - rect_.size.height) / 2 + frameOffset_.y;
  // A flipped trimmed frame mirrors its place inside the untrimmed rectangle too.
  if (flipX_) x = content.width - x - rect_.size.width;
  if (flipY_) y = content.height - y - rect_.size.height;
  quadOrigin_ = {x, y};
}

void Sprite::draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) {
  if (!texture_) return;
  DrawCommand& command = draw::quad(list, world, *texture_, rect_, quadOrigin_.x, quadOrigin_.y,
                                    rect_.size, displayed);
  // The flips only mirror the picture within its quad; quadOrigin_ has already moved the quad
  // itself.
  command.rotated = rotated_;
  command.flipX = flipX_;
  command.flipY = flipY_;
  command.gray = gray_;
  command.blend = blend_;
}

std::string Sprite::debugDescription() const {
  // Frames without a name fall through to the file name.
  if (!getShownFrameName().empty()) return "sprite frame=" + getShownFrameName();
  return "sprite file=" + getShownFile();
}

}  // namespace engine

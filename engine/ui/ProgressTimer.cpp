// ProgressTimer: bar and radial reveal of a sprite, and the actions that drive it.
#include "engine/ui/ProgressTimer.h"

#include <algorithm>

#include "engine/ui/DrawHelpers.h"

namespace engine {

// Takes picture, colour and flips from a sprite and draws them itself, as one quad cut down to the
// current percentage. For a bar, draw() asks visibleFraction() for the shown rectangle and derives
// both the texture part and the target part from it; for a radial sweep it passes on the whole
// quad with the percentage in the command. The two actions change nothing on the timer but the
// percentage, through setPercentage(), so its clamp holds for them too.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  ProgressTimer* timer = createObject<ProgressTimer>();
  return timer && timer->initWithSprite(sprite) ? timer : nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  setAnchorPoint({0.5f, 0.5f});
  setSprite(sprite ? sprite : Sprite::createWithTexture(TextureCache::getInstance().placeholder()));
  return true;
}

// The size is copied once, so a sprite that changes size later has to be set again. A null keeps
// the present sprite.
void ProgressTimer::setSprite(Sprite* sprite) {
  if (!sprite) return;
  sprite_ = sprite;
  setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percent) { percent_ = std::clamp(percent, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(Vec2 midpoint) {
  midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
  barChangeRate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

Rect ProgressTimer::visibleFraction() const {
  float alpha = percent_ / 100;
  // On a growing axis the shown share is alpha; on a fixed axis it is the whole.
  float spanX = (1 - barChangeRate_.x) + alpha * barChangeRate_.x;
  float spanY = (1 - barChangeRate_.y) + alpha * barChangeRate_.y;
  Vec2 from = midpoint_;
  if (reverse_) {
    if (barChangeRate_.x > 0) from.x = 1 - from.x;
    if (barChangeRate_.y > 0) from.y = 1 - from.y;
  }
  // Centred on the midpoint, pushed back inside the picture at the edges.
  float x0 = std::clamp(from.x - spanX / 2, 0.0f, 1 - spanX);
  float y0 = std::clamp(from.y - spanY / 2, 0.0f, 1 - spanY);
  return {x0, y0, spanX, spanY};
}

void ProgressTimer::draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) {
  // Zero has to be caught here: with a rate of (0.5, 0) a bar still spans half the width at 0
  // percent.
  if (!sprite_ || !sprite_->getTexture() || percent_ <= 0) return;
  const Texture& texture = *sprite_->getTexture();
  const Rect& frame = sprite_->getTextureRect();
  Vec2 origin = sprite_->getQuadOrigin();
  Color3B tint = sprite_->getColor();
  Color4B color{static_cast<uint8_t>(tint.r * displayed.r / 255),
                static_cast<uint8_t>(tint.g * displayed.g / 255),
                static_cast<uint8_t>(tint.b * displayed.b / 255), displayed.a};
  if (type_ == Type::Radial) {
    DrawCommand& command =
        draw::quad(list, world, texture, frame, origin.x, origin.y, frame.size, color);
    command.kind = DrawKind::RadialQuad;
    command.percent = percent_;
    command.rotated = sprite_->isTextureRectRotated();
    command.gray = sprite_->isGray();
    return;
  }
  Rect shown = visibleFraction();
  if (shown.size.width <= 0 || shown.size.height <= 0) return;
  // The flip happens within the quad, so a flipped sprite needs the mirrored part: its left
  // quarter on screen comes from u 0.75 to 1.
  float u0 = shown.minX();
  float u1 = shown.maxX();
  if (sprite_->isFlipX()) {
    u0 = 1 - shown.maxX();
    u1 = 1 - shown.minX();
  }
  // Texture v runs down while y runs up: the bottom quarter, y 0 to 0.25, is v 0.75 to 1.
  float v0 = 1 - shown.maxY();
  float v1 = 1 - shown.minY();
  if (sprite_->isFlipY()) {
    v0 = shown.minY();
    v1 = shown.maxY();
  }
  bool rotated = sprite_->isTextureRectRotated();
  Rect source = draw::subRect(frame, rotated, u0, v0, u1, v1);
  float w = frame.size.width;
  float h = frame.size.height;
  DrawCommand& command =
      draw::quad(list, world, texture, source, origin.x + shown.minX() * w,
                 origin.y + shown.minY() * h, {shown.size.width * w, shown.size.height * h}, color);
  command.rotated = rotated;
  command.flipX = sprite_->isFlipX();
  command.flipY = sprite_->isFlipY();
  command.gray = sprite_->isGray();
}

// --- actions ------------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percent) {
  return createObject<ProgressTo>(duration, percent);
}

// The goal is stored unclamped: from 0 to 150, the timer is full after two thirds of the time.
bool ProgressTo::init(float duration, float percent) {
  to_ = percent;
  return initWithDuration(duration);
}

Action* ProgressTo::clone() const { return create(duration_, to_); }

// Read at each start, so an action run again sets out from where the timer then stands.
void ProgressTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  auto* timer = dynamic_cast<ProgressTimer*>(target);
  from_ = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_))
    timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
  return createObject<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
  from_ = fromPercent;
  to_ = toPercent;
  return initWithDuration(duration);
}

Action* ProgressFromTo::clone() const { return create(duration_, from_, to_); }

Action* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

void ProgressFromTo::update(float t) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_))
    timer->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace engine

// RenderTexture: drawing nodes into an Image through the installed renderer.
#include "engine/ui/RenderTexture.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/DrawHelpers.h"

namespace engine {

// Collects the draw commands of nodes between begin() and end() in a private list, which the
// renderer turns into pixels in one go at end(). The picture is held as image_, for saving and
// reading, and is also handed to the renderer under the texture's id for the child sprite to show.
// After set-up, both change only when a pass comes back in the right size. drawNode() needs an
// open pass, while clear() is a whole pass of its own.
RenderTexture* RenderTexture::create(int width, int height) {
  RenderTexture* texture = createObject<RenderTexture>();
  return texture && texture->initWithSize(width, height) ? texture : nullptr;
}

bool RenderTexture::initWithSize(int width, int height) {
  // Far beyond any screen: refuse rather than ask the renderer for gigabytes.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    log("RenderTexture: unusable size %d x %d", width, height);
    return false;
  }
  // A fresh number for each object keeps two render textures from sharing a texture name.
  static int serial = 0;
  char name[48];
  std::snprintf(name, sizeof name, "engine:render-target-%d", ++serial);
  width_ = width;
  height_ = height;
  Size size{static_cast<float>(width), static_cast<float>(height)};
  texture_ = Texture::create(name, name, size);
  if (!texture_) return false;
  image_.width = width;
  image_.height = height;
  // Four zero bytes per pixel, so 100 x 50 takes 20000 bytes.
  image_.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  Renderer::getInstance().setTargetImage(texture_->getId(), image_);
  setContentSize(size);
  setAnchorPoint({0.5f, 0.5f});
  sprite_ = Sprite::createWithTexture(texture_.get());
  sprite_->setAnchorPoint({0, 0});
  addChild(sprite_);
  return true;
}

void RenderTexture::onChildRemoved(Node* child) {
  if (child == sprite_) sprite_ = nullptr;
}

// The list starts empty, so old content survives only by being drawn into it first, as a full-size
// quad of this same texture. Before the first successful pass there is nothing to carry over.
void RenderTexture::startPass(bool keepContent, const Color4B& fill) {
  if (drawing_) log("RenderTexture: begin() while a pass is open; the open pass is dropped");
  drawing_ = true;
  pass_.clear();
  Size size{static_cast<float>(width_), static_cast<float>(height_)};
  if (keepContent && hasContent_) {
    draw::quad(pass_, AffineTransform::identity(), *texture_, {0, 0, size.width, size.height}, 0, 0,
               size, Color4B{255, 255, 255, 255});
  } else if (!keepContent && fill.a > 0) {
    DrawCommand& command = pass_.add(DrawKind::SolidRect);
    command.size = size;
    command.color = fill;
  }
}

void RenderTexture::begin() { startPass(true, {}); }

void RenderTexture::beginWithClear(const Color4B& color) { startPass(false, color); }

void RenderTexture::drawNode(Node* node) {
  if (!drawing_) {
    log("RenderTexture: drawNode() outside begin()/end() ignored");
    return;
  }
  if (!node) return;
  VisitState state;
  state.list = &pass_;
  node->visit(state);
}

void RenderTexture::end() {
  if (!drawing_) return;
  drawing_ = false;
  Image drawn = Renderer::getInstance().drawToImage(pass_, width_, height_);
  pass_.clear();
  // The pass is already closed and its list emptied, so a failure loses the new drawing but leaves
  // image_ and hasContent_ as they were.
  if (drawn.width != width_ || drawn.height != height_ ||
      drawn.pixels.size() != static_cast<std::size_t>(width_) * height_ * 4) {
    log("RenderTexture: the renderer gave a %d x %d picture for %d x %d; kept the old one",
        drawn.width, drawn.height, width_, height_);
    return;
  }
  image_ = std::move(drawn);
  hasContent_ = true;
  Renderer::getInstance().setTargetImage(texture_->getId(), image_);
}

// A pass that is open at this point is dropped, together with the nodes drawn in it so far.
void RenderTexture::clear(const Color4B& color) {
  beginWithClear(color);
  end();
}

bool RenderTexture::saveToFile(const std::string& fileName) {
  // The name is appended to the writable path as it stands, so only a bare file name will do:
  // "a/b.png" or ".." would point elsewhere.
  if (fileName.empty() || fileName.find('/') != std::string::npos ||
      fileName.find('\0') != std::string::npos || fileName == "." || fileName == "..") {
    log("RenderTexture: refused to save under the name \"%s\"", fileName.c_str());
    return false;
  }
  std::string path = FileUtils::getInstance().getWritablePath() + fileName;
  if (!Renderer::getInstance().saveImage(image_, path)) {
    log("RenderTexture: could not save \"%s\"", path.c_str());
    return false;
  }
  savedPath_ = path;
  return true;
}

}  // namespace engine

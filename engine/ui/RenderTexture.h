// RenderTexture: an off-screen picture that nodes are drawn into. Between begin() and end()
// each drawNode(node) walks `node` (placed by its own position, as if its parent sat at the
// picture's bottom-left corner, one design unit per pixel) into a private draw list; end() has
// the renderer turn the list into an Image, which the render texture's sprite then shows and
// saveToFile writes into the writable directory. Content is kept from one pass to the next
// unless cleared.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace engine {

class RenderTexture : public Node {
 protected:
  RenderTexture() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static RenderTexture* create(int width, int height);
  bool initWithSize(int width, int height);

  void begin();
  // Starts a pass on a picture filled with `color` (the old content is dropped).
  void beginWithClear(const Color4B& color);
  void drawNode(Node* node);
  void end();
  // Fills the picture with `color` at once.
  void clear(const Color4B& color);

  // Saves the picture as `fileName` in the writable directory (PNG, or JPEG for ".jpg");
  // false when it cannot be written.
  bool saveToFile(const std::string& fileName);
  // The full path of the last successful save.
  const std::string& getSavedPath() const { return savedPath_; }

  const Image& getImage() const { return image_; }
  // The sprite that shows the picture; null once it was removed.
  Sprite* getSprite() const { return sprite_; }
  Texture* getTexture() const { return texture_.get(); }
  int getPixelWidth() const { return width_; }
  int getPixelHeight() const { return height_; }

 protected:
  void onChildRemoved(Node* child) override;

 private:
  void startPass(bool keepContent, const Color4B& fill);

  int width_ = 0;
  int height_ = 0;
  Image image_;
  bool hasContent_ = false;
  bool drawing_ = false;
  DrawList pass_;
  RefPtr<Texture> texture_;
  Sprite* sprite_ = nullptr;  // child, forgotten when removed (the picture lives on)
  std::string savedPath_;
};

}  // namespace engine

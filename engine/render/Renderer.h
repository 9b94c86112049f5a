// Renderer: turns the draw list of one frame into pixels. The scene graph never calls a back end
// directly; the director hands each frame's list to whichever renderer is installed (the null
// renderer when headless, the SDL2 window or off-screen renderer in the host).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

struct ViewMapping;

// An RGBA picture in memory, rows from the top, 4 bytes a pixel.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Draws one frame of the running scene. The list is in design units; `view` maps the design
  // area to the output (the director's show-all mapping, so that drawing and touches agree).
  virtual void drawFrame(const DrawList& list, const ViewMapping& view) = 0;

  // Draws `list` into an off-screen picture of `width` x `height` pixels (render textures);
  // the list's coordinates are pixels of that picture, origin bottom left. The null renderer
  // gives a transparent picture.
  virtual Image drawToImage(const DrawList& list, int width, int height) = 0;

  // Makes `image` available as render target texture `id` for later Quad commands.
  virtual void setTargetImage(TextureId id, const Image& image) = 0;

  // Pixel size of a picture file (already resolved to a full path), or {0, 0} when unknown.
  virtual Size textureSize(const std::string& fullPath) = 0;

  // The size a system-font text takes; `maxWidth` 0 means one line per '\n'.
  virtual Size measureText(const std::string& text, const std::string& font, float fontSize,
                           float maxWidth) = 0;

  // Saves an RGBA picture as PNG (JPEG when the name ends in ".jpg"); false when it cannot.
  virtual bool saveImage(const Image& image, const std::string& path) = 0;
  // The engine holds texture `id` no more (a picture that left the texture cache and that
  // nothing shows, a freed render texture): a back end may drop what it keeps for it and load a
  // picture again if its id is drawn later. The default keeps everything.
  virtual void releaseTexture(TextureId id) {}

  // The installed renderer; the null renderer until the host installs another.
  static Renderer& getInstance();
  static void install(std::unique_ptr<Renderer> renderer);
  // Passes releaseTexture to the installed renderer, if any is left: textures held by the
  // scene graph or the caches may outlive it when the process ends.
  static void textureReleased(TextureId id);
};

// Draws nothing; measures text by a fixed advance per character and reads picture sizes from
// the file headers, so layout in headless runs matches the real renderer closely enough.
class NullRenderer : public Renderer {
 public:
  void drawFrame(const DrawList& list, const ViewMapping& view) override;
  Image drawToImage(const DrawList& list, int width, int height) override;
  void setTargetImage(TextureId id, const Image& image) override;
  Size textureSize(const std::string& fullPath) override;
  Size measureText(const std::string& text, const std::string& font, float fontSize,
                   float maxWidth) override;
  bool saveImage(const Image& image, const std::string& path) override;

  std::size_t framesDrawn() const { return framesDrawn_; }
  const DrawList* lastFrame() const { return lastFrame_; }

 private:
  std::size_t framesDrawn_ = 0;
  const DrawList* lastFrame_ = nullptr;
};

}  // namespace engine

// SdlRenderer: the SDL2 back end of the renderer interface. It draws each frame's list into a
// window, or into an off-screen ARGB8888 surface through SDL's software renderer (reproducible
// pixels, no display needed), with the design area placed by the view the frame comes with.
// Pictures, their grey copies, render targets and rendered texts are kept as textures.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Color;

namespace engine {

class SdlText;

class SdlRenderer : public Renderer {
 public:
  // A resizable window of `width` x `height` pixels; null (and a log line) when SDL video or the
  // window cannot start.
  static std::unique_ptr<SdlRenderer> createWindow(const std::string& title, int width, int height);
  // An off-screen surface of `width` x `height` pixels drawn by the software renderer.
  static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void drawFrame(const DrawList& list, const ViewMapping& view) override;
  Image drawToImage(const DrawList& list, int width, int height) override;
  void setTargetImage(TextureId id, const Image& image) override;
  Size textureSize(const std::string& fullPath) override;
  Size measureText(const std::string& text, const std::string& font, float fontSize,
                   float maxWidth) override;
  bool saveImage(const Image& image, const std::string& path) override;
  // Frees the picture's textures; a picture drawn again later is loaded again.
  void releaseTexture(TextureId id) override;

  // Pixels of the output: the window's drawable size, or the off-screen surface's.
  Size outputSize() const;

  // The output lost what it shows (the window was exposed, or the device reset): the next frame
  // is drawn even when it would show the same as the last.
  void redrawNext() { stale_ = true; }
  // Frames drawn, and frames left undrawn because they would have shown what the output shows.
  unsigned long framesDrawn() const { return frames_; }
  unsigned long framesSkipped() const { return skipped_; }

  // What the last frame shows, as an RGBA picture of the output's size.
  Image readFrame();
  SDL_Window* window() const { return window_; }
  std::size_t cachedTexts() const;
  // Pictures and targets that hold a texture now (the placeholder not counted).
  std::size_t heldTextures() const;

 private:
  SdlRenderer() = default;
  bool start(SDL_Window* window, SDL_Surface* surface);

  struct Picture {
    SDL_Texture* texture = nullptr;
    SDL_Texture* grey = nullptr;
    int width = 0;
    int height = 0;
    bool loaded = false;
    bool placeholder = false;
    bool target = false;  // a render target: drawn into by BeginTarget or set from an image
  };
  // Where drawing goes now: the frame (design units scaled into the viewport) or a target.
  struct Context {
    SDL_Texture* target = nullptr;  // null: the output
    float scale = 1;
    Vec2 origin;              // output pixels of the design origin, from the bottom left
    float height = 0;         // output height in pixels (to turn y downward)
    std::vector<Rect> clips;  // pixel rectangles, y downward, the innermost last
  };

  // One textured rectangle, whatever asked for it (a sprite, a glyph, a text picture).
  struct TexturedQuad {
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    Rect source;  // texture pixels, y downward
    bool rotated = false;
    bool flipX = false;
    bool flipY = false;
    AffineTransform transform;
    Size size;
    Color4B color;
    BlendMode blend = BlendMode::Normal;
  };

  Picture& picture(TextureId id, bool grey);
  // Destroys the entry's textures and empties it.
  void dropPicture(Picture& entry);
  SDL_Texture* makeGrey(SDL_Surface* surface);
  SDL_Texture* placeholderTexture();
  void loadPicture(TextureId id, Picture& entry);
  SDL_Texture* targetTexture(TextureId id, int width, int height);

  void drawList(const DrawList& list, Context& context);
  void drawQuad(const DrawCommand& command, const Context& context);
  void drawTextured(const TexturedQuad& quad, const Context& context, bool copyPixels = false);
  bool quadFor(const DrawCommand& command, TexturedQuad& quad);
  // The vertex at `fraction` of the quad (0..1 from its bottom left), with its texture point.
  SDL_Vertex quadVertex(const TexturedQuad& quad, Vec2 fraction, SDL_Color color,
                        const Context& context) const;
  void drawRadial(const DrawCommand& command, const Context& context);
  void drawSolid(const DrawCommand& command, const Context& context);
  void drawText(const DrawCommand& command, const Context& context);
  void drawMask(const DrawCommand& command, const Context& context);
  void applyClip(const Context& context);
  // Sets a texture's blend (an SDL_BlendMode) and colour modulation, unless they are the last
  // ones set and on the same texture.
  void setModes(SDL_Texture* texture, Color4B color, int blend);
  // Whenever a texture may have been made, the remembered one may have been freed and its
  // address taken again.
  void forgetModes() { applied_ = AppliedModes{}; }
  // Whether `list` through `view` shows what the output shows now; if not, it is kept as that.
  bool showsTheSame(const DrawList& list, const ViewMapping& view);
  Vec2 toPixels(Vec2 world, const Context& context) const;

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the off-screen output, or null
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* placeholder_ = nullptr;
  SDL_Texture* scratch_ = nullptr;  // the mask pass's workspace
  int scratchWidth_ = 0;
  int scratchHeight_ = 0;
  std::unique_ptr<SdlText> text_;
  std::vector<Picture> pictures_;  // by TextureId
  std::map<std::string, Size> sizes_;
  Context frameContext_;
  std::vector<Context> targets_;  // the render-target contexts being drawn, innermost last
  std::size_t targetDepth_ = 0;
  struct AppliedModes {
    SDL_Texture* texture = nullptr;
    Color4B color;
    int blend = -1;
  };
  AppliedModes applied_;
  std::vector<uint32_t> maskPixels_;
  std::vector<uint32_t> targetPixels_;
  // The last frame drawn, to leave out frames that would draw it again: its commands, its texts
  // (whose strings may change in place) and its view.
  std::vector<DrawCommand> shown_;
  std::vector<std::string> shownTexts_;
  ViewMapping shownView_;
  bool stale_ = true;  // the output shows something else (nothing yet, a changed picture, ...)
  unsigned long frames_ = 0;
  unsigned long skipped_ = 0;
  bool imageStarted_ = false;
};

}  // namespace engine

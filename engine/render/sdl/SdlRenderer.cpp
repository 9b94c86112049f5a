// SdlRenderer: draws the engine's draw lists with SDL2 (window or off-screen software surface).
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/sdl/SdlText.h"

namespace engine {

namespace {

// Side of the placeholder square in pixels. It is also recorded as the picture's width and height,
// so quadFor can span the whole square.
constexpr int kPlaceholderSize = 32;
// Modulation multiplies by channel / 255, so this colour leaves a texture as it is.
constexpr Color4B kUnmodulated{255, 255, 255, 255};
int imageUsers = 0;  // renderers that started SDL_image

// Directories and other special files do not count, and a symbolic link is judged by what it
// points to.
bool fileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Only the text is lowered, so `suffix` must be given in lower case.
bool endsWithNoCase(const std::string& text, const char* suffix) {
  std::size_t length = std::strlen(suffix);
  if (text.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    char c = text[text.size() - length + i];
    // The cast matters: std::tolower is undefined for the negative values a plain char may hold.
    if (std::tolower(static_cast<unsigned char>(c)) != suffix[i]) return false;
  }
  return true;
}

// Takes ownership of `surface`, and callers must go on with the returned pointer alone. The result
// is the same surface when the format already fits, else a new one with the input freed; null
// comes back for null input or a failed conversion.
SDL_Surface* toArgb(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

// Everything but Additive becomes normal blending, the mask modes included; drawList sends mask
// quads to drawMask before they get this far.
SDL_BlendMode sdlBlend(BlendMode blend) {
  return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// The pixel edge nearest to `x`. Two nodes that touch in design units reach their shared edge
// through different transforms, a few float steps apart; settling on 1/1024 of a pixel first
// sends both to the same side even where the edge falls on a half pixel.
// (Whole-number steps by hand: libm's rounding calls were a quarter of the renderer's own time.)
int floorToInt(float x) {
  // The cast cuts toward zero, which is one too high for a negative fraction: -2.5 becomes -2,
  // then -3. The value must fit an int, which pixelEdge ensures by clamping.
  int whole = static_cast<int>(x);
  return whole - (x < static_cast<float>(whole) ? 1 : 0);
}
int pixelEdge(float x) {
  constexpr float kFarthest = 1e6f;  // far beyond any output, and 1024 times it fits an int
  float settled =
      static_cast<float>(floorToInt(std::clamp(x, -kFarthest, kFarthest) * 1024.0f + 0.5f));
  // Halves go up. An edge at 10.4998 settles on 10752 / 1024 = 10.5 and gives 11, the same as its
  // neighbour at exactly 10.5, where plain rounding would give 10.
  return floorToInt(settled / 1024.0f + 0.5f);
}

// Size follows from the rounded edges. A rectangle at 10.4 with width 10.2 covers pixels 10 to 21,
// and one that starts at 20.6 begins at 21 too.
SDL_Rect roundRect(const Rect& rect) {
  int left = pixelEdge(rect.minX());
  int top = pixelEdge(rect.minY());
  int right = pixelEdge(rect.maxX());
  int bottom = pixelEdge(rect.maxY());
  return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The pixels between two corners, each edge rounded on its own: rectangles whose design edges
// touch share their pixel edge at any scale, where a rounded or truncated size leaves seams.
SDL_Rect snapped(Vec2 corner0, Vec2 corner1) {
  // The corners may come in either order, because the step to pixels turns y over and a negative
  // scale swaps x.
  return roundRect(Rect(std::min(corner0.x, corner1.x), std::min(corner0.y, corner1.y),
                        std::fabs(corner1.x - corner0.x), std::fabs(corner1.y - corner0.y)));
}

// The test is for exact zeros; negative scales pass and are handled as flips, while the slightest
// turn or skew goes to the other drawing paths.
bool isAxisAligned(const AffineTransform& t) { return t.b == 0 && t.c == 0; }

// A point on the border of the unit square, `degrees` clockwise from 12 o'clock, in fractions of
// the node's size (y upward).
Vec2 radialBorderPoint(float degrees) {
  float radians = degrees * static_cast<float>(M_PI) / 180.0f;
  float dx = std::sin(radians);
  float dy = std::cos(radians);
  // Dividing by the larger component pushes the direction out to the border: 45 degrees gives the
  // corner (1, 1), 90 degrees gives (1, 0.5). Sine and cosine are not zero together, so the
  // division holds.
  float reach = std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + 0.5f * dx / reach, 0.5f + 0.5f * dy / reach};
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createWindow(const std::string& title, int width,
                                                       int height) {
  // SDL counts these starts, so each success needs one SDL_QuitSubSystem: on the failure path
  // below, or later in the destructor.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine::log("renderer: cannot start SDL video: %s", SDL_GetError());
    return nullptr;
  }
  // SDL's software renderer, presenting its pixels straight to the window: the same pixels the
  // off-screen renderer and its tests make, and no OpenGL stack (on a machine without a GPU,
  // Mesa's LLVM rasteriser alone takes over 60 MB). SDL_RENDER_DRIVER and
  // SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Both hints are set before the window and its renderer exist, since SDL consults them when
  // those are created.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE);
  if (!window) {
    engine::log("renderer: cannot open a window: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> made(new SdlRenderer());
  // start() takes over the window even when it fails, so dropping `made` destroys the window and
  // stops the video subsystem. Freeing them here as well would do it twice.
  if (!made->start(window, nullptr)) return nullptr;
  return made;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
  // The pixel format is tied to drawMask, which copies ARGB8888 rows of 4 bytes a pixel straight
  // into this surface.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    engine::log("renderer: cannot make a %dx%d surface: %s", width, height, SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> made(new SdlRenderer());
  // As with the window, the surface belongs to `made` from here on, and its destructor frees it on
  // failure.
  if (!made->start(nullptr, surface)) return nullptr;
  return made;
}

// Exactly one of `window` and `surface` is expected. Both are stored before anything can fail,
// which is what lets the destructor clean up after a half-finished start.
bool SdlRenderer::start(SDL_Window* window, SDL_Surface* surface) {
  window_ = window;
  surface_ = surface;
  if (window_) {
    // Index -1 without flags lets SDL choose the driver, guided by the hints; if that choice
    // cannot start, the software renderer is asked for by name.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  } else {
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  if (!renderer_) {
    engine::log("renderer: cannot create an SDL renderer: %s", SDL_GetError());
    return false;
  }
  // This object counts itself as a user only after its SDL renderer exists. imageStarted_
  // remembers that, so a renderer whose start failed does not lower the count in its destructor.
  if (imageUsers++ == 0) IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  imageStarted_ = true;
  text_ = std::make_unique<SdlText>(renderer_);
  return true;
}

// The order matters: SdlText was given renderer_ and goes first, textures go before the renderer
// that made them, and the renderer goes before the surface or window it draws to.
SdlRenderer::~SdlRenderer() {
  text_.reset();
  // Entries without a picture of their own share placeholder_. dropPicture leaves that one alone,
  // so it is destroyed just once, on the next line.
  for (Picture& entry : pictures_) dropPicture(entry);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
  if (scratch_) SDL_DestroyTexture(scratch_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // SDL_image does not count its users; the last renderer closes it.
  if (imageStarted_ && --imageUsers == 0) IMG_Quit();
}

Size SdlRenderer::outputSize() const {
  int width = 0;
  int height = 0;
  // While a render target is set, SDL reports the size of that target instead of the window or
  // surface.
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

std::size_t SdlRenderer::cachedTexts() const { return text_ ? text_->cachedTexts() : 0; }

// Grey copies and entries that show the shared placeholder are not counted.
std::size_t SdlRenderer::heldTextures() const {
  return static_cast<std::size_t>(std::count_if(
      pictures_.begin(), pictures_.end(),
      [this](const Picture& entry) { return entry.texture && entry.texture != placeholder_; }));
}

// --- pictures ---------------------------------------------------------------------------------

SDL_Texture* SdlRenderer::placeholderTexture() {
  // Made on first need and then shared. After a failure the pointer stays null, so a later call
  // tries again.
  if (placeholder_) return placeholder_;
  // Solid magenta, so a missing picture is plain to see.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderSize, kPlaceholderSize, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, 0xffff00ffu);
  placeholder_ = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  return placeholder_;
}

// Works on a converted copy, so `surface` stays unchanged and remains the caller's to free. Null
// means the copy or the texture could not be made, and quadFor then falls back to the coloured
// texture.
SDL_Texture* SdlRenderer::makeGrey(SDL_Surface* surface) {
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!copy) return nullptr;
  SDL_LockSurface(copy);
  for (int y = 0; y < copy->h; ++y) {
    // Rows are found through the pitch, as SDL may pad them beyond width * 4 bytes.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch);
    for (int x = 0; x < copy->w; ++x) {
      uint32_t p = row[x];
      uint32_t r = (p >> 16) & 0xff;
      uint32_t g = (p >> 8) & 0xff;
      uint32_t b = p & 0xff;
      // The weights add up to 256, so the shift by 8 keeps white at 255; pure red gives 255 * 77
      // >> 8 = 76. Alpha passes through untouched.
      uint32_t luminance = (r * 77 + g * 150 + b * 29) >> 8;
      row[x] = (p & 0xff000000u) | (luminance << 16) | (luminance << 8) | luminance;
    }
  }
  SDL_UnlockSurface(copy);
  SDL_Texture* grey = SDL_CreateTextureFromSurface(renderer_, copy);
  SDL_FreeSurface(copy);
  return grey;
}

void SdlRenderer::loadPicture(TextureId id, Picture& entry) {
  // Marked before the attempt, so a missing file is not searched for again on each draw.
  // dropPicture clears the mark and so allows a new try.
  entry.loaded = true;
  const NameRegistry& names = TextureNames::getInstance();
  std::string name = id >= 0 && id < names.count() ? names.nameOf(id) : std::string();
  // The scene graph's reserved names ("engine:placeholder", render targets not yet drawn) are
  // no files: they show the placeholder without a complaint (the cache has logged the miss).
  bool reserved = name.rfind("engine:", 0) == 0;
  // A name that is itself an existing file is used as it stands; any other goes through the
  // FileUtils lookup.
  std::string path = reserved           ? std::string()
                     : fileExists(name) ? name
                                        : FileUtils::getInstance().fullPathForFilename(name);
  SDL_Surface* surface = path.empty() ? nullptr : toArgb(IMG_Load(path.c_str()));
  if (surface) entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  // One test covers an unresolved path, a file that does not decode and a texture SDL refuses: all
  // of them end with the placeholder.
  if (!entry.texture) {
    if (!reserved)
      logOnce("renderer: missing picture \"" + name + "\"" +
              (surface || path.empty() ? std::string() : std::string(": ") + IMG_GetError()));
    entry.texture = placeholderTexture();
    entry.placeholder = true;
    entry.width = entry.height = kPlaceholderSize;
  } else {
    entry.width = surface->w;
    entry.height = surface->h;
  }
  if (surface) SDL_FreeSurface(surface);
  // The placeholder is shared by many entries, so its scale mode is left alone. Other pictures are
  // smoothed in a window and sampled at the nearest pixel off-screen.
  if (entry.texture && !entry.placeholder) {
    SDL_SetTextureScaleMode(entry.texture, window_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
}

// Returns the entry to its unloaded state, so the next picture() call for the id loads it afresh.
void SdlRenderer::dropPicture(Picture& entry) {
  if (entry.texture && entry.texture != placeholder_) SDL_DestroyTexture(entry.texture);
  if (entry.grey) SDL_DestroyTexture(entry.grey);
  entry = Picture{};
  stale_ = true;  // the id may show other pixels from now on (a render texture's new image)
}

void SdlRenderer::releaseTexture(TextureId id) {
  // The id is the index into pictures_. One that is negative or beyond the table has nothing to
  // free.
  if (id >= 0 && static_cast<std::size_t>(id) < pictures_.size()) dropPicture(pictures_[id]);
}

// Finds the entry for `id`, loading the file on first use and making the grey copy when a grey
// draw first asks for it. The entry keeps ownership of its textures.
SdlRenderer::Picture& SdlRenderer::picture(TextureId id, bool grey) {
  static Picture missing;  // for ids that can never name a picture
  if (id < 0) {
    missing.texture = placeholderTexture();
    missing.placeholder = true;
    missing.width = missing.height = kPlaceholderSize;
    logOnce("renderer: a picture was drawn with no texture");
    return missing;
  }
  // The table grows to reach the highest id seen; new entries start out unloaded.
  if (static_cast<std::size_t>(id) >= pictures_.size()) pictures_.resize(id + 1);
  Picture& entry = pictures_[id];
  if (!entry.loaded) {
    // setModes knows a texture by its address, and a new texture may get the address of a freed
    // one. The remembered modes are therefore dropped before textures are made.
    forgetModes();
    loadPicture(id, entry);
  }
  // Both versions are kept side by side, so switching between grey and colour costs nothing after
  // the first time. A placeholder gets no grey copy.
  if (grey && !entry.grey && !entry.placeholder && entry.texture) {
    forgetModes();
    if (entry.target) {
      // A target lives only as a texture: read it back once to make its grey copy.
      std::vector<uint32_t> pixels(static_cast<std::size_t>(entry.width) * entry.height);
      SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
      SDL_SetRenderTarget(renderer_, entry.texture);
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                           entry.width * 4);
      SDL_SetRenderTarget(renderer_, previous);
      // The surface borrows `pixels` instead of copying them, so makeGrey has to finish before the
      // vector goes out of scope.
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
          pixels.data(), entry.width, entry.height, 32, entry.width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (surface) {
        entry.grey = makeGrey(surface);
        SDL_FreeSurface(surface);
      }
    } else {
      // The file is decoded a second time because the surface was freed once its texture was made.
      // There is no need for toArgb here, as makeGrey converts its own copy.
      const NameRegistry& names = TextureNames::getInstance();
      std::string name = id < names.count() ? names.nameOf(id) : std::string();
      std::string path =
          fileExists(name) ? name : FileUtils::getInstance().fullPathForFilename(name);
      if (SDL_Surface* surface = path.empty() ? nullptr : IMG_Load(path.c_str())) {
        entry.grey = makeGrey(surface);
        SDL_FreeSurface(surface);
      }
    }
  }
  return entry;
}

// Gives the texture that BeginTarget draws into, reusing the present one when its size fits. It
// returns null for a negative id or when SDL cannot make the texture. The entry owns the result.
SDL_Texture* SdlRenderer::targetTexture(TextureId id, int width, int height) {
  if (id < 0) return nullptr;
  if (static_cast<std::size_t>(id) >= pictures_.size()) pictures_.resize(id + 1);
  Picture& entry = pictures_[id];
  bool reusable = entry.target && entry.texture && entry.width == width && entry.height == height;
  if (reusable) {
    // setTargetImage marks its entries as targets too, but their textures are made from a surface
    // and cannot be drawn into, so the size and the mark do not settle it.
    int access = 0;
    SDL_QueryTexture(entry.texture, nullptr, &access, nullptr, nullptr);
    reusable = access == SDL_TEXTUREACCESS_TARGET;
  }
  if (!reusable) {
    forgetModes();
    if (entry.texture && entry.texture != placeholder_) SDL_DestroyTexture(entry.texture);
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      width, height);
    entry.width = width;
    entry.height = height;
    // Counting the entry as loaded keeps picture() from looking for a file under the target's
    // name.
    entry.loaded = true;
    entry.placeholder = false;
    entry.target = true;
  }
  // The target is about to be drawn anew, so a grey copy of its old contents would be out of date.
  // The next grey draw makes another.
  if (entry.grey) {
    SDL_DestroyTexture(entry.grey);
    entry.grey = nullptr;
  }
  return entry.texture;
}

void SdlRenderer::setTargetImage(TextureId id, const Image& image) {
  // Buffers shorter than width * height * 4 are refused because SDL would read past their end; a
  // longer one is accepted and its tail ignored.
  if (id < 0 || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    return;
  }
  if (static_cast<std::size_t>(id) >= pictures_.size()) pictures_.resize(id + 1);
  Picture& entry = pictures_[id];
  // Besides freeing the old textures this sets stale_, so the next drawFrame draws even when its
  // list equals the last one.
  dropPicture(entry);
  forgetModes();
  // The surface only borrows the image's bytes, and SDL reads them while making the texture; the
  // const_cast is there for SDL's signature. RGBA32 names the byte order R, G, B, A on any
  // machine.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
  }
  entry.width = image.width;
  entry.height = image.height;
  entry.loaded = true;
  entry.target = true;
}

Size SdlRenderer::textureSize(const std::string& fullPath) {
  // Answers are kept by full path, so a file is opened once however often layout asks for its
  // size.
  auto found = sizes_.find(fullPath);
  if (found != sizes_.end()) return found->second;
  Size size;
  // A PNG says its size in the first 24 bytes; other formats are decoded.
  if (std::FILE* file = std::fopen(fullPath.c_str(), "rb")) {
    // The 24 bytes are the 8-byte signature, the first chunk's length and type at 4 bytes each,
    // then width at offset 16 and height at 20, high byte first. The bytes 00 00 01 00 read as
    // 256.
    unsigned char header[24];
    bool png = std::fread(header, 1, sizeof header, file) == sizeof header &&
               std::memcmp(header, "\x89PNG\r\n\x1a\n", 8) == 0;
    std::fclose(file);
    if (png) {
      auto bigEndian = [&](int at) {
        return static_cast<float>((uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) |
                                  (uint32_t(header[at + 2]) << 8) | uint32_t(header[at + 3]));
      };
      size = Size(bigEndian(16), bigEndian(20));
    } else if (SDL_Surface* surface = IMG_Load(fullPath.c_str())) {
      size = Size(static_cast<float>(surface->w), static_cast<float>(surface->h));
      SDL_FreeSurface(surface);
    }
  }
  sizes_.emplace(fullPath, size);
  return size;
}

Size SdlRenderer::measureText(const std::string& text, const std::string& font, float fontSize,
                              float maxWidth) {
  // The font size is rounded to whole pixels and kept at 1 or more. A wrap width of 0 stands for
  // no limit.
  int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
  int wrap = maxWidth > 0 ? static_cast<int>(std::lround(maxWidth)) : 0;
  return text_->measure(text, FontNames::getInstance().idFor(font), pixelSize, wrap);
}

bool SdlRenderer::saveImage(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    engine::log("renderer: cannot save an empty picture to %s", path.c_str());
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  // The ending is matched in any letter case, so "PHOTO.JPG" becomes a JPEG; every other name is
  // written as PNG.
  bool jpeg = endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg");
  int result = jpeg ? IMG_SaveJPG(surface, path.c_str(), 90) : IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) engine::log("renderer: cannot save %s: %s", path.c_str(), IMG_GetError());
  return result == 0;
}

// --- drawing ----------------------------------------------------------------------------------

Vec2 SdlRenderer::toPixels(Vec2 world, const Context& context) const {
  // World y grows upward and pixel y downward, hence the subtraction from the height. With scale
  // 2, origin (10, 20) and height 600, the point (100, 50) lands on (210, 480).
  return {context.origin.x + world.x * context.scale,
          context.height - (context.origin.y + world.y * context.scale)};
}

// Needs at least one clip in the context. Each context starts with one covering its drawing area,
// and PopClip leaves that one in place.
void SdlRenderer::applyClip(const Context& context) {
  SDL_Rect clip = roundRect(context.clips.back());
  SDL_RenderSetClipRect(renderer_, &clip);
}

// Compares and remembers in one step: when it returns false the list is already recorded as shown,
// so the caller must go on and draw it.
bool SdlRenderer::showsTheSame(const DrawList& list, const ViewMapping& view) {
  const std::vector<DrawCommand>& commands = list.commands();
  bool same = !stale_ && view == shownView_ && commands == shown_;
  for (std::size_t i = 0, texts = 0; same && i < commands.size(); ++i) {
    if (commands[i].kind != DrawKind::Text || !commands[i].text) continue;
    // Commands refer to their text by pointer, and the string behind it may have changed or moved.
    // The characters are therefore compared with the copies taken when the list was drawn.
    same = *commands[i].text == shownTexts_[texts++];
  }
  if (same) return true;
  // Copied into the kept capacity: no allocation once the lists have reached their size.
  shown_ = commands;
  shownView_ = view;
  stale_ = false;
  std::size_t texts = 0;
  for (const DrawCommand& command : commands) {
    if (command.kind != DrawKind::Text || !command.text) continue;
    // The store of strings grows but is not cut back, so shorter lists leave old strings at its
    // end. They do no harm, since only as many are read as the list has texts.
    if (texts == shownTexts_.size()) shownTexts_.emplace_back();
    shownTexts_[texts++] = *command.text;
  }
  return false;
}

// The path of a frame: skip it if nothing changed, clear the output, set up the base context from
// `view`, run the commands through drawList, then present.
void SdlRenderer::drawFrame(const DrawList& list, const ViewMapping& view) {
  // A still screen costs no drawing: the output keeps the pixels of the last frame.
  if (showsTheSame(list, view)) {
    ++skipped_;
    return;
  }
  ++frames_;
  forgetModes();
  // A null target means the window or the off-screen surface itself.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // Opaque black is what remains visible in the letter-box bars.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);

  // The context is a member so that its clip stack keeps its memory from frame to frame; every
  // field used must therefore be set again here.
  Context& context = frameContext_;
  context.target = nullptr;
  context.scale = view.scale;
  context.origin = view.letterboxOrigin;
  context.height = view.frameSize.height;
  context.clips.clear();
  // Nothing is drawn over the letter-box bars.
  Rect viewport(
      view.letterboxOrigin.x,
      view.frameSize.height - view.letterboxOrigin.y - view.designSize.height * view.scale,
      view.designSize.width * view.scale, view.designSize.height * view.scale);
  // This is the bottom clip of the stack. With a 800x600 frame, a 400x200 design area, scale 2 and
  // origin (0, 100), it starts at pixel y 600 - 100 - 400 = 100 and is 400 high.
  context.clips.push_back(viewport);
  drawList(list, context);
  SDL_RenderPresent(renderer_);
  // drawText hands the same counter to the text cache. It counts drawn frames and not skipped
  // ones, so time spent on a still screen does not age the texts.
  text_->trim(frames_);
}

// A size of zero or less, or a target SDL cannot make, gives back an empty 0x0 image.
Image SdlRenderer::drawToImage(const DrawList& list, int width, int height) {
  Image image;
  if (width <= 0 || height <= 0) return image;
  forgetModes();
  // The current target is remembered and put back at the end, so a call does not redirect whatever
  // is drawn next.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) {
    engine::log("renderer: cannot make a %dx%d render target: %s", width, height, SDL_GetError());
    return image;
  }
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The picture starts fully transparent, so places the list does not cover keep alpha 0.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  Context context;
  context.target = target;
  context.height = static_cast<float>(height);
  context.clips.push_back(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
  drawList(list, context);
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  // SDL reads pixels from the current target, so it is set once more before the read.
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), width * 4);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_DestroyTexture(target);
  // Blending onto a transparent target leaves its colours multiplied by their coverage; an Image
  // holds plain colours, so they are divided back out (else every redraw darkens the edges).
  for (std::size_t at = 0; at < image.pixels.size(); at += 4) {
    uint32_t alpha = image.pixels[at + 3];
    // Alpha 0 would divide by zero, and at 255 the colours are already plain.
    if (alpha == 0 || alpha == 255) continue;
    for (int channel = 0; channel < 3; ++channel) {
      // Adding half the divisor rounds to nearest: a channel of 64 under alpha 128 gives (64 * 255
      // + 64) / 128 = 128. Additive drawing can leave a channel above its alpha, which is why the
      // result is capped at 255.
      uint32_t value = (image.pixels[at + channel] * 255u + alpha / 2) / alpha;
      image.pixels[at + channel] = static_cast<uint8_t>(std::min(255u, value));
    }
  }
  return image;
}

Image SdlRenderer::readFrame() {
  Image image;
  int width = 0;
  int height = 0;
  // The target is reset before the size is asked for, because SDL would otherwise report and read
  // the render target.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), width * 4);
  return image;
}

// Runs the commands in order with `context` pointing at the innermost open target, or at `base`
// when none is open. On return the target depth is what it was on entry.
void SdlRenderer::drawList(const DrawList& list, Context& base) {
  // targets_ is shared by all lists, so a list counts its own targets from the depth it found.
  std::size_t baseDepth = targetDepth_;
  Context* context = &base;
  applyClip(*context);
  for (const DrawCommand& command : list.commands()) {
    // An empty clip skips drawing, but clip and target commands still run; skipping those would
    // leave the stacks out of step with their matching ends.
    bool clippedAway =
        context->clips.back().size.width <= 0 || context->clips.back().size.height <= 0;
    switch (command.kind) {
      case DrawKind::Quad:
        if (clippedAway) break;
        if (command.blend == BlendMode::MaskOut || command.blend == BlendMode::MaskIn) {
          drawMask(command, *context);
        } else {
          drawQuad(command, *context);
        }
        break;
      case DrawKind::RadialQuad:
        if (!clippedAway) drawRadial(command, *context);
        break;
      case DrawKind::SolidRect:
        if (!clippedAway) drawSolid(command, *context);
        break;
      case DrawKind::Text:
        if (!clippedAway) drawText(command, *context);
        break;
      case DrawKind::PushClip: {
        // The clip arrives in world units. Both corners are converted and sorted again, because
        // the turn of the y axis makes the lower corner the one with the larger pixel y.
        Vec2 corner0 = toPixels(command.clipRect.origin, *context);
        Vec2 corner1 = toPixels(Vec2(command.clipRect.maxX(), command.clipRect.maxY()), *context);
        Rect pixels(std::min(corner0.x, corner1.x), std::min(corner0.y, corner1.y),
                    std::fabs(corner1.x - corner0.x), std::fabs(corner1.y - corner0.y));
        // Intersecting with the clip in force means a nested clip can narrow the visible area but
        // not widen it.
        context->clips.push_back(pixels.intersection(context->clips.back()));
        applyClip(*context);
        break;
      }
      case DrawKind::PopClip:
        // The first clip bounds the whole drawing area and stays, so a PopClip without a matching
        // push changes nothing.
        if (context->clips.size() > 1) context->clips.pop_back();
        applyClip(*context);
        break;
      case DrawKind::BeginTarget: {
        // Sizes are rounded to whole pixels and raised to 1, since SDL makes no texture of size
        // zero.
        int width = std::max(1, static_cast<int>(std::lround(command.size.width)));
        int height = std::max(1, static_cast<int>(std::lround(command.size.height)));
        SDL_Texture* target = targetTexture(command.texture, width, height);
        if (!target) break;
        if (targetDepth_ >= targets_.size()) targets_.emplace_back();
        // Contexts stay in targets_ after use so their clip memory can be reused, so each field is
        // reset for the new target.
        Context& inner = targets_[targetDepth_++];
        inner.target = target;
        inner.scale = 1;
        inner.origin = Vec2();
        inner.height = static_cast<float>(height);
        inner.clips.clear();
        inner.clips.push_back(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
        SDL_SetRenderTarget(renderer_, target);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        context = &inner;
        applyClip(*context);
        break;
      }
      case DrawKind::EndTarget:
        // An EndTarget with no target begun by this list is ignored, so it cannot close one that
        // belongs to an outer list.
        if (targetDepth_ <= baseDepth) break;
        --targetDepth_;
        // The outer context is found again by its depth. A saved pointer would not do, as targets_
        // may have moved its elements when it grew.
        context = targetDepth_ > baseDepth ? &targets_[targetDepth_ - 1] : &base;
        // The target is switched first and the clip set afterwards, since the clip has to apply to
        // the target now being drawn to.
        SDL_SetRenderTarget(renderer_, context->target);
        applyClip(*context);
        break;
    }
  }
  if (targetDepth_ != baseDepth) {
    logOnce("renderer: a render target was begun and never ended");
    targetDepth_ = baseDepth;
    SDL_SetRenderTarget(renderer_, base.target);
  }
}

void SdlRenderer::setModes(SDL_Texture* texture, Color4B color, int blend) {
  // Runs of quads with the same texture and colour skip three SDL calls. This holds only while
  // texture modes are set through here and forgetModes is called around making or freeing
  // textures.
  if (texture == applied_.texture && color == applied_.color && blend == applied_.blend) return;
  SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(blend));
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  applied_ = AppliedModes{texture, color, blend};
}

// Gathers what drawTextured, drawRadial and drawMask need from the command and its picture. False
// means there is not even a placeholder to draw, and `quad` must then not be used.
bool SdlRenderer::quadFor(const DrawCommand& command, TexturedQuad& quad) {
  Picture& entry = picture(command.texture, command.gray);
  // When the grey copy could not be made the coloured texture is drawn, which beats drawing
  // nothing.
  quad.texture = command.gray && entry.grey ? entry.grey : entry.texture;
  if (!quad.texture) return false;
  quad.textureWidth = entry.width;
  quad.textureHeight = entry.height;
  quad.source = command.sourceRect;
  quad.rotated = command.rotated;
  // A source rectangle meant for the real picture makes no sense on the placeholder, and an empty
  // one stands for the whole picture. In both cases the full texture is used, upright.
  if (entry.placeholder || quad.source.size.width <= 0 || quad.source.size.height <= 0) {
    quad.source = Rect(0, 0, static_cast<float>(entry.width), static_cast<float>(entry.height));
    quad.rotated = false;
  }
  quad.flipX = command.flipX;
  quad.flipY = command.flipY;
  quad.transform = command.transform;
  quad.size = command.size;
  quad.color = command.color;
  quad.blend = command.blend;
  return true;
}

// `fraction` is a place in the node, (0, 0) at its bottom left and (1, 1) at its top right. It
// fixes the position on screen, while the flips change only which part of the texture is found
// there.
SDL_Vertex SdlRenderer::quadVertex(const TexturedQuad& quad, Vec2 fraction, SDL_Color color,
                                   const Context& context) const {
  Vec2 world =
      quad.transform.apply(Vec2(fraction.x * quad.size.width, fraction.y * quad.size.height));
  Vec2 pixel = toPixels(world, context);
  // Fractions of the frame as it is seen: across from the left, down from the top.
  float across = quad.flipX ? 1 - fraction.x : fraction.x;
  // Node fractions grow upward and texture rows downward, so the unflipped case is the one that
  // subtracts.
  float down = quad.flipY ? fraction.y : 1 - fraction.y;
  float u = 0;
  float v = 0;
  if (!quad.rotated) {
    u = quad.source.minX() + across * quad.source.size.width;
    v = quad.source.minY() + down * quad.source.size.height;
  } else {
    // Stored turned 90 degrees clockwise: the frame's top-left is the stored top-right. The
    // source keeps the upright size, so the stored region is `height` across, `width` down.
    u = quad.source.minX() + (1 - down) * quad.source.size.height;
    // For a 40x20 frame stored at (100, 50), the region is 20 across and 40 down. The seen top
    // left reads (120, 50) and the seen top right reads (120, 90).
    v = quad.source.minY() + across * quad.source.size.width;
  }
  // SDL wants texture coordinates from 0 to 1, so the texel positions are divided by the size of
  // the whole texture.
  return SDL_Vertex{SDL_FPoint{pixel.x, pixel.y}, color,
                    SDL_FPoint{u / static_cast<float>(quad.textureWidth),
                               v / static_cast<float>(quad.textureHeight)}};
}

void SdlRenderer::drawQuad(const DrawCommand& command, const Context& context) {
  TexturedQuad quad;
  if (quadFor(command, quad)) drawTextured(quad, context);
}

// Picks one of three ways to draw: a pixel-snapped copy for upright quads, SDL's rotated copy for
// turned ones, and two triangles for skewed quads or frames stored turned. `copyPixels` replaces
// the destination instead of blending, as drawMask needs.
void SdlRenderer::drawTextured(const TexturedQuad& quad, const Context& context, bool copyPixels) {
  SDL_BlendMode blend = copyPixels ? SDL_BLENDMODE_NONE : sdlBlend(quad.blend);
  const AffineTransform& t = quad.transform;
  if (!quad.rotated && isAxisAligned(t)) {
    // The common case: SDL's own copy on whole pixels, an unscaled copy when sizes agree.
    Vec2 p0 = toPixels(t.apply(Vec2(0, 0)), context);
    Vec2 p1 = toPixels(t.apply(Vec2(quad.size.width, quad.size.height)), context);
    SDL_Rect destination = snapped(p0, p1);
    // A quad whose edges fall on the same pixel edge covers no pixel and is left out.
    if (destination.w == 0 || destination.h == 0) return;
    setModes(quad.texture, quad.color, blend);
    SDL_Rect source = roundRect(quad.source);
    // Pixels grow downward, node y upward: an unflipped quad has p1 above p0.
    bool flipHorizontal = quad.flipX != (p1.x < p0.x);
    // A flip asked for by the command and one caused by a negative scale cancel out, hence the
    // inequality tests.
    bool flipVertical = quad.flipY != (p1.y > p0.y);
    int flip = (flipHorizontal ? SDL_FLIP_HORIZONTAL : 0) | (flipVertical ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0) {
      SDL_RenderCopy(renderer_, quad.texture, &source, &destination);
    } else {
      SDL_RenderCopyEx(renderer_, quad.texture, &source, &destination, 0, nullptr,
                       static_cast<SDL_RendererFlip>(flip));
    }
    return;
  }
  // These are the lengths of the node's x and y axes after the transform, which is to say its
  // scale along each.
  float lengthX = std::hypot(t.a, t.b);
  float lengthY = std::hypot(t.c, t.d);
  // The dot product of the axes is compared with the product of their lengths, so the tolerance is
  // on the angle and does not depend on scale. It allows about 0.006 degrees off a right angle.
  bool orthogonal = std::fabs(t.a * t.c + t.b * t.d) <= 1e-4f * lengthX * lengthY;
  if (!quad.rotated && orthogonal && lengthX > 0 && lengthY > 0) {
    // Turned and scaled without skew: SDL's rotated copy. (SDL's software renderer takes a
    // two-triangle quad whose corners fall on a grid-aligned rectangle for a plain copy and
    // loses the turn, so quarter turns cannot go through the geometry path.)
    setModes(quad.texture, quad.color, blend);
    // A negative determinant means the transform mirrors. The angle below is taken from the x
    // axis, so the mirroring is left over on the y axis and is drawn as a vertical flip.
    bool mirrored = t.a * t.d - t.b * t.c < 0;
    // Given no pivot, SDL turns the picture about the centre of its destination. It is enough to
    // place that centre and give the unturned size around it.
    Vec2 centre = toPixels(t.apply(Vec2(quad.size.width / 2, quad.size.height / 2)), context);
    float width = lengthX * quad.size.width * context.scale;
    float height = lengthY * quad.size.height * context.scale;
    SDL_FRect destination{centre.x - width / 2, centre.y - height / 2, width, height};
    // World angles turn counter-clockwise (y up); SDL turns clockwise on screen.
    double degrees = -std::atan2(t.b, t.a) * 180.0 / M_PI;
    int flip =
        (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY != mirrored ? SDL_FLIP_VERTICAL : 0);
    SDL_Rect source = roundRect(quad.source);
    SDL_RenderCopyExF(renderer_, quad.texture, &source, &destination, degrees, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return;
  }
  setModes(quad.texture, kUnmodulated, blend);  // the vertices carry the colour
  SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
  // The corners run round the border, so the triangles 0-1-2 and 0-2-3 share the diagonal and fill
  // the quad without overlap.
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = quadVertex(quad, corners[i], color, context);
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, quad.texture, vertices, 4, indices, 6);
}

// Draws the share of the picture swept clockwise from 12 o'clock. Nothing is drawn at 0 percent or
// less, and from 100 percent the plain quad path takes over.
void SdlRenderer::drawRadial(const DrawCommand& command, const Context& context) {
  if (command.percent <= 0) return;
  TexturedQuad quad;
  if (!quadFor(command, quad)) return;
  if (command.percent >= 100) {
    drawTextured(quad, context);
    return;
  }
  // A fan around the centre: 12 o'clock, every corner passed, then the end of the sweep.
  float sweep = command.percent * 3.6f;
  Vec2 points[7];
  int count = 0;
  points[count++] = radialBorderPoint(0);
  // At 50 percent the sweep is 180 degrees, so the points are 0, 45, 135 and 180 and make three
  // triangles. The strict comparison keeps a sweep that ends on a corner from adding that point
  // twice.
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    if (corner < sweep) points[count++] = radialBorderPoint(corner);
  }
  points[count++] = radialBorderPoint(sweep);

  setModes(quad.texture, kUnmodulated, sdlBlend(quad.blend));
  SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
  SDL_Vertex vertices[8];
  // Vertex 0 is the centre that every triangle shares. Flips alter the texture positions alone, so
  // a flipped picture still fills clockwise.
  vertices[0] = quadVertex(quad, Vec2(0.5f, 0.5f), color, context);
  for (int i = 0; i < count; ++i) vertices[i + 1] = quadVertex(quad, points[i], color, context);
  // At most six border points make five triangles, or 15 indices, so the arrays are large enough.
  int indices[18];
  int indexCount = 0;
  for (int i = 1; i < count; ++i) {
    indices[indexCount++] = 0;
    indices[indexCount++] = i;
    indices[indexCount++] = i + 1;
  }
  SDL_RenderGeometry(renderer_, quad.texture, vertices, count + 1, indices, indexCount);
}

void SdlRenderer::drawSolid(const DrawCommand& command, const Context& context) {
  const AffineTransform& t = command.transform;
  const Color4B& c = command.color;
  if (isAxisAligned(t)) {
    Vec2 p0 = toPixels(t.apply(Vec2(0, 0)), context);
    Vec2 p1 = toPixels(t.apply(Vec2(command.size.width, command.size.height)), context);
    // Uses the same snapping as textured quads, so a solid rectangle and a picture that touch in
    // design units meet without a seam.
    SDL_Rect rect = snapped(p0, p1);
    if (rect.w == 0 || rect.h == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(command.blend));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &rect);
    return;
  }
  SDL_Color color{c.r, c.g, c.b, c.a};
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 pixel = toPixels(
        t.apply(Vec2(corners[i].x * command.size.width, corners[i].y * command.size.height)),
        context);
    vertices[i] = SDL_Vertex{SDL_FPoint{pixel.x, pixel.y}, color, SDL_FPoint{0, 0}};
  }
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  // Without a texture SDL blends geometry by the renderer's draw blend mode, so it is set here;
  // the colour comes from the vertices.
  SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(command.blend));
  SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
}

void SdlRenderer::drawText(const DrawCommand& command, const Context& context) {
  // The font size is a divisor on the way to rasterScale, so zero has to be turned away here.
  if (!command.text || command.text->empty() || command.fontSize <= 0) return;
  // Texts are rasterised at the output's scale so they stay sharp in any window; a node's own
  // scale stretches the picture instead, so a label that grows or shrinks is rendered once.
  int pixelSize = std::max(1, static_cast<int>(std::lround(command.fontSize * context.scale)));
  // Taken from the rounded size, not from the context's scale: size 15 at scale 1.1 becomes 17
  // pixels, a factor of about 1.133. Dividing by it later brings the picture back to exact design
  // units.
  float rasterScale = static_cast<float>(pixelSize) / command.fontSize;
  TextStyle style;
  style.font = command.font;
  style.pixelSize = pixelSize;
  // A box of width 0 sets no wrap width. A box 100 wide with font size 20 at scale 1.5 gives 150 +
  // 2 + 30 / 4 = 159 pixels.
  if (command.size.width > 0) {
    // A little slack: the box was measured at the design size, where glyph widths round a
    // little differently, and a text that fits must not break at its last word.
    style.wrapWidth =
        static_cast<int>(std::ceil(command.size.width * rasterScale)) + 2 + pixelSize / 4;
  }
  style.align = static_cast<int>(command.align);
  // Alpha is fixed at 255 in the style and applied when the quad is drawn, so a text that fades
  // keeps one style, and with it one picture, at every step.
  style.color = (uint32_t(command.color.r) << 24) | (uint32_t(command.color.g) << 16) |
                (uint32_t(command.color.b) << 8) | 0xffu;
  if (command.strokeSize > 0 && command.strokeColor.a > 0) {
    // A thin outline is raised to 1 pixel so that rounding at small scales does not make it
    // vanish.
    style.strokeSize = std::max(1, static_cast<int>(std::lround(command.strokeSize * rasterScale)));
    style.strokeColor = (uint32_t(command.strokeColor.r) << 24) |
                        (uint32_t(command.strokeColor.g) << 16) |
                        (uint32_t(command.strokeColor.b) << 8) | 0xffu;
  }
  TextPicture text = text_->picture(*command.text, style, frames_);
  forgetModes();  // the text cache may have made and freed textures
  if (!text.texture) return;

  Size box = command.size;
  Size drawn(static_cast<float>(text.width) / rasterScale,
             static_cast<float>(text.height) / rasterScale);
  // A missing box dimension takes the drawn size, which makes the alignment offset along it zero.
  if (box.width <= 0) box.width = drawn.width;
  if (box.height <= 0) box.height = drawn.height;
  float x = 0;
  if (command.align == TextAlign::Center) x = (box.width - drawn.width) / 2;
  if (command.align == TextAlign::Right) x = box.width - drawn.width;
  float y = 0;
  // Node y grows upward, so text at the top is moved up by the spare height while text at the
  // bottom stays at 0. A box 50 high with text 20 high gives 30 for the top and 15 for the centre.
  if (command.verticalAlign == TextVerticalAlign::Top) y = box.height - drawn.height;
  if (command.verticalAlign == TextVerticalAlign::Center) y = (box.height - drawn.height) / 2;

  TexturedQuad quad;
  quad.texture = text.texture;
  quad.textureWidth = text.width;
  quad.textureHeight = text.height;
  quad.source = Rect(0, 0, static_cast<float>(text.width), static_cast<float>(text.height));
  AffineTransform offset;
  offset.tx = x;
  offset.ty = y;
  // The offset is in the node's own units and applies before the node's transform, so aligned text
  // turns and scales together with its node.
  quad.transform = command.transform * offset;
  quad.size = drawn;
  // The picture already holds the text and outline colours, so it is drawn with white and only the
  // alpha of the command counts.
  quad.color = Color4B{255, 255, 255, command.color.a};
  quad.blend = command.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Normal;
  drawTextured(quad, context);
}

void SdlRenderer::drawMask(const DrawCommand& command, const Context& context) {
  // The mask blends change only the destination's alpha by the source's; SDL's software renderer
  // has no such blend mode, so the source's alpha is drawn alone into a scratch target and the
  // destination is combined with it pixel by pixel. Masks are rare (a tutorial's spotlight).
  TexturedQuad quad;
  if (!quadFor(command, quad)) return;
  // The combined pixels are written back by hand, which needs a target texture or the off-screen
  // surface to write to.
  if (!context.target && !surface_) {
    logOnce("renderer: a mask blend straight into a window is not supported");
    return;
  }
  int width = 0;
  int height = 0;
  if (context.target) {
    SDL_QueryTexture(context.target, nullptr, nullptr, &width, &height);
  } else {
    SDL_GetRendererOutputSize(renderer_, &width, &height);
  }
  // The scratch target has the size of the destination, so pixel positions agree between the two.
  // It is kept for the next mask and remade when the size differs.
  if (!scratch_ || scratchWidth_ != width || scratchHeight_ != height) {
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 width, height);
    scratchWidth_ = width;
    scratchHeight_ = height;
    if (!scratch_) return;
  }
  std::size_t count = static_cast<std::size_t>(width) * height;
  maskPixels_.resize(count);
  targetPixels_.resize(count);

  SDL_SetRenderTarget(renderer_, scratch_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Only the alpha of the scratch pixels is read later, so the colour does not matter; the
  // command's alpha still weakens the mask.
  quad.color = Color4B{255, 255, 255, quad.color.a};
  // Pixels are copied without blending over a cleared target, so each one holds the mask's own
  // alpha and those outside the quad hold 0.
  drawTextured(quad, context, true);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, maskPixels_.data(), width * 4);

  SDL_SetRenderTarget(renderer_, context.target);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, targetPixels_.data(),
                       width * 4);
  // Only pixels inside the current clip change.
  SDL_Rect clip = roundRect(context.clips.back());
  // The clip may reach past the target, and these bounds keep the index below within both pixel
  // buffers.
  int x0 = std::max(0, clip.x);
  int y0 = std::max(0, clip.y);
  int x1 = std::min(width, clip.x + clip.w);
  int y1 = std::min(height, clip.y + clip.h);
  bool keepInside = command.blend == BlendMode::MaskIn;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      std::size_t at = static_cast<std::size_t>(y) * width + x;
      uint32_t maskAlpha = maskPixels_[at] >> 24;
      // MaskIn keeps what lies under the mask and erases the rest of the clip, where the mask's
      // alpha is 0. MaskOut does the opposite and leaves uncovered pixels as they were.
      uint32_t factor = keepInside ? maskAlpha : 255 - maskAlpha;
      // Targets hold coverage-multiplied colours, so all four channels shrink together.
      uint32_t pixel = targetPixels_[at];
      uint32_t scaled = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Adding 127 rounds to nearest: a channel of 200 under MaskOut with mask alpha 64 has
        // factor 191 and becomes (38200 + 127) / 255 = 150.
        scaled |= ((((pixel >> shift) & 0xffu) * factor + 127) / 255) << shift;
      }
      targetPixels_[at] = scaled;
    }
  }
  if (context.target) {
    SDL_UpdateTexture(context.target, nullptr, targetPixels_.data(), width * 4);
  } else {
    // SDL may still hold draw calls in a queue. They must reach the surface before its pixels are
    // overwritten, or they would land on top of the masked result.
    SDL_RenderFlush(renderer_);
    SDL_LockSurface(surface_);
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4
    // bytes.
    for (int y = 0; y < height; ++y) {
      std::memcpy(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch,
                  targetPixels_.data() + static_cast<std::size_t>(y) * width,
                  static_cast<std::size_t>(width) * 4);
    }
    SDL_UnlockSurface(surface_);
  }
  // The clip was switched off for reading and writing whole targets. It is put back here because
  // drawList goes on with its next command without setting it again.
  applyClip(context);
}

}  // namespace engine

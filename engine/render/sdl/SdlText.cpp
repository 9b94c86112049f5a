// SdlText: system-font texts of the SDL2 renderer, rasterised by SDL2_ttf and kept as textures.
#include "engine/render/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// The last resort: fontFileFor returns it without checking that it exists, so when it is absent
// the failure shows up in openFont.
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Past this many cached texts, the ones unused for kKeepFrames frames are dropped.
constexpr std::size_t kCacheSoftLimit = 300;
constexpr unsigned long kKeepFrames = 60;

// Directories and other non-regular files count as missing; stat follows symbolic links, so a link
// to a font file passes.
bool fileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool endsWith(const std::string& text, const char* suffix) {
  std::size_t length = std::char_traits<char>::length(suffix);
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// Every byte of a multi-byte UTF-8 character is 0x80 or above, so testing single bytes is enough
// without decoding. Empty text counts as ASCII.
bool isAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Reads red from the top byte and drops the lowest one: 0xFF800040 gives 255, 128, 0 with alpha
// 255, so glyphs are rasterised opaque.
SDL_Color toColor(uint32_t rgba) {
  return SDL_Color{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                   static_cast<Uint8>(rgba >> 8), 255};
}

// Takes ownership of `surface`: it is either returned as it is or freed after conversion, so
// callers keep only the result. Null passes through, and a failed conversion also gives null.
SDL_Surface* toArgb(SDL_Surface* surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer) : renderer_(renderer) {
  // TTF_Init counts its callers; the destructor's TTF_Quit balances this one.
  if (TTF_Init() != 0) engine::log("text: cannot start SDL2_ttf: %s", TTF_GetError());
}

// Textures must go while renderer_ is still alive, and fonts must be closed before TTF_Quit. Both
// maps can hold null entries from failed attempts.
SdlText::~SdlText() {
  for (auto& [key, cached] : pictures_) {
    if (cached.picture.texture) SDL_DestroyTexture(cached.picture.texture);
  }
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  TTF_Quit();
}

// A registered name with a font suffix wins if its file is found, as given or through FileUtils.
// Otherwise the text decides: a single non-ASCII character sends the whole string to kCjkFont.
std::string SdlText::fontFileFor(std::string_view text, int font) const {
  const NameRegistry& names = FontNames::getInstance();
  if (font >= 0 && font < names.count()) {
    const std::string& name = names.nameOf(font);
    if (endsWith(name, ".ttf") || endsWith(name, ".ttc") || endsWith(name, ".otf")) {
      std::string path =
          fileExists(name) ? name : FileUtils::getInstance().fullPathForFilename(name);
      if (fileExists(path)) return path;
      logOnce("text: font file " + name + " not found, using the system font");
    }
  }
  if (isAscii(text) && fileExists(kLatinFont)) return kLatinFont;
  return kCjkFont;
}

// The outline is part of the key because TTF_SetFontOutline changes the font object itself;
// sharing one would outline the fill too. The cache owns the fonts.
TTF_Font* SdlText::openFont(const std::string& file, int pixelSize, int outline) {
  auto key = std::make_tuple(file, pixelSize, outline);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  TTF_Font* opened = TTF_OpenFontIndex(file.c_str(), pixelSize, 0);
  if (!opened) {
    logOnce("text: cannot open font " + file + ": " + TTF_GetError());
  } else if (outline > 0) {
    TTF_SetFontOutline(opened, outline);
  }
  // A failed open is stored as null too, so later calls don't try the file again.
  fonts_.emplace(std::move(key), opened);
  return opened;
}

// The caller owns the returned surface; null means no font, empty text or a failed fill. If only
// the stroke fails, the plain fill is returned.
SDL_Surface* SdlText::render(std::string_view text, const TextStyle& style) {
  std::string file = fontFileFor(text, style.font);
  TTF_Font* font = openFont(file, style.pixelSize, 0);
  if (!font || text.empty()) return nullptr;
  std::string terminated(text);
  // Alignment is state of the cached font, which styles of the same file and size share, so it is
  // set before each rendering.
  TTF_SetFontWrappedAlign(font, style.align);
  SDL_Surface* fill = toArgb(TTF_RenderUTF8_Blended_Wrapped(
      font, terminated.c_str(), toColor(style.color), static_cast<Uint32>(style.wrapWidth)));
  if (!fill || style.strokeSize <= 0) return fill;

  TTF_Font* outlined = openFont(file, style.pixelSize, style.strokeSize);
  if (!outlined) return fill;
  TTF_SetFontWrappedAlign(outlined, style.align);
  // Widened by the stroke on both sides to match the larger outline: 200 with a stroke of 3 gives
  // 206. Zero stays zero, which breaks at newlines only.
  int wrap = style.wrapWidth > 0 ? style.wrapWidth + 2 * style.strokeSize : 0;
  SDL_Surface* stroke = toArgb(TTF_RenderUTF8_Blended_Wrapped(
      outlined, terminated.c_str(), toColor(style.strokeColor), static_cast<Uint32>(wrap)));
  if (!stroke) return fill;
  // The outline glyphs are larger by the stroke on every side: the fill goes on top, inset.
  SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
  SDL_Rect inset{style.strokeSize, style.strokeSize, fill->w, fill->h};
  SDL_BlitSurface(fill, nullptr, stroke, &inset);
  SDL_FreeSurface(fill);
  return stroke;
}

// The cache keeps ownership of the texture, and trim may destroy it. Passing `frame` on each use
// is what keeps an entry from ageing.
TextPicture SdlText::picture(std::string_view text, const TextStyle& style, unsigned long frame) {
  KeyView view{text, &style};
  auto found = pictures_.find(view);
  if (found != pictures_.end()) {
    found->second.lastUsed = frame;
    return found->second.picture;
  }
  TextPicture made;
  if (SDL_Surface* surface = render(text, style)) {
    made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    made.width = surface->w;
    made.height = surface->h;
    if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(surface);
  }
  // Failures are cached as well, with a null texture, so a text that can't be rendered isn't tried
  // every frame.
  pictures_.emplace(Key{std::string(text), style}, Cached{made, frame});
  return made;
}

// Without a font the size is estimated from bytes, not characters: 5 bytes at 20 pixels give 60 x
// 20. Strokes are not included.
Size SdlText::measure(std::string_view text, int font, int pixelSize, int wrapWidth) {
  TTF_Font* opened = openFont(fontFileFor(text, font), pixelSize, 0);
  if (!opened)
    return {static_cast<float>(pixelSize) * 0.6f * static_cast<float>(text.size()),
            static_cast<float>(pixelSize)};
  if (text.empty()) return {0, static_cast<float>(TTF_FontHeight(opened))};
  std::string terminated(text);
  // A single unwrapped line can be measured without rasterising; other texts are rendered, so that
  // SDL2_ttf's own line breaking sets the size.
  if (wrapWidth <= 0 && terminated.find('\n') == std::string::npos) {
    int width = 0;
    int height = 0;
    TTF_SizeUTF8(opened, terminated.c_str(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
      opened, terminated.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
  if (!surface) return {0, static_cast<float>(TTF_FontHeight(opened))};
  Size size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_FreeSurface(surface);
  return size;
}

void SdlText::trim(unsigned long frame) {
  if (pictures_.size() <= kCacheSoftLimit) return;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    // Adding avoids the unsigned wrap that `frame - kKeepFrames` would give in the first frames.
    // At frame 100, an entry last used at 39 goes and one used at 40 stays, so the cache can
    // remain above the limit.
    if (it->second.lastUsed + kKeepFrames < frame) {
      if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine

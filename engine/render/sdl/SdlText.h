// SdlText: the system fonts of the SDL2 renderer. Opens TrueType fonts through SDL2_ttf, picks the
// CJK font for any text outside ASCII (DejaVu has no Chinese glyphs and SDL2_ttf has no fallback),
// measures texts and keeps their rendered textures, so a label that does not change is rasterised
// once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Types.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// What makes two rendered texts the same picture.
struct TextStyle {
  int font = -1;       // FontNames::getInstance() id
  int pixelSize = 0;   // font size in output pixels
  int wrapWidth = 0;   // pixels; 0 breaks at '\n' only
  int align = 0;       // TextAlign as int
  uint32_t color = 0;  // 0xRRGGBBAA (alpha is applied when drawing)
  uint32_t strokeColor = 0;
  int strokeSize = 0;  // pixels
  auto tie() const {
    return std::tie(font, pixelSize, wrapWidth, align, color, strokeColor, strokeSize);
  }
};

struct TextPicture {
  SDL_Texture* texture = nullptr;  // null for an empty text
  int width = 0;
  int height = 0;
};

class SdlText {
 public:
  explicit SdlText(SDL_Renderer* renderer);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // The rendered text, from the cache when it was drawn before.
  TextPicture picture(std::string_view text, const TextStyle& style, unsigned long frame);
  // Size in pixels of `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: at '\n' only).
  Size measure(std::string_view text, int font, int pixelSize, int wrapWidth);
  // Drops the texts not drawn in the last frames once the cache has grown large.
  void trim(unsigned long frame);
  std::size_t cachedTexts() const { return pictures_.size(); }

  // The font file used for `text` with font name id `font`.
  std::string fontFileFor(std::string_view text, int font) const;

 private:
  TTF_Font* openFont(const std::string& file, int pixelSize, int outline);
  SDL_Surface* render(std::string_view text, const TextStyle& style);

  struct Key {
    std::string text;
    TextStyle style;
  };
  struct KeyView {
    std::string_view text;
    const TextStyle* style;
  };
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      KeyView left = view(a);
      KeyView right = view(b);
      if (left.text != right.text) return left.text < right.text;
      return left.style->tie() < right.style->tie();
    }
    static KeyView view(const Key& k) { return {k.text, &k.style}; }
    static KeyView view(const KeyView& k) { return k; }
  };
  struct Cached {
    TextPicture picture;
    unsigned long lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
  std::map<Key, Cached, KeyLess> pictures_;
};

}  // namespace engine

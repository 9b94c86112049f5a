// Fuzz target: the bitmap-font reader takes any text without a crash; a font it accepts has
// every glyph under its own id with a size that is not negative, and its page list stays small.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/io/BitmapFontData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::BitmapFontData font = engine::BitmapFont::parse(text, "fuzz.fnt");
  if (font.pages.size() > 256) std::abort();
  for (const auto& [id, glyph] : font.glyphs) {
    if (glyph.id != id || glyph.width < 0 || glyph.height < 0 || glyph.page < 0) std::abort();
    if (font.findGlyph(id) != &glyph) std::abort();
  }
  for (std::size_t page = 0; page < font.pages.size() + 2; ++page) font.pagePath(page);
  return 0;
}

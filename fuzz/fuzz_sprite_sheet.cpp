// Fuzz target: a sprite sheet read from any bytes (through the property-list reader, as the
// frame cache reads one) never crashes, and every frame it keeps has a name listed once and
// finite numbers with a size that is not negative (the renderer turns them into pixels); the
// "{x,y}" and "{{x,y},{w,h}}" readers take the raw bytes too.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "engine/io/PropertyList.h"
#include "engine/io/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::SpriteSheet::parsePoint(text);
  engine::SpriteSheet::parseSize(text);
  engine::SpriteSheet::parseRect(text);
  std::string fault;
  engine::Dictionary* dictionary = engine::PropertyList::parse(text, fault);
  if (auto sheet = engine::SpriteSheet::fromDictionary(*dictionary, "fuzz.plist")) {
    if (sheet->frames.size() != sheet->frameNames.size()) std::abort();
    std::set<std::string> names(sheet->frameNames.begin(), sheet->frameNames.end());
    if (names.size() != sheet->frameNames.size()) std::abort();
    for (const std::string& name : sheet->frameNames) {
      const engine::SpriteSheetFrame* frame = sheet->findFrame(name);
      if (frame == nullptr || frame->rect.size.width < 0 || frame->rect.size.height < 0)
        std::abort();
      for (float number : {frame->rect.origin.x, frame->rect.origin.y, frame->rect.size.width,
                           frame->rect.size.height, frame->offset.x, frame->offset.y,
                           frame->sourceSize.width, frame->sourceSize.height}) {
        if (!std::isfinite(number)) std::abort();
      }
    }
    if (sheet->textureFileName.empty()) std::abort();
  }
  engine::AutoreleasePool::getInstance().drain();
  return 0;
}

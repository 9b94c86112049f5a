// Fuzz target: the PNG and JPEG header reader takes any bytes without a crash or a read past
// them, gives a size only when both sides are positive, gives the same size when more bytes
// follow the ones it needed, and reads a file of those bytes as it reads them in memory.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "engine/io/ImageInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so that ASan sees any read past the end.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto found = engine::ImageInfo::sizeOfData(bytes);
  if (found && (found->width <= 0 || found->height <= 0)) std::abort();
  if (found) {
    const auto longer = engine::ImageInfo::sizeOfData(bytes + std::string(16, '\0'));
    if (longer != found) std::abort();
  }
  if (engine::ImageInfo::sizeOfFile(fuzzing::writeScratch("picture.png", bytes)) != found)
    std::abort();
  return 0;
}

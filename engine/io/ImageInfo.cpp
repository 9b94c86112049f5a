// ImageInfo: header readers for PNG and JPEG. A file is read 64 KiB at first; only a JPEG whose
// frame header lies further in (behind large metadata segments) is read further.
#include "engine/io/ImageInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "engine/io/FileUtils.h"

namespace engine {
namespace {

enum class Outcome { found, absent, needMore };

uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

std::optional<ImageSize> checked(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return std::nullopt;
  return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

Outcome readPng(std::string_view bytes, std::optional<ImageSize>& size) {
  // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
  if (bytes.size() < 24) return Outcome::needMore;
  if (bytes.substr(12, 4) != "IHDR") return Outcome::absent;
  size = checked(bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4));
  return size ? Outcome::found : Outcome::absent;
}

bool isStartOfFrame(uint8_t marker) {
  // C0-CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

Outcome readJpeg(std::string_view bytes, std::optional<ImageSize>& size) {
  std::size_t at = 2;  // after the start-of-image marker
  for (;;) {
    // Bytes between segments are not allowed, but some writers leave a few: look for a marker.
    while (at < bytes.size() && static_cast<uint8_t>(bytes[at]) != 0xFF) ++at;
    while (at < bytes.size() && static_cast<uint8_t>(bytes[at]) == 0xFF) ++at;  // fill bytes
    if (at >= bytes.size()) return Outcome::needMore;
    uint8_t marker = static_cast<uint8_t>(bytes[at++]);
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length field
    if (marker == 0xD9 || marker == 0xDA) return Outcome::absent;  // image data before any frame
    if (at + 2 > bytes.size()) return Outcome::needMore;
    uint32_t length = bigEndian(bytes, at, 2);
    if (length < 2) return Outcome::absent;
    if (isStartOfFrame(marker)) {
      // Length (2), precision (1), height (2), width (2).
      if (at + 7 > bytes.size()) return Outcome::needMore;
      size = checked(bigEndian(bytes, at + 5, 2), bigEndian(bytes, at + 3, 2));
      return size ? Outcome::found : Outcome::absent;
    }
    at += length;
  }
}

Outcome read(std::string_view bytes, std::optional<ImageSize>& size) {
  if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
    return readPng(bytes, size);
  if (bytes.size() >= 3 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
      static_cast<uint8_t>(bytes[1]) == 0xD8 && static_cast<uint8_t>(bytes[2]) == 0xFF)
    return readJpeg(bytes, size);
  return bytes.size() < 8 ? Outcome::needMore : Outcome::absent;
}

// Up to `limit` leading bytes of the file; false when it cannot be opened.
bool readLeading(const std::string& path, std::size_t limit, std::string& bytes) {
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  bytes.clear();
  char buffer[65536];
  while (bytes.size() < limit) {
    std::size_t wanted = std::min(sizeof buffer, limit - bytes.size());
    ssize_t count = ::read(descriptor, buffer, wanted);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(descriptor);
  return true;
}

}  // namespace

std::optional<ImageSize> ImageInfo::sizeOfData(std::string_view bytes) {
  std::optional<ImageSize> size;
  read(bytes, size);
  return size;
}

std::optional<ImageSize> ImageInfo::sizeOfFile(const std::string& name) {
  std::string path = FileUtils::getInstance().fullPathForFilename(name);
  if (path.empty()) return std::nullopt;
  std::string bytes;
  constexpr std::size_t firstRead = 64 * 1024;
  if (!readLeading(path, firstRead, bytes)) return std::nullopt;
  std::optional<ImageSize> size;
  if (read(bytes, size) == Outcome::needMore && bytes.size() == firstRead) {
    std::optional<std::string> whole = FileUtils::readFile(path);
    if (whole) read(*whole, size);
  }
  return size;
}

}  // namespace engine

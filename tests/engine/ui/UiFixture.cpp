// UiFixture: boot, content files and log capture for the engine/ui tests.
#include "tests/engine/ui/UiFixture.h"

#include <array>
#include <cstdint>
#include <fstream>


namespace ui_tests {
namespace {

// Boots the engine on the temporary resource folder and fills that folder for the tests.
// writePicture builds a PNG of only a header and an end chunk, with putChunk adding the length and
// this checksum around each, and hands the bytes to writeText.
uint32_t crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void putChunk(std::string& out, const std::string& type, const std::string& data) {
  // The length counts the data alone, while the checksum also covers the type.
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  std::string body = type + data;
  out += body;
  putBigEndian(out, crc32(body));
}

}  // namespace

void UiFixture::SetUp() {
  testing_support::BootOptions options;
  options.resourceRoot = resources.path();
  harness.boot(options);
}

void UiFixture::writePicture(const std::string& name, int width, int height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  putBigEndian(header, static_cast<uint32_t>(width));
  putBigEndian(header, static_cast<uint32_t>(height));
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x06\x00\x00\x00", 5);
  putChunk(png, "IHDR", header);
  putChunk(png, "IEND", "");
  writeText(name, png);
}

void UiFixture::writeText(const std::string& name, const std::string& text) {
  std::ofstream out(resources.file(name), std::ios::binary);
  out << text;
}

int UiFixture::logLinesWith(const std::string& fragment) const { return log.count(fragment); }

engine::Scene* UiFixture::scene() {
  if (!harness.scene()) harness.run(engine::Scene::create());
  return harness.scene();
}

}  // namespace ui_tests

// Tests of ImageInfo: picture sizes read from PNG and JPEG headers, and everything that is not one.
#include "engine/io/ImageInfo.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/FileUtils.h"
#include "tests/support/TempDir.h"

using engine::ImageInfo;
using engine::ImageSize;

namespace {

// Emits the top byte first by shifting right 8 bits less each round. With 4 bytes, 640 (0x280)
// becomes 00 00 02 80. With 2 bytes the upper half of the value is dropped, so callers must keep
// two-byte values within 65535.
std::string bigEndian(uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}

// Builds only the start of a PNG: 8 signature bytes, the length 13, the chunk name, width, height,
// five more header bytes and a zero where the checksum belongs. The sizes are expected to be read
// all the same, so these tests rely on a reader that does not verify the checksum. Width sits at
// bytes 16 to 19 and height at 20 to 23, so a cut to 20 bytes leaves the width whole and the
// height gone.
std::string png(uint32_t width, uint32_t height, const char* chunk = "IHDR") {
  return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + chunk + bigEndian(width, 4) +
         bigEndian(height, 4) + std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0, 4);
}

// A JPEG segment length counts its own two bytes but not the marker, hence the + 2: the 14-byte
// body of app0 is written with length 16 and takes 18 bytes in all.
std::string segment(uint8_t marker, const std::string& body) {
  return std::string("\xFF") + static_cast<char>(marker) + bigEndian(body.size() + 2, 2) + body;
}

// A JPEG frame header stores height before width, the reverse of PNG and of this function's
// parameters.
std::string frame(uint8_t marker, uint16_t width, uint16_t height) {
  return segment(marker, std::string("\x08", 1) + bigEndian(height, 2) + bigEndian(width, 2) +
                             std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10));
}

const std::string soi("\xFF\xD8", 2);
const std::string sos = segment(0xDA, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));
const std::string app0 = segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));

}  // namespace

TEST(ImageInfo, ReadsSizesFromHeadersAndRejectsEverythingElse) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<ImageSize> size;
  };
  // The cut at 26 falls inside the height: soi and app0 take 20 bytes, then marker, length and
  // precision take 5, so one height byte is left. The broken length is 1, less than the two bytes
  // the length field itself occupies.
  const Case cases[] = {
      {"png", png(640, 960), ImageSize{640, 960}},
      {"png one pixel", png(1, 1), ImageSize{1, 1}},
      {"png cut short", png(640, 960).substr(0, 20), std::nullopt},
      {"png zero width", png(0, 960), std::nullopt},
      {"png huge", png(0x80000000u, 4), std::nullopt},
      {"png without IHDR first", png(640, 960, "CgBI"), std::nullopt},
      {"baseline jpeg", soi + app0 + frame(0xC0, 320, 200) + sos, ImageSize{320, 200}},
      {"progressive jpeg", soi + app0 + frame(0xC2, 17, 3) + sos, ImageSize{17, 3}},
      {"jpeg with tables and fill bytes",
       soi + segment(0xC4, std::string(20, '\x01')) + "\xFF\xFF" +
           segment(0xDB, std::string(65, '\x02')) + frame(0xC1, 48, 64) + sos,
       ImageSize{48, 64}},
      {"jpeg with no frame before its data", soi + app0 + sos + frame(0xC0, 9, 9), std::nullopt},
      {"jpeg cut inside its frame", (soi + app0 + frame(0xC0, 320, 200)).substr(0, 26),
       std::nullopt},
      {"jpeg zero height", soi + frame(0xC0, 320, 0) + sos, std::nullopt},
      {"jpeg with a broken length", soi + std::string("\xFF\xE0\x00\x01", 4), std::nullopt},
      {"gif", "GIF89a\x10\x00\x10\x00", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ImageInfo::sizeOfData(c.bytes), c.size);
  }
}

TEST(ImageInfo, FilesAreFoundThroughTheSearchPathsEvenWithLargeMetadata) {
  testing_support::TempDir root;
  engine::FileUtils::getInstance().setResourceRoot(root.path());
  engine::FileUtils::getInstance().setSearchPaths({""});
  std::ofstream(root.file("logo.png"), std::ios::binary) << png(200, 100);
  // Two big metadata segments put the frame header past the first 64 KiB read.
  std::string metadata = segment(0xE1, std::string(60000, 'm'));
  // Each metadata segment takes 60004 bytes, so the frame starts at 2 + 18 + 2 * 60004 = 120028. A
  // reader has to follow the segment lengths beyond its first block to reach it.
  std::ofstream(root.file("photo.jpg"), std::ios::binary)
      << soi + app0 + metadata + metadata + frame(0xC0, 1024, 768) + sos + std::string(1000, 'd');
  std::ofstream(root.file("text.png"), std::ios::binary) << "not a picture";

  EXPECT_EQ(ImageInfo::sizeOfFile("logo.png"), (ImageSize{200, 100}));
  EXPECT_EQ(ImageInfo::sizeOfFile("photo.jpg"), (ImageSize{1024, 768}));
  EXPECT_EQ(ImageInfo::sizeOfFile("text.png"), std::nullopt);
  EXPECT_EQ(ImageInfo::sizeOfFile("absent.png"), std::nullopt);
  EXPECT_EQ(ImageInfo::sizeOfFile(""), std::nullopt);
}

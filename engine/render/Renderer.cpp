// Renderer: the installed back end, and the null renderer used headless. The null renderer
// measures text with fixed advances and writes pictures as plain (uncompressed) PNG files.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/ImageInfo.h"

namespace engine {
namespace {
// Set once the installed renderer is destroyed at exit; a plain flag outlives every object.
bool rendererGone = false;

// Emptying the slot before raising the flag covers both halves of shutdown. While the renderer is
// being destroyed the pointer already reads null, and afterwards the flag tells textureReleased
// that the slot itself must not be touched.
struct RendererSlot {
  std::unique_ptr<Renderer> renderer;
  ~RendererSlot() {
    renderer.reset();
    rendererGone = true;
  }
};

// The function-local static is built on first use, so code that runs during static initialisation
// can reach the slot safely in any order.
std::unique_ptr<Renderer>& slot() {
  static RendererSlot holder;
  return holder.renderer;
}

// --- text measurement --------------------------------------------------------------------

// Decodes one UTF-8 code point at `i` and advances `i`; malformed bytes count as one character.
char32_t nextCodePoint(const std::string& text, std::size_t& i) {
  // The caller must pass `i` below text.size(). One byte is consumed whatever it holds, so a loop
  // over the text moves forward.
  auto byte = static_cast<unsigned char>(text[i++]);
  if (byte < 0x80) return byte;
  int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // followers. Bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t value = byte & (0x3F >> extra);
  for (int k = 0; k < extra && i < text.size(); ++k) {
    auto next = static_cast<unsigned char>(text[i]);
    // A byte that is no continuation is left unread, so a cut-off sequence does not swallow the
    // character after it.
    if ((next & 0xC0) != 0x80) break;
    value = (value << 6) | (next & 0x3F);
    ++i;
  }
  return value;
}

// --- PNG writing -------------------------------------------------------------------------

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  // The table is built once, on the first call, with the bit-reversed CRC-32 polynomial that PNG
  // uses; each entry is the effect of one byte value.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverting on the way in and out means an earlier result can be passed as `crc` to continue
  // over more data, and 0 starts afresh.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The length field counts the data alone, while the checksum covers type and data but not the
  // length, so the start is marked after the length is written.
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks: valid PNG, no compressor needed.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out{0x78, 0x01};
  std::size_t offset = 0;
  // The loop body runs at least once, so empty input still yields the final block a stream must
  // end with. For 70000 bytes it writes a block of 65535 with flag 0, then one of 4465 with flag
  // 1.
  do {
    std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
    bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    // A stored block gives its length in two bytes, low byte first, then the same two bytes
    // inverted. Two bytes are why a block stops at 65535.
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(~length & 0xFF));
    out.push_back(static_cast<std::uint8_t>((~length >> 8) & 0xFF));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
               raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < raw.size());
  // The Adler-32 checksum is taken over the raw bytes, not over the block headers, and unlike the
  // block lengths it is stored high byte first.
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBigEndian(out, (b << 16) | a);
  return out;
}
}  // namespace

Renderer& Renderer::getInstance() {
  // An empty slot is filled on demand, so callers always get a renderer. The reference is good
  // until the next install, which destroys the old one.
  if (!slot()) slot() = std::make_unique<NullRenderer>();
  return *slot();
}

void Renderer::install(std::unique_ptr<Renderer> renderer) { slot() = std::move(renderer); }

void Renderer::textureReleased(TextureId id) {
  // The flag has to be tested first, because slot() may no longer be used once its holder is
  // destroyed. Asking slot() rather than getInstance() avoids creating a null renderer just to
  // tell it about a release.
  if (rendererGone || id == kNoTexture || !slot()) return;
  slot()->releaseTexture(id);
}

void NullRenderer::drawFrame(const DrawList& list, const ViewMapping& view) {
  ++framesDrawn_;
  // The address is kept, not a copy, so lastFrame() may be read only while the caller's list is
  // alive.
  lastFrame_ = &list;
}

Image NullRenderer::drawToImage(const DrawList& list, int width, int height) {
  Image image;
  image.width = std::max(0, width);
  image.height = std::max(0, height);
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  return image;
}

void NullRenderer::setTargetImage(TextureId id, const Image& image) {}

Size NullRenderer::textureSize(const std::string& fullPath) {
  auto size = ImageInfo::sizeOfFile(fullPath);
  if (!size) return {0, 0};
  return {static_cast<float>(size->width), static_cast<float>(size->height)};
}

Size NullRenderer::measureText(const std::string& text, const std::string& font, float fontSize,
                               float maxWidth) {
  // Widths are 0.6 of the font size for ASCII and the full size for the rest. At size 10 and
  // maxWidth 32, "ab cde" reaches 30 after "d"; "e" would make 36, so "ab" stays with 12 and "cd"
  // moves down with 12. The result is 18 wide and 24 high.
  const float lineHeight = fontSize * 1.2f;
  float widest = 0;
  float line = 0;
  float beforeSpace = 0;  // width of the line up to its last space: what stays on a wrap
  float afterSpace = 0;   // width after the last space: the word that moves down on a wrap
  bool lineHasSpace = false;
  int lines = 1;
  auto newLine = [&](float kept, float carried) {
    widest = std::max(widest, kept);
    line = afterSpace = carried;
    lineHasSpace = false;
    ++lines;
  };
  for (std::size_t i = 0; i < text.size();) {
    char32_t code = nextCodePoint(text, i);
    if (code == '\n') {
      newLine(line, 0);
      continue;
    }
    float advance = fontSize * (code < 0x80 ? 0.6f : 1.0f);
    // The test for a non-empty line lets a character wider than maxWidth stand alone instead of
    // wrapping for ever onto empty lines.
    if (maxWidth > 0 && line + advance > maxWidth && line > 0) {
      if (code == ' ') {
        newLine(line, 0);  // a space at the wrap point is swallowed
        continue;
      }
      // Break at the last space when there is one, else inside the word.
      if (lineHasSpace) {
        newLine(beforeSpace, afterSpace);
      } else {
        newLine(line, 0);
      }
    }
    if (code == ' ') {
      beforeSpace = line;
      afterSpace = 0;
      lineHasSpace = true;
    } else {
      afterSpace += advance;
    }
    line += advance;
  }
  // The last line has not passed through newLine, so it is counted here. Empty text gives width 0
  // and the height of one line.
  widest = std::max(widest, line);
  return {widest, static_cast<float>(lines) * lineHeight};
}

bool NullRenderer::saveImage(const Image& image, const std::string& path) {
  bool jpeg = path.size() >= 4 && (path.ends_with(".jpg") || path.ends_with(".jpeg"));
  if (jpeg) {
    log("NullRenderer: cannot write JPEG %s", path.c_str());
    return false;
  }
  auto expected = static_cast<std::size_t>(image.width) * image.height * 4;
  // The byte count must match exactly, since the row loop below reads width times 4 bytes for each
  // row without checking again.
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
    log("NullRenderer: cannot save a %dx%d picture with %zu bytes", image.width, image.height,
        image.pixels.size());
    return false;
  }
  std::vector<std::uint8_t> raw;
  // Each row gains one filter byte: a 2x2 picture becomes 2 * (1 + 8) = 18 bytes.
  raw.reserve(expected + image.height);
  const auto rowBytes = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // filter: none
    auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * y);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  putBigEndian(header, static_cast<std::uint32_t>(image.width));
  putBigEndian(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", zlibStored(raw));
  putChunk(png, "IEND", {});
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A failed open also makes the write fail, so this one test covers both.
  if (!file) {
    log("NullRenderer: cannot write %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace engine

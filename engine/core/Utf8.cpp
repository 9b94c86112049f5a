// Utf8: decoding and editing helpers shared by the font reader, the labels and the edit box.
#include "engine/core/Utf8.h"

namespace engine::utf8 {
namespace {

// Turns UTF-8 bytes into code points and back, and counts, cuts and shortens text by whole code
// points. Reading goes through decodeAt, which reports how many bytes to step over, so decode,
// length, truncate and popBack agree on where each code point starts. It needs an index inside the
// text and moves on by at least one byte, which is what ends the loops.
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the code point at `index` and returns the number of bytes it takes (at least 1).
std::size_t decodeAt(const std::string& text, std::size_t index, char32_t& codePoint) {
  auto lead = static_cast<unsigned char>(text[index]);
  std::size_t extra = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    codePoint = kReplacement;
    return 1;
  }
  // A sequence cut off by the end of the text costs one byte per replacement: E2 82 alone gives
  // two, one for the lead and one for the stray continuation byte.
  if (index + extra >= text.size()) {
    codePoint = kReplacement;
    return 1;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    auto byte = static_cast<unsigned char>(text[index + k]);
    if (!isContinuation(byte)) {
      codePoint = kReplacement;
      return 1;
    }
    value = (value << 6) | (byte & 0x3F);
  }
  // Smallest value allowed for each count of extra bytes. It rejects overlong forms: C0 80 would
  // decode to 0, which is below 0x80.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    codePoint = kReplacement;
    return 1;
  }
  codePoint = value;
  return extra + 1;
}

}  // namespace

std::vector<char32_t> decode(const std::string& text) {
  std::vector<char32_t> result;
  // Each code point takes at least one byte, so the byte count is enough room and the vector does
  // not regrow.
  result.reserve(text.size());
  for (std::size_t index = 0; index < text.size();) {
    char32_t codePoint = 0;
    index += decodeAt(text, index, codePoint);
    result.push_back(codePoint);
  }
  return result;
}

// Picks the shortest form that fits, six bits to each continuation byte. U+20AC takes three bytes:
// E0 | 2, 80 | 2 and 80 | 2C, which is E2 82 AC.
void append(std::string& out, char32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = kReplacement;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::size_t length(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t index = 0; index < text.size(); ++count) {
    char32_t codePoint = 0;
    index += decodeAt(text, index, codePoint);
  }
  return count;
}

// Cuts on a code point boundary; a text with fewer than `count` code points comes back whole.
std::string truncate(const std::string& text, std::size_t count) {
  std::size_t index = 0;
  for (std::size_t taken = 0; taken < count && index < text.size(); ++taken) {
    char32_t codePoint = 0;
    index += decodeAt(text, index, codePoint);
  }
  return text.substr(0, index);
}

// Walks from the front, since malformed bytes count one by one: stepping back over continuation
// bytes would delete a run of stray ones at once.
bool popBack(std::string& text) {
  if (text.empty()) return false;
  std::size_t index = 0;
  std::size_t lastStart = 0;
  while (index < text.size()) {
    lastStart = index;
    char32_t codePoint = 0;
    index += decodeAt(text, index, codePoint);
  }
  text.erase(lastStart);
  return true;
}

}  // namespace engine::utf8

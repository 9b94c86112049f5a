// MD5: the four rounds of RFC 1321 over 64-byte blocks (see MD5.h).
#include "net/MD5.h"

#include <cstring>

namespace {

// Computes an MD5 digest incrementally over a context that holds the four state words, the bit
// count and a partly filled block. MD5_init must come first, then MD5_update any number of times,
// then MD5_fini, which pads through MD5_update itself and writes the digest. Each full 64-byte
// block goes through transform, which folds it into the state. MD5_sign and MD5_hex run the whole
// sequence for a single piece of data.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr unsigned kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// `bits` must lie between 1 and 31, as a shift by 32 is undefined; the table above holds values
// from 4 to 23.
uint32_t rotateLeft(uint32_t value, unsigned bits) {
  return (value << bits) | (value >> (32 - bits));
}

void transform(uint32_t state[4], const unsigned char block[64]) {
  uint32_t words[16];
  for (int i = 0; i < 16; ++i) {
    // Words are read low byte first whatever the host's byte order: 01 02 03 04 gives 0x04030201.
    // Widening before the shift keeps a high byte out of the sign bit of an int.
    words[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
               uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (unsigned i = 0; i < 64; ++i) {
    uint32_t mixed;
    unsigned word;
    if (i < 16) {
      mixed = (b & c) | (~b & d);
      word = i;
    } else if (i < 32) {
      mixed = (d & b) | (~d & c);
      // Each round visits all 16 words once in its own order; this one starts with words 1, 6 and
      // 11.
      word = (5 * i + 1) % 16;
    } else if (i < 48) {
      mixed = b ^ c ^ d;
      word = (3 * i + 5) % 16;
    } else {
      mixed = c ^ (b | ~d);
      word = (7 * i) % 16;
    }
    // The old d is saved because d is overwritten before a takes its value.
    const uint32_t next = d;
    d = c;
    c = b;
    b = b + rotateLeft(a + mixed + kSine[i] + words[word], kShift[i]);
    a = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void MD5_init(MD5_CTX* context) {
  context->state[0] = 0x67452301;
  context->state[1] = 0xefcdab89;
  context->state[2] = 0x98badcfe;
  context->state[3] = 0x10325476;
  context->bitCount = 0;
  std::memset(context->buffer, 0, sizeof context->buffer);
}

void MD5_update(MD5_CTX* context, const unsigned char* data, unsigned length) {
  // The fill level is derived from the bit count, so it must be read before the count grows: after
  // 70 bytes it is 560 / 8 % 64 = 6.
  unsigned used = static_cast<unsigned>((context->bitCount / 8) % 64);
  context->bitCount += uint64_t(length) * 8;
  unsigned offset = 0;
  if (used) {
    const unsigned room = 64 - used;
    // Data that exactly fills the room goes on to be transformed, so the buffer never keeps a
    // complete block between calls.
    if (length < room) {
      std::memcpy(context->buffer + used, data, length);
      return;
    }
    std::memcpy(context->buffer + used, data, room);
    transform(context->state, context->buffer);
    offset = room;
  }
  for (; offset + 64 <= length; offset += 64) transform(context->state, data + offset);
  if (offset < length) std::memcpy(context->buffer, data + offset, length - offset);
}

void MD5_fini(unsigned char digest[16], MD5_CTX* context) {
  unsigned char lengthBytes[8];
  // The length is saved before padding, because the padding passes through MD5_update and raises
  // the bit count.
  for (int i = 0; i < 8; ++i)
    lengthBytes[i] = static_cast<unsigned char>(context->bitCount >> (8 * i));
  // Padding: one bit, zeros up to 56 bytes into the last block, then the length.
  static const unsigned char padding[64] = {0x80};
  const unsigned used = static_cast<unsigned>((context->bitCount / 8) % 64);
  // Leaves exactly 8 bytes free in the last block. With 3 bytes used it adds 53; with 56 used the
  // length no longer fits, so it adds 64 and spills into another block.
  MD5_update(context, padding, used < 56 ? 56 - used : 120 - used);
  MD5_update(context, lengthBytes, 8);
  for (int i = 0; i < 16; ++i)
    digest[i] = static_cast<unsigned char>(context->state[i / 4] >> (8 * (i % 4)));
  // The cleared state is not the starting state, so the context needs MD5_init before it is used
  // again.
  std::memset(context, 0, sizeof *context);
}

const char* MD5_sign(const unsigned char* data, unsigned length) {
  static char text[33];
  MD5_CTX context;
  MD5_init(&context);
  MD5_update(&context, data, length);
  unsigned char digest[16];
  MD5_fini(digest, &context);
  static constexpr char hex[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) {
    text[i * 2] = hex[digest[i] >> 4];
    text[i * 2 + 1] = hex[digest[i] & 15];
  }
  text[32] = '\0';
  return text;
}

std::string MD5_hex(const std::string& text) {
  return MD5_sign(reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<unsigned>(text.size()));
}

// Tests of MD5: the test suite of RFC 1321, and that feeding a message in pieces of any size
// gives the digest of the whole (block boundaries are where such routines break).
#include "net/MD5.h"

#include <gtest/gtest.h>

#include <string>

// Compares hexadecimal digests in lower case. The first test fixes the values of MD5_hex; the
// second takes MD5_hex as its reference and drives init, update and fini by hand, so its result
// means little if the first fails.
TEST(MD5Test, MatchesTheReferenceSuite) {
  struct Case {
    const char* message;
    const char* digest;
  };
  const Case suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : suite) EXPECT_EQ(MD5_hex(c.message), c.digest) << c.message;
}

TEST(MD5Test, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
  std::string message;
  for (int i = 0; i < 300; ++i) message += static_cast<char>('!' + i % 90);
  // Padding adds at least 9 bytes, so 55 bytes still fit one 64-byte block and 56 need a second;
  // 119 and 120 are the same edge one block later.
  for (unsigned length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 300u}) {
    const std::string whole = MD5_hex(message.substr(0, length));
    for (unsigned piece : {1u, 7u, 63u, 64u}) {
      MD5_CTX context;
      MD5_init(&context);
      for (unsigned at = 0; at < length; at += piece) {
        // The last piece may be shorter: 65 bytes in pieces of 7 end with 2.
        const unsigned size = std::min(piece, length - at);
        MD5_update(&context, reinterpret_cast<const unsigned char*>(message.data()) + at, size);
      }
      unsigned char digest[16];
      MD5_fini(digest, &context);
      char text[33];
      // Size 3 leaves room for two digits and a terminator, which the next round overwrites.
      for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
      EXPECT_EQ(text, whole) << length << " in pieces of " << piece;
    }
  }
}

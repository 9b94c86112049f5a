// MD5: the message digest of RFC 1321, used to sign the match-end request. Written here rather
// than taken from a crypto library because the signature must match the server's bit for bit
// and the routine is tiny.
#pragma once

#include <cstdint>
#include <string>

struct MD5_CTX {
  uint32_t state[4];
  uint64_t bitCount;  // message length so far, in bits
  unsigned char buffer[64];
};

void MD5_init(MD5_CTX* context);
void MD5_update(MD5_CTX* context, const unsigned char* data, unsigned length);
// Writes the 16-byte digest and leaves the context cleared.
void MD5_fini(unsigned char digest[16], MD5_CTX* context);

// The digest of `data` as 32 lower-case hexadecimal characters, in a static buffer that the
// next call overwrites (main thread only).
const char* MD5_sign(const unsigned char* data, unsigned length);
// The same, as a string of its own.
std::string MD5_hex(const std::string& text);

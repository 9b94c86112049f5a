// Crypto: OpenSSL-backed primitives of the stand-in server (see Crypto.h).
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {

namespace {

// Turns OpenSSL results into lower-case hexadecimal text, the form in which the functions here
// return their digests, keys and random tokens. A failing OpenSSL call becomes a
// std::runtime_error, so a caller never receives a partial value. hashPassword and checkPassword
// form a pair: the first joins cost, salt and hash into one text, the second splits it and repeats
// the derivation with the same parts. No state is kept between calls.
std::string toHex(const unsigned char* data, size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string text(length * 2, '0');
  for (size_t i = 0; i < length; ++i) {
    text[2 * i] = digits[data[i] >> 4];
    text[2 * i + 1] = digits[data[i] & 15];
  }
  return text;
}

// OpenSSL reports the real digest size in length, so one buffer of the maximum size serves MD5 (32
// characters out) and SHA-256 (64).
std::string digestHex(const EVP_MD* method, std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, method, nullptr) != 1)
    throw std::runtime_error("digest failed");
  return toHex(digest, length);
}

std::string pbkdf2Hex(std::string_view password, std::string_view salt, int iterations) {
  unsigned char key[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof key,
                        key) != 1)
    throw std::runtime_error("PBKDF2 failed");
  return toHex(key, sizeof key);
}

}  // namespace

std::string randomHex(size_t bytes) {
  std::vector<unsigned char> data(bytes);
  if (RAND_bytes(data.data(), static_cast<int>(bytes)) != 1)
    throw std::runtime_error("random generator failed");
  return toHex(data.data(), bytes);
}

// For bound 10 the limit is 4294967290, a multiple of 10; the six values from there up are drawn
// again, as they would favour the remainders 0 to 5.
unsigned randomBelow(unsigned bound) {
  if (bound <= 1) return 0;
  // Rejection sampling keeps the result uniform.
  const unsigned limit = 0xFFFFFFFFu - 0xFFFFFFFFu % bound;
  unsigned value = 0;
  do {
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
      throw std::runtime_error("random generator failed");
  } while (value >= limit);
  return value % bound;
}

// The salt goes into the derivation as its 32 hexadecimal characters, not as the 16 raw bytes;
// checkPassword relies on the same form.
std::string hashPassword(std::string_view password, int iterations) {
  const std::string salt = randomHex(16);
  return std::to_string(iterations) + "$" + salt + "$" + pbkdf2Hex(password, salt, iterations);
}

bool checkPassword(std::string_view password, std::string_view stored) {
  const size_t first = stored.find('$');
  const size_t second = stored.find('$', first == std::string_view::npos ? 0 : first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return false;
  int iterations = 0;
  for (char c : stored.substr(0, first)) {
    // Testing before the multiplication keeps the result at or below 100,000,009, which fits an
    // int.
    if (c < '0' || c > '9' || iterations > 10'000'000) return false;
    iterations = iterations * 10 + (c - '0');
  }
  if (iterations <= 0) return false;
  const std::string_view salt = stored.substr(first + 1, second - first - 1);
  return equalConstantTime(pbkdf2Hex(password, salt, iterations), stored.substr(second + 1));
}

std::string md5Hex(std::string_view text) { return digestHex(EVP_md5(), text); }
std::string sha256Hex(std::string_view text) { return digestHex(EVP_sha256(), text); }

std::string hmacSha256Hex(std::string_view key, std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length))
    throw std::runtime_error("HMAC failed");
  return toHex(digest, length);
}

bool equalConstantTime(std::string_view left, std::string_view right) {
  // CRYPTO_memcmp takes a single length for both buffers, so unequal sizes must be settled first.
  if (left.size() != right.size()) return false;
  return CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

}  // namespace server

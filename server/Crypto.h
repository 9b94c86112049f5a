// Crypto: the few primitives the server needs, all on OpenSSL: random tokens, salted password
// hashes, the match-end check value, signatures of the simulated store and payment provider.
#pragma once

#include <string>
#include <string_view>

namespace server {

// Random bytes from the OpenSSL generator, as lower-case hexadecimal (2 characters a byte).
std::string randomHex(size_t bytes);
// A uniform random integer in [0, bound).
unsigned randomBelow(unsigned bound);

// PBKDF2-HMAC-SHA256; the stored form is "iterations$salt$hash" (hex), so the cost can grow
// without invalidating older hashes.
std::string hashPassword(std::string_view password, int iterations);
bool checkPassword(std::string_view password, std::string_view stored);

std::string md5Hex(std::string_view text);
std::string sha256Hex(std::string_view text);
std::string hmacSha256Hex(std::string_view key, std::string_view text);
// Comparison whose time does not depend on where the texts differ.
bool equalConstantTime(std::string_view left, std::string_view right);

}  // namespace server

// FormBody: decoding of form bodies (see FormBody.h).
#include "server/FormBody.h"

namespace server {

namespace {

// Decodes form text into named fields and checks integers taken from such text. The body is split
// at '&' and '=' before the escapes are decoded, so an encoded %26 or %3D stays part of its name
// or value. Decoding tolerates malformed input, whereas parseInteger rejects whatever is not a
// plain number in range.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// "a%41+b" becomes "aA b", while "%4" and "%zz" stay as they are.
std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
               hexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      // Skips the two digits; the loop's own increment passes the '%'.
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

FormBody FormBody::parse(std::string_view body) {
  FormBody form;
  size_t start = 0;
  // A start equal to the size is still a valid, empty piece; the next start lies past the end and
  // stops the loop.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view piece = body.substr(start, end - start);
    if (!piece.empty()) {
      // Only the first '=' separates, so "a=b=c" gives "a" the value "b=c".
      const size_t equals = piece.find('=');
      std::string name = percentDecode(piece.substr(0, equals));
      std::string value = equals == std::string_view::npos
                              ? std::string()
                              : percentDecode(piece.substr(equals + 1));
      form.fields_.emplace(std::move(name), std::move(value));
    }
    start = end + 1;
  }
  return form;
}

// The pointer refers into the form and is valid only while the form lives; null means absent,
// unlike an empty value.
const std::string* FormBody::find(const std::string& name) const {
  auto found = fields_.find(name);
  return found == fields_.end() ? nullptr : &found->second;
}

std::optional<long long> parseInteger(std::string_view text, long long low, long long high) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  size_t i = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
    if (text.size() == 1) return std::nullopt;
  }
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // Checked before multiplying, so value stays at or below 1,000,000,000,000,009 and cannot
    // overflow, whatever high allows.
    if (value > 100'000'000'000'000LL) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace server

// FormBody: the request body as the client sends it, "name=value&name=value" with
// percent-encoding (and '+' for a space), decoded here rather than by the HTTP library so that
// every content type and every malformed body is treated the same way.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class FormBody {
 public:
  // Never fails: a piece without '=' is a name with an empty value, a bad escape is kept as
  // written. The first occurrence of a repeated name wins.
  static FormBody parse(std::string_view body);

  // A field of a multipart form; like parse, the first of a repeated name wins.
  void add(std::string name, std::string value) {
    fields_.emplace(std::move(name), std::move(value));
  }

  const std::string* find(const std::string& name) const;
  size_t size() const { return fields_.size(); }

 private:
  std::map<std::string, std::string> fields_;
};

std::string percentDecode(std::string_view text);

// A decimal integer with optional sign and nothing else, within [low, high].
std::optional<long long> parseInteger(std::string_view text, long long low, long long high);

}  // namespace server

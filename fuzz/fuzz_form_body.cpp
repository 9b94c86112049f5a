// Fuzz target: the server's form-body decoding and integer fields must take any bytes without
// a crash, and decoding never grows the text.
#include "server/FormBody.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const server::FormBody form = server::FormBody::parse(body);
  if (form.size() > size / 1 + 1) std::abort();
  if (server::percentDecode(body).size() > size) std::abort();
  for (const char* name : {"match_id", "coins", "acct", "nick"}) {
    if (const std::string* value = form.find(name)) {
      auto number = server::parseInteger(*value, -1000, 1000);
      if (number && (*number < -1000 || *number > 1000)) std::abort();
    }
  }
  return 0;
}

// Fuzz target: a word list and a text (split at the first zero byte) through the name filter.
// Censoring keeps the length, changes bytes only into the mask, reports exactly whether it
// masked anything, and leaves nothing to mask a second time (the mask is not a listed byte).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "account/StringFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Censoring is quadratic in the text; nicknames and messages are short.
  if (size > 4096) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view list = input.substr(0, split);
  const std::string text(split == std::string_view::npos ? std::string_view()
                                                         : input.substr(split + 1));
  StringFilter filter;
  if (!filter.parse(list)) std::abort();
  if (filter.parse(list)) std::abort();  // only the first parse loads
  const char mask = '*';
  const bool maskListed = list.find(mask) != std::string_view::npos;
  bool masked = false;
  const std::string censored = filter.censor(text, mask, &masked);
  if (censored.size() != text.size()) std::abort();
  bool changed = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (censored[i] == text[i]) continue;
    if (censored[i] != mask) std::abort();
    changed = true;
  }
  if (changed && !masked) std::abort();
  if (!maskListed) {
    if (masked != changed) std::abort();
    bool again = false;
    if (filter.censor(censored, mask, &again) != censored || again) std::abort();
  }
  return 0;
}

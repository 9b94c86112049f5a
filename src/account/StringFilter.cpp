// StringFilter: word-list parsing and censoring (see StringFilter.h).
#include "account/StringFilter.h"

#include <algorithm>

// Turns a CR LF separated list into trie entries once, then masks texts against them. censor asks
// the trie for a match at each position and lets replace mask it; until a list is parsed it
// changes nothing.
bool StringFilter::parse(const char* text) {
  if (!text) return false;
  return parse(std::string_view(text));
}

bool StringFilter::parse(std::string_view text) {
  if (loaded_) return false;
  for (std::string& entry : split(text, "\r\n")) {
    // Spaces go because the trie search itself allows for spaces in the text.
    entry.erase(std::remove(entry.begin(), entry.end(), ' '), entry.end());
    if (!entry.empty()) trie_.insert(entry);
  }
  // Set even when the list held no words, so a second parse is refused in that case too.
  loaded_ = true;
  return true;
}

std::string StringFilter::censor(const std::string& text, char mask, bool* masked) const {
  std::string result = text;
  bool any = false;
  if (loaded_) {
    // The mask has the length of the match, so positions stay valid while the text changes. With
    // "ab" listed, "xabyab" matches at 1, and replace turns both occurrences into stars at once:
    // "x**y**".
    for (std::size_t start = 0; start < result.size(); ++start) {
      const std::string match = trie_.search(std::string_view(result).substr(start));
      if (match.empty()) continue;
      result = replace(result, match, std::string(match.size(), mask));
      any = true;
    }
  }
  if (masked) *masked = any;
  return result;
}

std::string StringFilter::replace(const std::string& text, const std::string& from,
                                  const std::string& to) {
  // An empty `from` would be found again at the same place without end.
  if (from.empty()) return text;
  std::string result;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string::npos;
       at = found + from.size()) {
    result.append(text, at, found - at);
    result += to;
  }
  result.append(text, at, std::string::npos);
  return result;
}

std::vector<std::string> StringFilter::split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(separator, at)) != std::string_view::npos;
       at = found + separator.size()) {
    pieces.emplace_back(text.substr(at, found - at));
  }
  // The rest after the last separator; a text that ends in a separator yields an empty last piece.
  pieces.emplace_back(text.substr(at));
  return pieces;
}

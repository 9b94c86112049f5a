// StringFilter: a word list in a Trie and the masking of every listed word found in a text. The
// name filter (KeywordShieldMgr) and the product-title filter (paytype) are both one of these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "account/Trie.h"

class StringFilter {
 public:
  StringFilter() : trie_(1) {}

  // Reads a word list: entries separated by CR LF, spaces removed, empty entries skipped. Only
  // the first call on a filter loads anything; a later one, or a null text, returns false.
  bool parse(const char* text);
  bool parse(std::string_view text);
  bool isLoaded() const { return loaded_; }

  // `text` with every occurrence of every listed word masked byte for byte; `masked`, when
  // given, tells whether anything was. An unloaded filter returns the text unchanged.
  std::string censor(const std::string& text, char mask, bool* masked = nullptr) const;

  // Every occurrence of `from` replaced by `to`, left to right, going on after each `to`.
  static std::string replace(const std::string& text, const std::string& from,
                             const std::string& to);
  // The pieces between separators, empty pieces included.
  static std::vector<std::string> split(std::string_view text, std::string_view separator);

  const Trie& trie() const { return trie_; }

 private:
  Trie trie_;
  bool loaded_ = false;
};

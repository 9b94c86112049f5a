// KeywordShieldMgr: the process-wide filter of player-typed text (account names, nicknames,
// match messages), loaded once from "word.txt" by the game manager. Without the list every text
// passes.
#pragma once

#include <string>

#include "account/StringFilter.h"

class KeywordShieldMgr {
 public:
  static KeywordShieldMgr* getInst();

  // Reads `fileName` through the engine's file utilities; false when it cannot be read or the
  // filter is loaded already.
  bool load(const std::string& fileName);
  // Masks every listed word in `text` (in place) and tells whether the text passed unmasked.
  bool shield(std::string& text, char mask = '*') const;
  const StringFilter& filter() const { return filter_; }

 private:
  KeywordShieldMgr() = default;
  StringFilter filter_;
};

// Reads the word list `fileName` into `filter` (shared by the name and product-title filters).
bool loadWordList(StringFilter& filter, const std::string& fileName);

// paytype: the process-wide filter of product titles in the operator billing list, a word list
// ("paytype.txt") of the same kind as the name filter. The payment screens drop every product
// whose title holds a listed word.
#pragma once

#include <string>

#include "account/StringFilter.h"

class paytype {
 public:
  static paytype* getInst();

  // Fills the filter from `path` (once); an unreadable file leaves it empty and returns false.
  static bool load(const std::string& path);
  // Masks every listed word in `text` (in place); true when nothing was masked.
  static bool shield(std::string& text, char mask = '*');

 private:
  paytype() = default;
  StringFilter filter_;
};

// CStringManager: the localized texts of the game, read once from "strings_chinese.xml" (a
// property-list dictionary of key → text found in the language folder of the search paths).
// Several tuning numbers ("TLHFSJ", "Tishi_Num") are kept there as decimal texts.
#pragma once

#include "engine/core/Objects.h"

class CStringManager {
 public:
  static CStringManager* getInst();

  // The text of `key`; a missing key (or a null one) gives an empty text, never null. The
  // pointer stays valid for the whole run.
  const char* getString(const char* key);
  // The text of `key` read as a decimal integer (0 when missing or not a number).
  int getInt(const char* key);

 private:
  CStringManager() = default;
  engine::Dictionary* dictionary();
  engine::RefPtr<engine::Dictionary> strings_;
};

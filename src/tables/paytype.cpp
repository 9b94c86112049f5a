// paytype: the product-title filter singleton (see paytype.h).
#include "tables/paytype.h"

#include "account/KeywordShieldMgr.h"

// Keeps one filter, built on the first call, behind both static methods, so words given to load
// apply to later shield calls.
paytype* paytype::getInst() {
  static paytype filter;
  return &filter;
}

bool paytype::load(const std::string& path) { return loadWordList(getInst()->filter_, path); }

bool paytype::shield(std::string& text, char mask) {
  bool masked = false;
  text = getInst()->filter_.censor(text, mask, &masked);
  return !masked;
}

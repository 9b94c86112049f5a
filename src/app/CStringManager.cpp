// CStringManager: localized texts by key (see CStringManager.h).
#include "app/CStringManager.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/io/PropertyList.h"

namespace {
const char* const kStringsFile = "strings_chinese.xml";
}

CStringManager* CStringManager::getInst() {
  static CStringManager manager;
  return &manager;
}

engine::Dictionary* CStringManager::dictionary() {
  // Read again while empty: a table asked for before the search paths were set must not stay
  // empty for the whole run.
  if (!strings_ || strings_->count() == 0) {
    strings_ = engine::PropertyList::dictionaryFromFile(kStringsFile);
  }
  return strings_.get();
}

const char* CStringManager::getString(const char* key) {
  if (!key) return "";
  engine::StringObject* text = dictionary()->stringForKey(key);
  if (!text) {
    engine::logOnce(std::string("CStringManager: no text for key ") + key);
    return "";
  }
  return text->getString().c_str();
}

int CStringManager::getInt(const char* key) { return std::atoi(getString(key)); }

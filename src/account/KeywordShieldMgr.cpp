// KeywordShieldMgr: the name filter singleton (see KeywordShieldMgr.h).
#include "account/KeywordShieldMgr.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

// Feeds a word-list file to a filter, and keeps one shared filter through which typed text is
// masked; loading fails both on an unreadable file and on a filter that is already loaded.
bool loadWordList(StringFilter& filter, const std::string& fileName) {
  std::optional<std::string> text = engine::FileUtils::getInstance().getStringFromFile(fileName);
  if (!text) {
    engine::log("word list %s cannot be read; every text passes", fileName.c_str());
    return false;
  }
  return filter.parse(std::string_view(*text));
}

KeywordShieldMgr* KeywordShieldMgr::getInst() {
  static KeywordShieldMgr manager;
  return &manager;
}

bool KeywordShieldMgr::load(const std::string& fileName) { return loadWordList(filter_, fileName); }

// The result is the reverse of censor's flag: a text with a listed word comes back masked and
// returns false.
bool KeywordShieldMgr::shield(std::string& text, char mask) const {
  bool masked = false;
  text = filter_.censor(text, mask, &masked);
  return !masked;
}

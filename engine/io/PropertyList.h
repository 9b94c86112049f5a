// PropertyList: reads XML property lists (the game's string tables, star thresholds, sprite
// sheets) into Dictionary objects, and writes dictionaries back in the same format.
//
// Accepted form: a <plist> root (or a bare <dict> root) holding one <dict>. In a <dict> each
// <key> is followed by exactly one value: <dict>, <array>, <string>, <integer>, <real>, <true/>,
// <false/>, <date> or <data>. Scalars become StringObject: strings keep their text as written,
// integer/real/date/data keep their text without surrounding spaces, <true/> and <false/> become
// "true" and "false". A repeated key keeps the last value. Anything else (unknown elements, a key
// without a value, a value without a key, broken XML, nesting deeper than 256) makes the whole
// list malformed: the reader then returns an EMPTY dictionary and logs one line. Nothing throws.
#pragma once

#include <string>

#include "engine/core/Objects.h"

namespace engine {

class PropertyList {
 public:
  // The file `name` found through FileUtils. Never null (autoreleased); missing or malformed
  // files give an empty dictionary and one log line per file name.
  static Dictionary* dictionaryFromFile(const std::string& name);
  // The same reading for text in memory; each malformed text logs one line naming `source`.
  static Dictionary* dictionaryFromString(const std::string& text,
                                          const std::string& source = "property list text");
  // The same without logging: `fault` receives why the text was rejected (empty when it was not),
  // for readers that log one line of their own.
  static Dictionary* parse(const std::string& text, std::string& fault);

  // The property-list text of `dictionary`: strings, nested dictionaries and arrays, keys in the
  // dictionary's key order. Texts made only of spaces and carriage returns are written as
  // character references so that a reader keeps them.
  static std::string toXml(const Dictionary& dictionary);
  // toXml written atomically to `path` (a full path, usually in the writable directory).
  static bool writeToFile(const Dictionary& dictionary, const std::string& path);
};

}  // namespace engine

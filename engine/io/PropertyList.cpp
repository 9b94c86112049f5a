// PropertyList: a strict reader over tinyxml2 (a list is either read whole or not at all) and a
// small writer of our own, so that the escaping of awkward texts is in our hands.
#include "engine/io/PropertyList.h"

#include <tinyxml2.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

// In the reader the top <dict> has depth 1 and a value sits one deeper than its container, so a
// container at 256 passes the check and one at 257 is refused. The limit bounds the recursion of
// readDictionary, readValue and readArray, and with it the stack a list can use.
constexpr int maximumDepth = 256;

// Null stands for an element without text and gives an empty string, as does a text of spaces
// only.
std::string trimmed(const char* text) {
  if (!text) return {};
  std::string value(text);
  const char* spaces = " \t\r\n";
  std::string::size_type first = value.find_first_not_of(spaces);
  if (first == std::string::npos) return {};
  // Both positions are inclusive, hence the + 1: for " 42\n" the first kept character is at 1 and
  // the last at 2, so 2 characters are taken.
  return value.substr(first, value.find_last_not_of(spaces) - first + 1);
}

// Turns one element tree into objects; the first fault found stops it and is kept in `fault`.
class Reader {
 public:
  std::string fault;

  // Reads the children in pairs: each turn takes a <key>, steps on to the element after it for the
  // value, and the loop's own step then moves to the next <key>. On false, `into` may already hold
  // the pairs read before the fault; parseInto clears them.
  bool readDictionary(const XMLElement& element, Dictionary& into, int depth) {
    if (depth > maximumDepth) return fail("nesting too deep");
    for (const XMLElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
      if (std::strcmp(child->Name(), "key") != 0)
        return fail(std::string("<") + child->Name() + "> where a <key> was expected");
      const char* keyText = child->GetText();
      // GetText gives null for an empty <key/>, which must not reach the std::string constructor;
      // such a key is kept as the empty key.
      std::string key = keyText ? keyText : "";
      // This moves the loop variable itself. Without it the value would be taken for the next key
      // and refused.
      child = child->NextSiblingElement();
      if (!child) return fail("key \"" + key + "\" has no value");
      Ref* value = readValue(*child, depth + 1);
      if (!value) return false;
      into.setObject(value, key);
    }
    return true;
  }

 private:
  // Returns false so that a check can record its reason and leave in one statement. The callers
  // above only pass the failure on, so the reason from the innermost element is the one reported.
  bool fail(const std::string& why) {
    if (fault.empty()) fault = why;
    return false;
  }

  // Null means failure, with the reason already in `fault`. An element without text therefore has
  // to become an empty StringObject, not null. `depth` is the depth of this value; scalars ignore
  // it and the two containers check it against the limit.
  Ref* readValue(const XMLElement& element, int depth) {
    const char* name = element.Name();
    if (std::strcmp(name, "string") == 0) {
      const char* text = element.GetText();
      return StringObject::create(text ? text : "");
    }
    // Trimming touches the ends only: line breaks inside a <data> text stay. The number texts are
    // not checked here, so <integer>abc</integer> is read as "abc".
    if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0 ||
        std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0)
      return StringObject::create(trimmed(element.GetText()));
    if (std::strcmp(name, "true") == 0) return StringObject::create("true");
    if (std::strcmp(name, "false") == 0) return StringObject::create("false");
    if (std::strcmp(name, "dict") == 0) {
      Dictionary* dictionary = Dictionary::create();
      // A dictionary that failed halfway is not handed on; null makes the enclosing container fail
      // too, up to parseInto.
      return readDictionary(element, *dictionary, depth) ? dictionary : nullptr;
    }
    if (std::strcmp(name, "array") == 0) return readArray(element, depth);
    fail(std::string("unknown element <") + name + ">");
    return nullptr;
  }

  // Elements keep their order in the file. One unreadable element fails the whole array, since
  // leaving it out would shift the index of those after it.
  Ref* readArray(const XMLElement& element, int depth) {
    if (depth > maximumDepth) {
      fail("nesting too deep");
      return nullptr;
    }
    ArrayObject* array = ArrayObject::create();
    for (const XMLElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
      Ref* value = readValue(*child, depth + 1);
      if (!value) return nullptr;
      array->addObject(value);
    }
    return array;
  }
};

// Fills `into`, or leaves it empty and returns the reason.
std::string parseInto(const std::string& text, Dictionary& into) {
  // Owns every element visited below, so the element pointers and their texts are valid only until
  // this function returns.
  tinyxml2::XMLDocument document;
  // An empty text ends here as well, because tinyxml2 reports an empty document as an error.
  if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    return std::string("not XML: ") + document.ErrorName();
  const XMLElement* root = document.RootElement();
  if (!root) return "no root element";
  const XMLElement* top = root;
  if (std::strcmp(root->Name(), "plist") == 0) {
    top = root->FirstChildElement();
    if (!top) return "empty <plist>";
    if (top->NextSiblingElement()) return "more than one value in <plist>";
  }
  if (std::strcmp(top->Name(), "dict") != 0)
    return std::string("the top value is <") + top->Name() + ">, not <dict>";
  Reader reader;
  if (!reader.readDictionary(*top, into, 1)) {
    into.removeAllObjects();
    return reader.fault;
  }
  // An empty reason is the sign of success for the callers, so each failure above must return a
  // text that is not empty.
  return {};
}

// Works byte by byte, so the bytes of a multi-byte UTF-8 character pass through unchanged. White
// space is escaped only when there is nothing else: " \n" becomes "&#32;&#10;", while "a b" stays
// as it is.
void appendEscaped(std::string& out, const std::string& text) {
  // The reader drops a text made only of white space, and it counts form feeds and vertical tabs
  // as white space too: such a text is written as character references.
  bool onlySpaces = !text.empty() && text.find_first_not_of(" \t\n\r\f\v") == std::string::npos;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      // Escaped in every text, because an XML parser turns a bare carriage return into a line
      // feed.
      case '\r':
        out += "&#13;";
        break;
      case ' ':
        out += onlySpaces ? "&#32;" : " ";
        break;
      case '\t':
        out += onlySpaces ? "&#9;" : "\t";
        break;
      case '\n':
        out += onlySpaces ? "&#10;" : "\n";
        break;
      case '\f':
        out += onlySpaces ? "&#12;" : "\f";
        break;
      case '\v':
        out += onlySpaces ? "&#11;" : "\v";
        break;
      case '\0':
        break;  // not representable in XML
      default:
        out += c;
    }
  }
}

void appendIndent(std::string& out, int depth) {
  out.append(static_cast<std::size_t>(depth), '\t');
}

// Declared early because appendDictionary and appendValue call each other.
void appendValue(std::string& out, const Ref* value, int depth);

// Does not check the depth itself: nested dictionaries come through appendValue, which does so
// before calling. `depth` also sets the indent, one tab per level.
void appendDictionary(std::string& out, const Dictionary& dictionary, int depth) {
  appendIndent(out, depth);
  out += "<dict>\n";
  for (const std::string& key : dictionary.keys()) {
    appendIndent(out, depth + 1);
    out += "<key>";
    appendEscaped(out, key);
    out += "</key>\n";
    appendValue(out, dictionary.objectForKey(key), depth + 1);
  }
  appendIndent(out, depth);
  out += "</dict>\n";
}

// Writes exactly one element whatever it is given, null included, so a <key> is never left without
// its value and array elements keep their index.
void appendValue(std::string& out, const Ref* value, int depth) {
  if (depth > maximumDepth) {
    // Deeper than any reader accepts, or a container that holds itself.
    logOnce("PropertyList: nesting too deep to write; cut short");
    // Null fails all three casts below, so the last branch writes an empty string in place of the
    // container and the recursion ends. That branch logs only for a value that is not null, so no
    // second message follows.
    value = nullptr;
  }
  if (const auto* text = dynamic_cast<const StringObject*>(value)) {
    appendIndent(out, depth);
    out += "<string>";
    appendEscaped(out, text->getString());
    out += "</string>\n";
  } else if (const auto* dictionary = dynamic_cast<const Dictionary*>(value)) {
    appendDictionary(out, *dictionary, depth);
  } else if (const auto* array = dynamic_cast<const ArrayObject*>(value)) {
    appendIndent(out, depth);
    out += "<array>\n";
    for (std::size_t i = 0; i < array->count(); ++i)
      appendValue(out, array->objectAtIndex(i), depth + 1);
    appendIndent(out, depth);
    out += "</array>\n";
  } else {
    // Only engine containers and strings have a property-list form; an empty string keeps the
    // key/value pairing of the file intact.
    if (value) logOnce("PropertyList: wrote an object of another kind as an empty string");
    appendIndent(out, depth);
    out += "<string></string>\n";
  }
}

}  // namespace

// The dictionary is created before the file is read, so each way out returns an object. Callers
// cannot tell a missing file from an empty list by the result.
Dictionary* PropertyList::dictionaryFromFile(const std::string& name) {
  Dictionary* dictionary = Dictionary::create();
  std::optional<std::string> text = FileUtils::getInstance().getStringFromFile(name);
  if (!text) {
    logOnce("PropertyList: cannot read \"" + name + "\"; using an empty dictionary");
    return dictionary;
  }
  std::string fault = parseInto(*text, *dictionary);
  if (!fault.empty())
    logOnce("PropertyList: \"" + name + "\" is malformed (" + fault +
            "); using an empty dictionary");
  return dictionary;
}

// Logs through log, not logOnce, so two bad texts under the same `source` are both reported.
Dictionary* PropertyList::dictionaryFromString(const std::string& text, const std::string& source) {
  Dictionary* dictionary = Dictionary::create();
  std::string fault = parseInto(text, *dictionary);
  if (!fault.empty())
    log("PropertyList: %s is malformed (%s); using an empty dictionary", source.c_str(),
        fault.c_str());
  return dictionary;
}

// An empty dictionary is also the right result for an empty <dict/>, so only `fault` tells a
// rejected text from an empty list. It is assigned on success too, which clears a reason left from
// an earlier call.
Dictionary* PropertyList::parse(const std::string& text, std::string& fault) {
  Dictionary* dictionary = Dictionary::create();
  fault = parseInto(text, *dictionary);
  return dictionary;
}

// Does not restore the element types of a list that was read: <integer>3</integer> is held as a
// StringObject and comes out as <string>3</string>. The dictionary starts at depth 0, so its
// <dict> has no indent and its keys have one tab.
std::string PropertyList::toXml(const Dictionary& dictionary) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  appendDictionary(out, dictionary, 0);
  out += "</plist>\n";
  return out;
}

// The whole text is built in memory before the file is touched; the result is that of the atomic
// write.
bool PropertyList::writeToFile(const Dictionary& dictionary, const std::string& path) {
  return FileUtils::writeFileAtomically(path, toXml(dictionary));
}

}  // namespace engine

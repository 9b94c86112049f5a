// Objects: the string, array and dictionary objects.
#include "engine/core/Objects.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace engine {

// Stores every value as text and converts it at each read, while the containers hold their
// elements through RefPtr, which retains on entry and releases on removal. A dictionary pairs a
// hash map with a key list, and the methods that add or remove keys change both together. Its
// typed getters cast what objectForKey() finds, so a missing key and an element of another type
// look the same to the caller.
StringObject* StringObject::create(const std::string& text) {
  return createObject<StringObject>(text);
}

bool StringObject::init(const std::string& text) {
  text_ = text;
  return true;
}

int StringObject::intValue() const {
  // strtol stops at the first character that is no digit, so "12.7" gives 12. The clamp matters
  // where long is wider than int: "3000000000" gives 2147483647 instead of a wrapped value.
  long value = std::strtol(text_.c_str(), nullptr, 10);
  return static_cast<int>(
      std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float StringObject::floatValue() const { return std::strtof(text_.c_str(), nullptr); }

double StringObject::doubleValue() const { return std::strtod(text_.c_str(), nullptr); }

bool StringObject::boolValue() const {
  const char* text = text_.c_str();
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  // The word must be all of the remaining text. Anything else is read as a double, so "0.5" is
  // true although its intValue() is 0.
  if (strcasecmp(text, "true") == 0 || strcasecmp(text, "yes") == 0) return true;
  return std::strtod(text, nullptr) != 0;
}

ArrayObject* ArrayObject::create() { return createObject<ArrayObject>(); }

Ref* ArrayObject::objectAtIndex(std::size_t index) const {
  // The pointer is borrowed: a caller that needs the object after its removal must retain it.
  return index < objects_.size() ? objects_[index].get() : nullptr;
}

StringObject* ArrayObject::stringAtIndex(std::size_t index) const {
  return dynamic_cast<StringObject*>(objectAtIndex(index));
}

void ArrayObject::addObject(Ref* object) {
  if (object) objects_.emplace_back(object);
}

void ArrayObject::removeObjectAtIndex(std::size_t index) {
  if (index < objects_.size())
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool ArrayObject::containsObject(const Ref* object) const {
  // Compares addresses, so another string object with the same text does not count.
  return std::any_of(objects_.begin(), objects_.end(),
                     [object](const RefPtr<Ref>& held) { return held.get() == object; });
}

Dictionary* Dictionary::create() { return createObject<Dictionary>(); }

void Dictionary::setObject(Ref* object, const std::string& key) {
  if (!object) {
    removeObjectForKey(key);
    return;
  }
  // try_emplace leaves an existing element alone and reports it, so a key enters keys_ only once.
  // Setting a, b and then a again keeps the order a, b. The replacing RefPtr retains the new
  // object before the old one is released, so setting the same object again is harmless.
  auto [slot, inserted] = objects_.try_emplace(key, object);
  if (inserted)
    keys_.push_back(key);
  else
    slot->second = RefPtr<Ref>(object);
}

void Dictionary::setString(const std::string& value, const std::string& key) {
  setObject(StringObject::create(value), key);
}

void Dictionary::removeObjectForKey(const std::string& key) {
  // Past this return the key is known to be in keys_ too, so the find below cannot yield end(),
  // which erase must not be given.
  if (objects_.erase(key) == 0) return;
  keys_.erase(std::find(keys_.begin(), keys_.end(), key));
}

void Dictionary::removeAllObjects() {
  objects_.clear();
  keys_.clear();
}

Ref* Dictionary::objectForKey(const std::string& key) const {
  auto found = objects_.find(key);
  return found == objects_.end() ? nullptr : found->second.get();
}

StringObject* Dictionary::stringForKey(const std::string& key) const {
  return dynamic_cast<StringObject*>(objectForKey(key));
}

Dictionary* Dictionary::dictionaryForKey(const std::string& key) const {
  return dynamic_cast<Dictionary*>(objectForKey(key));
}

ArrayObject* Dictionary::arrayForKey(const std::string& key) const {
  return dynamic_cast<ArrayObject*>(objectForKey(key));
}

const std::string& Dictionary::valueForKey(const std::string& key) const {
  // Static because the result is a reference, which must outlive the call.
  static const std::string empty;
  StringObject* text = stringForKey(key);
  return text ? text->getString() : empty;
}

int Dictionary::intForKey(const std::string& key, int defaultValue) const {
  StringObject* text = stringForKey(key);
  // The default stands in only for a missing or non-string element; a string without a number,
  // such as "abc", gives 0.
  return text ? text->intValue() : defaultValue;
}

float Dictionary::floatForKey(const std::string& key, float defaultValue) const {
  StringObject* text = stringForKey(key);
  return text ? text->floatValue() : defaultValue;
}

double Dictionary::doubleForKey(const std::string& key, double defaultValue) const {
  StringObject* text = stringForKey(key);
  return text ? text->doubleValue() : defaultValue;
}

bool Dictionary::boolForKey(const std::string& key, bool defaultValue) const {
  StringObject* text = stringForKey(key);
  return text ? text->boolValue() : defaultValue;
}

}  // namespace engine

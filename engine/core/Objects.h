// Objects: the engine's reference-counted string, array and dictionary, the containers that
// property-list files are read into (PropertyList.h) and that game code passes between screens.
// Each is made with its static create() (autoreleased) and keeps its elements retained.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// An immutable text. Numbers and truth values of a property list are kept as their text and read
// with the typed accessors below.
class StringObject : public Ref {
 public:
  static StringObject* create(const std::string& text);

  const std::string& getString() const { return text_; }
  std::size_t length() const { return text_.size(); }
  // Leading spaces are skipped and the longest number prefix is read; no number gives 0.
  int intValue() const;
  float floatValue() const;
  double doubleValue() const;
  // "true" and "yes" (any case) and any non-zero number are true; everything else is false.
  bool boolValue() const;

 protected:
  StringObject() = default;
  bool init(const std::string& text);
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 private:
  std::string text_;
};

class ArrayObject : public Ref {
 public:
  static ArrayObject* create();

  std::size_t count() const { return objects_.size(); }
  // Null when `index` is out of range.
  Ref* objectAtIndex(std::size_t index) const;
  // The element as a string object, or null when it is out of range or something else.
  StringObject* stringAtIndex(std::size_t index) const;
  // Null objects are ignored.
  void addObject(Ref* object);
  void removeObjectAtIndex(std::size_t index);
  void removeAllObjects() { objects_.clear(); }
  bool containsObject(const Ref* object) const;

 protected:
  ArrayObject() = default;
  bool init() { return true; }
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 private:
  std::vector<RefPtr<Ref>> objects_;
};

// String keys to objects. Lookups are hashed; keys() lists them in the order they were first set
// (for a property list: the order of the file).
class Dictionary : public Ref {
 public:
  static Dictionary* create();

  std::size_t count() const { return objects_.size(); }
  // Replaces what `key` held; a null object removes the key.
  void setObject(Ref* object, const std::string& key);
  void setString(const std::string& value, const std::string& key);
  void removeObjectForKey(const std::string& key);
  void removeAllObjects();

  bool hasKey(const std::string& key) const { return objects_.count(key) != 0; }
  // Null when the key is absent.
  Ref* objectForKey(const std::string& key) const;
  // The typed views of one element: null when the key is absent or holds something else.
  StringObject* stringForKey(const std::string& key) const;
  Dictionary* dictionaryForKey(const std::string& key) const;
  ArrayObject* arrayForKey(const std::string& key) const;
  // The text of a string element; empty when absent or not a string.
  const std::string& valueForKey(const std::string& key) const;
  int intForKey(const std::string& key, int defaultValue = 0) const;
  float floatForKey(const std::string& key, float defaultValue = 0) const;
  double doubleForKey(const std::string& key, double defaultValue = 0) const;
  bool boolForKey(const std::string& key, bool defaultValue = false) const;

  const std::vector<std::string>& keys() const { return keys_; }

 protected:
  Dictionary() = default;
  bool init() { return true; }
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 private:
  std::unordered_map<std::string, RefPtr<Ref>> objects_;
  // Invariant: exactly the keys of objects_, each once, in first-set order.
  std::vector<std::string> keys_;
};

}  // namespace engine

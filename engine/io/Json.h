// Json: the engine's JSON reader, a tree of typed items parsed by cJSON. The game reads server
// replies through it; nothing in the engine writes JSON except `JsonItem::toText` for logs.
// An item that is missing or of another type reads as absent: its getters give the fallback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct cJSON;

namespace engine {

// A view of one item inside a JsonDocument; valid while the document lives. A default item is
// absent: every query on it gives nothing.
class JsonItem {
 public:
  enum class Type { Absent, Null, Boolean, Number, String, Array, Object };

  JsonItem() = default;
  explicit JsonItem(const cJSON* item) : item_(item) {}

  Type type() const;
  bool exists() const { return item_ != nullptr; }
  bool isObject() const { return type() == Type::Object; }
  bool isArray() const { return type() == Type::Array; }
  bool isString() const { return type() == Type::String; }
  bool isNumber() const { return type() == Type::Number; }
  bool isBoolean() const { return type() == Type::Boolean; }

  // The member `name` of an object (case sensitive, the first of equal names); absent otherwise.
  JsonItem member(std::string_view name) const;
  bool hasMember(std::string_view name) const { return member(name).exists(); }
  // Element `index` of an array, or member number `index` of an object; absent past the end.
  JsonItem element(std::size_t index) const;
  // Elements of an array or members of an object; 0 for anything else.
  std::size_t size() const;
  // The item after this one in its array or object (absent after the last); walking a list
  // with element(0) and next() takes linear time where element(i) for each i is quadratic.
  JsonItem next() const;
  // The member name of an item reached through element() on an object; empty otherwise.
  std::string name() const;

  // A number truncated toward zero and clamped to the range of the result; `fallback` for any
  // other type. Booleans are not numbers.
  int asInt(int fallback = 0) const;
  int64_t asInt64(int64_t fallback = 0) const;
  double asDouble(double fallback = 0) const;
  bool asBool(bool fallback = false) const;
  std::string asString(const std::string& fallback = "") const;

  // Compact JSON text of this item (empty for an absent item).
  std::string toText() const;

 private:
  const cJSON* item_ = nullptr;
};

// The owner of one parsed tree; moves, never copies, and frees the tree when it goes.
class JsonDocument {
 public:
  // The whole of `text` as one JSON value (surrounding white space allowed, nothing else after
  // it). Returns a document whose root is absent when the text is not JSON.
  static JsonDocument parse(std::string_view text);

  JsonDocument() = default;
  JsonDocument(JsonDocument&&) noexcept = default;
  JsonDocument& operator=(JsonDocument&&) noexcept = default;

  bool valid() const { return tree_ != nullptr; }
  JsonItem root() const { return JsonItem(tree_.get()); }

 private:
  struct Deleter {
    void operator()(cJSON* tree) const;
  };
  std::unique_ptr<cJSON, Deleter> tree_;
};

}  // namespace engine

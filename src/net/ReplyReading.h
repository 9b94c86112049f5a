// ReplyReading: how the reply parsers read JSON members. A member that is absent, null or of
// another type reads as absent: 0, 0.0, an empty text or an empty list, never as garbage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"

namespace reply {

using engine::JsonItem;

inline int integer(const JsonItem& object, std::string_view key) {
  return object.member(key).asInt();
}
inline float real(const JsonItem& object, std::string_view key) {
  return static_cast<float>(object.member(key).asDouble());
}
inline std::string text(const JsonItem& object, std::string_view key) {
  return object.member(key).asString();
}
// A number written in decimal ("user_id" kept as text); empty when it is not a number.
inline std::string decimal(const JsonItem& object, std::string_view key) {
  const JsonItem item = object.member(key);
  return item.isNumber() ? std::to_string(item.asInt64()) : std::string();
}
// The member when it is an object, absent otherwise.
inline JsonItem object(const JsonItem& parent, std::string_view key) {
  const JsonItem item = parent.member(key);
  return item.isObject() ? item : JsonItem();
}
// The elements of an array, in order; nothing for anything else.
inline std::vector<JsonItem> elements(const JsonItem& array) {
  std::vector<JsonItem> items;
  if (!array.isArray()) return items;
  for (JsonItem item = array.element(0); item.exists(); item = item.next()) items.push_back(item);
  return items;
}
inline std::vector<JsonItem> list(const JsonItem& parent, std::string_view key) {
  return elements(parent.member(key));
}

}  // namespace reply

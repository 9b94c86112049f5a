// Json: the cJSON-backed reader of JsonDocument and JsonItem (see Json.h).
#include "engine/io/Json.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Serves asInt and asInt64. The number arrives as cJSON's double, so an int64_t beyond 2^53 may
// already have lost its low digits. For int, 2.9 gives 2, -2.9 gives -2 and 1e10 gives 2147483647.
template <class Integer>
Integer clampedNumber(const cJSON* item, Integer fallback) {
  if (!item || !cJSON_IsNumber(item)) return fallback;
  const double value = std::trunc(item->valuedouble);
  // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return fallback;
  // The upper bound as a double rounds up past the largest value for 64-bit integers.
  constexpr double low = static_cast<double>(std::numeric_limits<Integer>::min());
  constexpr double high = static_cast<double>(std::numeric_limits<Integer>::max());
  if (value <= low) return std::numeric_limits<Integer>::min();
  // For int64_t `high` is 2^63, one more than the largest value, so `>=` keeps 2^63 itself away
  // from an undefined cast.
  if (value >= high) return std::numeric_limits<Integer>::max();
  return static_cast<Integer>(value);
}

}  // namespace

// The is...() tests go through here, so a true answer from one of them also proves item_ is not
// null; the getters rely on that before they dereference it.
JsonItem::Type JsonItem::type() const {
  if (!item_) return Type::Absent;
  if (cJSON_IsNull(item_)) return Type::Null;
  if (cJSON_IsBool(item_)) return Type::Boolean;
  if (cJSON_IsNumber(item_)) return Type::Number;
  if (cJSON_IsString(item_)) return Type::String;
  if (cJSON_IsArray(item_)) return Type::Array;
  if (cJSON_IsObject(item_)) return Type::Object;
  return Type::Absent;  // raw items are never produced by the parser
}

JsonItem JsonItem::member(std::string_view name) const {
  if (!isObject()) return JsonItem();
  for (const cJSON* child = item_->child; child; child = child->next) {
    // Keys are compared one by one, so a lookup takes time linear in the object's size.
    if (child->string && name == child->string) return JsonItem(child);
  }
  return JsonItem();
}

JsonItem JsonItem::element(std::size_t index) const {
  if (!isArray() && !isObject()) return JsonItem();
  const cJSON* child = item_->child;
  // Stops at the end of the list: index 2 of [5,6] leaves `child` null, which makes an absent
  // item.
  for (std::size_t i = 0; child && i < index; ++i) child = child->next;
  return JsonItem(child);
}

std::size_t JsonItem::size() const {
  if (!isArray() && !isObject()) return 0;
  std::size_t count = 0;
  for (const cJSON* child = item_->child; child; child = child->next) ++count;
  return count;
}

JsonItem JsonItem::next() const { return JsonItem(item_ ? item_->next : nullptr); }

std::string JsonItem::name() const {
  return item_ && item_->string ? std::string(item_->string) : std::string();
}

int JsonItem::asInt(int fallback) const { return clampedNumber<int>(item_, fallback); }

int64_t JsonItem::asInt64(int64_t fallback) const {
  return clampedNumber<int64_t>(item_, fallback);
}

double JsonItem::asDouble(double fallback) const {
  return isNumber() ? item_->valuedouble : fallback;
}

bool JsonItem::asBool(bool fallback) const {
  return isBoolean() ? cJSON_IsTrue(item_) != 0 : fallback;
}

std::string JsonItem::asString(const std::string& fallback) const {
  return isString() && item_->valuestring ? std::string(item_->valuestring) : fallback;
}

std::string JsonItem::toText() const {
  if (!item_) return {};
  char* printed = cJSON_PrintUnformatted(item_);
  if (!printed) return {};
  std::string text(printed);
  // The text was allocated by cJSON, so it goes back through cJSON's own free once copied.
  cJSON_free(printed);
  return text;
}

void JsonDocument::Deleter::operator()(cJSON* tree) const { cJSON_Delete(tree); }

JsonDocument JsonDocument::parse(std::string_view text) {
  JsonDocument document;
  if (text.empty()) return document;
  // cJSON reads up to the length given; requiring the end makes trailing text an error.
  const char* end = nullptr;
  // The final 0 asks for no terminating NUL, since a string_view need not have one; the tail is
  // checked below instead.
  cJSON* tree = cJSON_ParseWithLengthOpts(text.data(), text.size(), &end, 0);
  if (!tree) return document;
  document.tree_.reset(tree);
  const char* stop = text.data() + text.size();
  while (end && end < stop && (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')) ++end;
  // For "{} x" `end` halts at the x, so the tree is freed and the root reads as absent; "{} "
  // reaches `stop` and is kept.
  if (end != stop) document.tree_.reset();
  return document;
}

}  // namespace engine

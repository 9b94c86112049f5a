// Fuzz target: the property-list reader takes any bytes without a crash, and a list it accepts
// is written back by toXml into text that reads back to the same keys and values.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/io/PropertyList.h"

namespace {

// The same keys in the same order, the same scalar texts, nested lists compared alike.
bool sameValue(const engine::Ref* left, const engine::Ref* right);

bool sameDictionary(const engine::Dictionary& left, const engine::Dictionary& right) {
  if (left.keys() != right.keys()) return false;
  for (const std::string& key : left.keys()) {
    if (!sameValue(left.objectForKey(key), right.objectForKey(key))) return false;
  }
  return true;
}

bool sameValue(const engine::Ref* left, const engine::Ref* right) {
  if (const auto* text = dynamic_cast<const engine::StringObject*>(left)) {
    const auto* other = dynamic_cast<const engine::StringObject*>(right);
    return other && other->getString() == text->getString();
  }
  if (const auto* dictionary = dynamic_cast<const engine::Dictionary*>(left)) {
    const auto* other = dynamic_cast<const engine::Dictionary*>(right);
    return other && sameDictionary(*dictionary, *other);
  }
  if (const auto* array = dynamic_cast<const engine::ArrayObject*>(left)) {
    const auto* other = dynamic_cast<const engine::ArrayObject*>(right);
    if (!other || other->count() != array->count()) return false;
    for (std::size_t i = 0; i < array->count(); ++i) {
      if (!sameValue(array->objectAtIndex(i), other->objectAtIndex(i))) return false;
    }
    return true;
  }
  return left == right;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string fault;
  engine::Dictionary* read = engine::PropertyList::parse(text, fault);
  if (read == nullptr) std::abort();
  if (fault.empty()) {
    std::string again;
    engine::Dictionary* reread =
        engine::PropertyList::parse(engine::PropertyList::toXml(*read), again);
    if (!again.empty() || !sameDictionary(*read, *reread)) std::abort();
  } else if (read->count() != 0) {
    std::abort();
  }
  engine::AutoreleasePool::getInstance().drain();
  return 0;
}

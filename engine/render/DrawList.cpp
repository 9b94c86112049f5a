// NameRegistry: interned picture and font names, so draw commands carry small integers.
#include "engine/render/DrawList.h"

namespace engine {

TextureNames& TextureNames::getInstance() {
  static TextureNames registry;
  return registry;
}

FontNames& FontNames::getInstance() {
  static FontNames registry;
  return registry;
}

int NameRegistry::idFor(const std::string& name) {
  auto [position, added] = ids_.try_emplace(name, static_cast<int>(names_.size()));
  if (added) names_.push_back(name);
  return position->second;
}

const std::string& NameRegistry::nameOf(int id) const {
  static const std::string none;
  if (id < 0 || id >= static_cast<int>(names_.size())) return none;
  return names_[static_cast<std::size_t>(id)];
}

}  // namespace engine

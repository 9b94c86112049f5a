// Texture and TextureCache: picture lookup, size query and the missing-picture placeholder.
#include "engine/ui/Texture.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ImageInfo.h"
#include "engine/render/Renderer.h"

namespace engine {

// Ties a picture's name to an interned id and a pixel size, and shares the resulting objects
// through a cache. addImage() tries the cache, then resolves the path, then takes the size from
// the renderer or else from the file's header. Only a picture that passes all of this enters
// textures_; a failure yields the one shared placeholder, which is held apart from the map.
Texture* Texture::create(const std::string& name, const std::string& registeredName, Size size,
                         bool placeholder) {
  return createObject<Texture>(name, registeredName, size, placeholder);
}

bool Texture::init(const std::string& name, const std::string& registeredName, Size size,
                   bool placeholder) {
  if (registeredName.empty()) return false;
  name_ = name;
  registeredName_ = registeredName;
  // The id comes from the registered name, not from the name the cache uses as its key.
  id_ = TextureNames::getInstance().idFor(registeredName);
  size_ = size;
  placeholder_ = placeholder;
  return true;
}

Texture::~Texture() { Renderer::textureReleased(id_); }

TextureCache& TextureCache::getInstance() {
  static TextureCache cache;
  return cache;
}

// Built on first use and kept in its own field, so removeAllTextures() does not drop it.
Texture* TextureCache::placeholder() {
  if (!placeholder_) {
    placeholder_ = Texture::create(kPlaceholderTextureName, kPlaceholderTextureName,
                                   {kPlaceholderTextureSize, kPlaceholderTextureSize}, true);
  }
  return placeholder_.get();
}

Texture* TextureCache::findTexture(const std::string& file) const {
  auto found = textures_.find(file);
  return found == textures_.end() ? nullptr : found->second.get();
}

Texture* TextureCache::addImage(const std::string& file) {
  if (Texture* known = findTexture(file)) return known;
  // Misses are not cached: a picture written later (a downloaded head picture) is found then.
  std::string fullPath = FileUtils::getInstance().fullPathForFilename(file);
  if (fullPath.empty()) {
    logOnce("Missing picture: \"" + file + "\" (placeholder shown)");
    return placeholder();
  }
  Size size = Renderer::getInstance().textureSize(fullPath);
  // A renderer that cannot tell (the headless one) leaves it to the picture's header.
  if (size.width <= 0 || size.height <= 0) {
    if (auto header = ImageInfo::sizeOfFile(fullPath))
      size = {static_cast<float>(header->width), static_cast<float>(header->height)};
  }
  if (size.width <= 0 || size.height <= 0) {
    logOnce("Unreadable picture: \"" + fullPath + "\" (placeholder shown)");
    return placeholder();
  }
  Texture* texture = Texture::create(file, fullPath, size);
  if (!texture) return placeholder();
  // Stored under the name as asked for, so the next call with it skips the path lookup.
  textures_.emplace(file, texture);
  return texture;
}

// Drops only the cache's reference. Other holders keep their texture, while a later addImage() of
// that name creates a new one.
void TextureCache::removeTexture(const std::string& file) { textures_.erase(file); }

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 is the cache's own reference. erase() returns the next entry, so the iterator
    // advances only when nothing is removed.
    if (it->second->getReferenceCount() == 1)
      it = textures_.erase(it);
    else
      ++it;
  }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine

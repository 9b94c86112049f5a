// Texture and TextureCache: a picture known to the renderer by its interned id, with its pixel
// size. The cache resolves file names through FileUtils and asks the renderer for the size; a
// picture that cannot be found (or whose size cannot be read) is logged once and replaced by the
// placeholder, a 32 x 32 magenta picture under a reserved name that every renderer knows.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/DrawList.h"

namespace engine {

// The reserved texture name of the placeholder picture (renderers draw it as solid magenta).
inline constexpr const char* kPlaceholderTextureName = "engine:placeholder";
inline constexpr float kPlaceholderTextureSize = 32;

class Texture : public Ref {
 public:
  // `name` is what the game asked for; `registeredName` is the name interned in
  // TextureNames::getInstance() (the full path, a render target's or the placeholder's name).
  static Texture* create(const std::string& name, const std::string& registeredName, Size size,
                         bool placeholder = false);
  bool init(const std::string& name, const std::string& registeredName, Size size,
            bool placeholder);
  // Tells the renderer that it may drop its copy.
  ~Texture() override;

  const std::string& getName() const { return name_; }
  const std::string& getRegisteredName() const { return registeredName_; }
  TextureId getId() const { return id_; }
  Size getPixelSize() const { return size_; }
  bool isPlaceholder() const { return placeholder_; }
  // Render targets change size when recreated.
  void setPixelSize(Size size) { size_ = size; }

 private:
  std::string name_;
  std::string registeredName_;
  TextureId id_ = kNoTexture;
  Size size_;
  bool placeholder_ = false;
};

class TextureCache {
 public:
  static TextureCache& getInstance();

  // The picture `file` (found along the search paths); the placeholder when it is missing.
  // Never null.
  Texture* addImage(const std::string& file);
  // A picture already loaded under `file`, or null (nothing is loaded or logged).
  Texture* findTexture(const std::string& file) const;
  Texture* placeholder();

  void removeTexture(const std::string& file);
  // Forgets pictures that nothing but the cache still holds.
  void removeUnusedTextures();
  void removeAllTextures();
  std::size_t size() const { return textures_.size(); }

 private:
  TextureCache() = default;
  std::unordered_map<std::string, RefPtr<Texture>> textures_;
  RefPtr<Texture> placeholder_;
};

}  // namespace engine

// SpriteFrame and SpriteFrameCache: frames of pictures and the table of named sheet frames.
#include "engine/ui/SpriteFrame.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteSheet.h"

namespace engine {

// Builds frames over textures and shares them by name. In the cache, frames_ maps names to frames,
// framesOfSheet_ records which names each sheet owns, and sheets_ lists the sheets that need no
// reading. Loading a sheet fills all three, and claimName keeps a name in at most one sheet's set,
// which removal by sheet relies on. The cache holds its own reference to each frame, so a sprite
// holding one too can go on showing it after removal.
SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
  Texture* texture = TextureCache::getInstance().addImage(file);
  Rect area = rect;
  // A rectangle cut for the real picture need not fit the placeholder, so a missing picture takes
  // the whole texture, as an empty rectangle does.
  if (texture->isPlaceholder() || area.size.width <= 0 || area.size.height <= 0) {
    Size size = texture->getPixelSize();
    area = {0, 0, size.width, size.height};
  }
  return createWithTexture(texture, area);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                            Vec2 offset, Size originalSize) {
  return createObject<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                       Size originalSize) {
  // A frame without a texture fails here, which is why the loader below tests its result for null.
  if (!texture) return false;
  texture_ = texture;
  rect_ = rect;
  rotated_ = rotated;
  offset_ = offset;
  originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
  return true;
}

SpriteFrameCache& SpriteFrameCache::getInstance() {
  static SpriteFrameCache cache;
  return cache;
}

// Made once and not dropped by the remove methods, so its address stays the same; Sprite compares
// against it to recognise a missing frame.
SpriteFrame* SpriteFrameCache::placeholderFrame() {
  if (!placeholder_) {
    Texture* texture = TextureCache::getInstance().placeholder();
    Size size = texture->getPixelSize();
    placeholder_ = SpriteFrame::createWithTexture(texture, {0, 0, size.width, size.height});
    placeholder_->setName(kPlaceholderTextureName);
  }
  return placeholder_.get();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  return addSpriteFramesWithFile(plist, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
  // A loaded sheet is not read again, even when a different picture is given.
  if (isSheetLoaded(plist)) return true;
  if (FileUtils::getInstance().fullPathForFilename(plist).empty()) {
    logOnce("Missing sprite sheet: \"" + plist + "\"");
    return false;
  }
  std::optional<SpriteSheetData> sheet = SpriteSheet::load(plist);
  if (!sheet) return false;  // the reader has logged why
  std::string picture = textureFile;
  if (picture.empty()) {
    picture = sheet->texturePath();
    // Not found: the name as the sheet gives it, so the miss is logged under that name.
    if (picture.empty()) picture = sheet->textureFileName;
  }
  Texture* texture = TextureCache::getInstance().addImage(picture);
  // The set must exist before the loop, because claimName recognises the owner by the address of
  // this very set.
  std::set<std::string>& names = framesOfSheet_[plist];
  for (const std::string& name : sheet->frameNames) {
    const SpriteSheetFrame* loaded = sheet->findFrame(name);
    if (!loaded) continue;
    SpriteFrame* frame = nullptr;
    if (texture->isPlaceholder()) {
      // The frames still exist (so lookups succeed) and show the placeholder at their size.
      Size size = texture->getPixelSize();
      // The rectangle is the placeholder's own, unrotated and with no offset, while the node keeps
      // the intended size: a 32 x 32 placeholder for a 100 x 60 source is drawn from (34, 14).
      frame = SpriteFrame::createWithTexture(texture, {0, 0, size.width, size.height}, false, {},
                                             loaded->sourceSize);
    } else {
      frame = SpriteFrame::createWithTexture(texture, loaded->rect, loaded->rotated, loaded->offset,
                                             loaded->sourceSize);
    }
    if (!frame) continue;
    frame->setName(name);
    // Replaces an earlier frame of the same name, whether from another sheet or added directly.
    frames_[name] = frame;
    claimName(name, &names);
    names.insert(name);
  }
  sheets_.insert(plist);
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  frame->setName(name);
  frames_[name] = frame;
  // With no owner, the name leaves every sheet's set, so removing a sheet later does not take this
  // frame away.
  claimName(name, nullptr);
}

// If sheets A and B both hold a name and B is loaded last, the name leaves A's set. Removing A
// then keeps B's frame.
void SpriteFrameCache::claimName(const std::string& name, const std::set<std::string>* owner) {
  for (auto& [sheet, names] : framesOfSheet_) {
    if (&names != owner) names.erase(name);
  }
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
  auto found = frames_.find(name);
  return found == frames_.end() ? nullptr : found->second.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
  SpriteFrame* frame = findSpriteFrame(name);
  if (!frame) logOnce("Missing sprite frame: \"" + name + "\"");
  return frame;
}

SpriteFrame* SpriteFrameCache::frameOrPlaceholder(const std::string& name) {
  SpriteFrame* frame = getSpriteFrameByName(name);
  return frame ? frame : placeholderFrame();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto sheet = framesOfSheet_.find(plist);
  if (sheet != framesOfSheet_.end()) {
    for (const std::string& name : sheet->second) frames_.erase(name);
    framesOfSheet_.erase(sheet);
  }
  sheets_.erase(plist);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = frames_.begin(); it != frames_.end();) {
    // A count of 1 is the cache's own reference. Frames still held elsewhere stay.
    if (it->second->getReferenceCount() == 1)
      it = frames_.erase(it);
    else
      ++it;
  }
  // A sheet with frames gone must be read again when asked for.
  for (auto sheet = framesOfSheet_.begin(); sheet != framesOfSheet_.end();) {
    bool complete = true;
    for (const std::string& name : sheet->second) complete = complete && frames_.count(name);
    if (complete) {
      ++sheet;
    } else {
      // sheets_ goes first, as the key is read from the entry erased next. Surviving frames stay
      // findable by name, and reading the sheet again replaces and claims them.
      sheets_.erase(sheet->first);
      sheet = framesOfSheet_.erase(sheet);
    }
  }
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  framesOfSheet_.clear();
  sheets_.clear();
}

}  // namespace engine

// SpriteFrame and SpriteFrameCache: a rectangle of a picture that a sprite can show, and the
// process-wide table of named frames loaded from property-list sheets. A missing sheet or frame
// is logged once; sprites asked to show one show the placeholder instead.
#pragma once

#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/Texture.h"

namespace engine {

// `rect` is in the texture's pixels, origin at the top left, and its size is the frame's upright
// size. When `rotated`, the sheet stores the frame turned 90 degrees clockwise: it occupies
// rect.size.height x rect.size.width pixels from rect.origin. `offset` moves the trimmed
// rectangle's centre from the centre of `originalSize` (design units, y up).
class SpriteFrame : public Ref {
 public:
  // A frame of the picture file `file`; a zero `rect` takes the whole picture.
  static SpriteFrame* create(const std::string& file, const Rect& rect = {});
  static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false,
                                        Vec2 offset = {}, Size originalSize = {});
  bool init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

  Texture* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  Vec2 getOffset() const { return offset_; }
  const Size& getOriginalSize() const { return originalSize_; }
  // The name under which the frame sits in the cache (empty for frames cut from a file).
  const std::string& getName() const { return name_; }
  void setName(const std::string& name) { name_ = name; }
  bool isPlaceholder() const { return texture_ && texture_->isPlaceholder(); }

 private:
  RefPtr<Texture> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
  std::string name_;
};

class SpriteFrameCache {
 public:
  static SpriteFrameCache& getInstance();

  // Adds every frame of the property-list sheet `plist`. Its picture is the one the sheet names
  // (next to the sheet, else along the search paths), or the sheet's name with ".png". A sheet
  // that cannot be read is logged once and adds nothing; false then.
  bool addSpriteFramesWithFile(const std::string& plist);
  // The same with the picture given.
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) != 0; }
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  // The frame `name`; null and a log line (once per name) when no loaded sheet has it.
  SpriteFrame* getSpriteFrameByName(const std::string& name);
  // The frame `name` or null, without logging (for code that loads a sheet on a miss).
  SpriteFrame* findSpriteFrame(const std::string& name) const;
  // The frame `name`, or the placeholder frame (logged once) when it is missing. Never null.
  SpriteFrame* frameOrPlaceholder(const std::string& name);
  SpriteFrame* placeholderFrame();

  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFramesFromFile(const std::string& plist);
  // Forgets frames that nothing but the cache still holds.
  void removeUnusedSpriteFrames();
  void removeSpriteFrames();
  std::size_t size() const { return frames_.size(); }

 private:
  SpriteFrameCache() = default;
  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
  std::unordered_map<std::string, std::set<std::string>> framesOfSheet_;
  std::set<std::string> sheets_;
  // The latest sheet (or direct add) of a name owns it; older sheets forget it, so removing them
  // leaves the frame that replaced theirs.
  void claimName(const std::string& name, const std::set<std::string>* owner);
  RefPtr<SpriteFrame> placeholder_;
};

}  // namespace engine

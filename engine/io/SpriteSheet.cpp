// SpriteSheet: the sheet reader. Loading a sheet is rare (a screen's start); finding a frame in
// it is hashed, since animations look frames up by name.
#include "engine/io/SpriteSheet.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"

namespace engine {
namespace {

// A cursor over the "{...}" texts of a sheet.
class Shape {
 public:
  // Keeps pointers into `text` and no copy, so the string must outlive the cursor and stay
  // unchanged.
  explicit Shape(const std::string& text) : at_(text.data()), end_(text.data() + text.size()) {}

  // Leading spaces are consumed even when the symbol does not match; the symbol itself is consumed
  // only on a match.
  bool symbol(char expected) {
    skipSpaces();
    if (at_ == end_ || *at_ != expected) return false;
    ++at_;
    return true;
  }

  // from_chars accepts neither leading spaces nor a plus sign, so both are stepped over first. It
  // does accept "inf" and "nan", which isfinite then refuses. Reading stops at the first character
  // that is no part of the number: in "1.5,2" the cursor ends on the comma.
  bool number(float& value) {
    skipSpaces();
    if (at_ != end_ && *at_ == '+') ++at_;
    auto [stop, error] = std::from_chars(at_, end_, value);
    if (error != std::errc() || !std::isfinite(value)) return false;
    at_ = stop;
    return true;
  }

  // "{a,b}"
  bool pair(float& first, float& second) {
    // The && chain runs from left to right and stops at the first mismatch, so its order is the
    // grammar. After a failure `first` may already be set, and the callers discard it.
    return symbol('{') && number(first) && symbol(',') && number(second) && symbol('}');
  }

  // Refuses text after the closing brace: "{1,2} " is accepted, "{1,2}x" is not.
  bool finished() {
    skipSpaces();
    return at_ == end_;
  }

 private:
  void skipSpaces() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
  }
  const char* at_;
  const char* end_;
};

// A dot counts as the start of an extension only after the last slash. In "ui/flower.plist" the
// slash is at 2 and the dot at 9, giving "ui/flower.png"; in "a.b/flower" the dot at 1 lies before
// the slash at 3, so the name is kept whole and becomes "a.b/flower.png".
std::string withPngExtension(const std::string& sheetName) {
  std::string::size_type slash = sheetName.rfind('/');
  std::string::size_type dot = sheetName.rfind('.');
  std::string base = (dot == std::string::npos || (slash != std::string::npos && dot < slash))
                         ? sheetName
                         : sheetName.substr(0, dot);
  return base + ".png";
}

std::string fileNameOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The result points into `frames`, so it must not be used after this data is gone.
const SpriteSheetFrame* SpriteSheetData::findFrame(const std::string& name) const {
  auto found = frames.find(name);
  return found == frames.end() ? nullptr : &found->second;
}

// Depends on sheetPath, which load sets and fromDictionary leaves empty. The path is looked up
// anew on each call.
std::string SpriteSheetData::texturePath() const {
  return FileUtils::getInstance().fullPathFromRelativeFile(textureFileName, sheetPath);
}

std::optional<Vec2> SpriteSheet::parsePoint(const std::string& text) {
  Shape shape(text);
  Vec2 point;
  if (!shape.pair(point.x, point.y) || !shape.finished()) return std::nullopt;
  return point;
}

std::optional<Size> SpriteSheet::parseSize(const std::string& text) {
  Shape shape(text);
  Size size;
  if (!shape.pair(size.width, size.height) || !shape.finished()) return std::nullopt;
  return size;
}

// For "{{2,4},{60,40}}" the outer brace is taken first, then {2,4} as the origin, the comma,
// {60,40} as the size and the closing brace. Negative sizes pass here; fromDictionary refuses
// them.
std::optional<Rect> SpriteSheet::parseRect(const std::string& text) {
  Shape shape(text);
  Rect rect;
  if (!shape.symbol('{') || !shape.pair(rect.origin.x, rect.origin.y) || !shape.symbol(',') ||
      !shape.pair(rect.size.width, rect.size.height) || !shape.symbol('}') || !shape.finished())
    return std::nullopt;
  return rect;
}

std::optional<SpriteSheetData> SpriteSheet::load(const std::string& name) {
  FileUtils& files = FileUtils::getInstance();
  std::string path = files.fullPathForFilename(name);
  std::optional<std::string> text = path.empty() ? std::nullopt : FileUtils::readFile(path);
  if (!text) {
    logOnce("SpriteSheet: cannot find the sheet \"" + name + "\"");
    return std::nullopt;
  }
  std::string fault;
  // The reason comes back in `fault`, so a malformed sheet gives one log line that names the
  // sheet, and nullopt instead of an empty one.
  Dictionary* dictionary = PropertyList::parse(*text, fault);
  if (!fault.empty()) {
    logOnce("SpriteSheet: the sheet \"" + name + "\" is malformed (" + fault + ")");
    return std::nullopt;
  }
  std::optional<SpriteSheetData> sheet = fromDictionary(*dictionary, name);
  // Set last because fromDictionary knows only the name, not where the file was found.
  if (sheet) sheet->sheetPath = path;
  return sheet;
}

// Copies everything into plain values, so the result does not depend on `sheet` staying alive.
std::optional<SpriteSheetData> SpriteSheet::fromDictionary(const Dictionary& sheet,
                                                           const std::string& sheetName) {
  const Dictionary* frames = sheet.dictionaryForKey("frames");
  if (!frames) {
    logOnce("SpriteSheet: \"" + sheetName + "\" has no \"frames\" dictionary");
    return std::nullopt;
  }
  SpriteSheetData data;
  data.frames.reserve(frames->count());
  std::size_t skipped = 0;
  for (const std::string& frameName : frames->keys()) {
    const Dictionary* entry = frames->dictionaryForKey(frameName);
    std::optional<Rect> rect = entry ? parseRect(entry->valueForKey("frame")) : std::nullopt;
    // A zero width or height is allowed. Past this check `entry` is not null, since a rectangle is
    // read only from an existing entry; the lines below rely on that.
    if (!rect || rect->size.width < 0 || rect->size.height < 0) {
      ++skipped;
      continue;
    }
    SpriteSheetFrame frame;
    frame.rect = *rect;
    frame.rotated = entry->boolForKey("rotated");
    frame.offset = parsePoint(entry->valueForKey("offset")).value_or(Vec2{});
    // Without a readable source size the frame counts as untrimmed, which fits the zero offset
    // used by default.
    frame.sourceSize = parseSize(entry->valueForKey("sourceSize")).value_or(rect->size);
    // `second` is true only for a name not yet stored, so frameNames lists each stored frame once
    // and holds no skipped one.
    if (data.frames.insert_or_assign(frameName, frame).second) data.frameNames.push_back(frameName);
  }
  if (skipped > 0)
    logOnce("SpriteSheet: \"" + sheetName + "\": skipped " + std::to_string(skipped) +
            " frame(s) without a readable \"frame\" rectangle");

  const Dictionary* metadata = sheet.dictionaryForKey("metadata");
  if (metadata) {
    // The second key is consulted only when the first gives an empty name; if both do, the name is
    // derived from the sheet's own below.
    data.textureFileName = metadata->valueForKey("realTextureFileName");
    if (data.textureFileName.empty())
      data.textureFileName = metadata->valueForKey("textureFileName");
    data.textureSize = parseSize(metadata->valueForKey("size")).value_or(Size{});
  }
  // The picture beside the sheet is searched under its bare name.
  if (data.textureFileName.empty()) data.textureFileName = fileNameOf(withPngExtension(sheetName));
  return data;
}

}  // namespace engine

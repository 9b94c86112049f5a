// DrawList: what one frame (or one render-texture pass) asks the renderer to draw, in order.
// The scene graph walks itself into this list; back ends turn it into pixels. Commands are plain
// data in design coordinates; text and texture names are interned so a frame allocates nothing
// once the list has reached its steady size.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

// Small integer handle of a picture file name, of a render target, or of a font name.
using TextureId = int;
inline constexpr TextureId kNoTexture = -1;

// A table of interned names. The process keeps two: picture files (TextureNames) and fonts
// (FontNames).
class NameRegistry {
 public:
  // The same name always gives the same id; ids count up from 0.
  int idFor(const std::string& name);
  // Empty for an unknown id.
  const std::string& nameOf(int id) const;
  int count() const { return static_cast<int>(names_.size()); }

 protected:
  NameRegistry() = default;

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> ids_;
};

// Picture files (full paths), render targets and the placeholder.
class TextureNames final : public NameRegistry {
 public:
  static TextureNames& getInstance();
};

class FontNames final : public NameRegistry {
 public:
  static FontNames& getInstance();
};

enum class DrawKind {
  Quad,        // a textured rectangle: a sprite, one glyph, one nine-patch piece
  RadialQuad,  // a textured rectangle revealed clockwise from 12 o'clock up to `percent`
  SolidRect,   // a filled rectangle (coloured layers)
  Text,        // a system-font label
  PushClip,    // scissor: intersect the clip with `clipRect` (window space in design units)
  PopClip,
  BeginTarget,  // draw into render target `texture` of `size` until EndTarget
  EndTarget,
};

enum class BlendMode {
  Normal,    // source over
  Additive,  // glows
  MaskOut,   // destination alpha reduced by source alpha: the source's shape becomes a hole
  MaskIn,    // destination kept only where the source is opaque
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Center, Bottom };

struct DrawCommand {
  DrawKind kind = DrawKind::Quad;
  // Node-to-world transform; the command's rectangle is (0, 0, size) in node space.
  AffineTransform transform;
  Size size;
  Color4B color;  // tint and displayed opacity
  BlendMode blend = BlendMode::Normal;

  // Quad / RadialQuad
  TextureId texture = kNoTexture;
  Rect sourceRect;       // in the texture's pixels, y downward from the top left
  bool rotated = false;  // the sheet stores the frame turned 90 degrees clockwise
  bool flipX = false;
  bool flipY = false;
  bool gray = false;    // grey drawing mode: luminance of the texel, its alpha kept
  float percent = 100;  // RadialQuad only

  // Text
  const std::string* text = nullptr;  // valid for the frame that made the list
  int font = -1;                      // FontNames::getInstance() id
  float fontSize = 0;
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  Color4B strokeColor{0, 0, 0, 0};
  float strokeSize = 0;

  // PushClip
  Rect clipRect;

  // Every member alike; texts by where they are, so equal commands may still differ in text.
  bool operator==(const DrawCommand&) const = default;
};

class DrawList {
 public:
  void clear() { commands_.clear(); }
  DrawCommand& add(DrawKind kind) {
    commands_.emplace_back();
    commands_.back().kind = kind;
    return commands_.back();
  }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  std::size_t size() const { return commands_.size(); }

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace engine

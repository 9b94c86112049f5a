// UiInspect: reads back what the visual nodes of engine/ui show, for tests: a sprite's frame
// name or picture file, a label's text (any of the three label kinds, or a menu item's label),
// the per-glyph visibility of a bitmap-font label, and draw commands of the last frame.
#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {
class Node;
}

namespace testing_support {

// The sheet frame name a sprite shows, else its picture file; empty for a node that is no
// sprite. A missing picture or frame is still reported by the name asked for (showsPlaceholder
// tells that the placeholder stands in for it).
std::string spriteShows(const engine::Node* node);
// True when a sprite, atlas label or nine-patch draws the missing-picture placeholder, or a
// label's font is missing (placeholder glyphs, or the system font standing in for a font file).
bool showsPlaceholder(const engine::Node* node);
// The text of a LabelTTF, LabelBMFont or LabelAtlas, or of the label inside a MenuItemLabel;
// empty for other nodes.
std::string labelText(const engine::Node* node);
// For a LabelBMFont: one entry per character position, true where a glyph is visible.
std::vector<bool> glyphVisibility(const engine::Node* node);
std::size_t visibleGlyphCount(const engine::Node* node);
// The commands of `kind` in `list`, in order.
std::vector<const engine::DrawCommand*> commandsOfKind(const engine::DrawList& list,
                                                       engine::DrawKind kind);

}  // namespace testing_support

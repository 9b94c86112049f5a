// UiInspect: test-side readers of engine/ui nodes.
#include "tests/support/UiInspect.h"

#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"

namespace testing_support {

using namespace engine;

// The frame name wins over the file when the sprite has both. Null or a node that is no sprite
// gives an empty string.
std::string spriteShows(const Node* node) {
  auto* sprite = dynamic_cast<const Sprite*>(node);
  if (!sprite) return {};
  if (!sprite->getShownFrameName().empty()) return sprite->getShownFrameName();
  return sprite->getShownFile();
}

// Labels with a font report a missing font instead of a placeholder picture. Null and other node
// types count as showing none.
bool showsPlaceholder(const Node* node) {
  if (auto* sprite = dynamic_cast<const Sprite*>(node)) return sprite->isShowingPlaceholder();
  if (auto* atlas = dynamic_cast<const LabelAtlas*>(node)) return atlas->isShowingPlaceholder();
  if (auto* patch = dynamic_cast<const Scale9Sprite*>(node)) return patch->isShowingPlaceholder();
  if (auto* font = dynamic_cast<const LabelBMFont*>(node)) return font->isFontMissing();
  if (auto* label = dynamic_cast<const LabelTTF*>(node)) return label->isFontMissing();
  return false;
}

std::string labelText(const Node* node) {
  if (auto* ttf = dynamic_cast<const LabelTTF*>(node)) return ttf->getString();
  if (auto* bitmap = dynamic_cast<const LabelBMFont*>(node)) return bitmap->getString();
  if (auto* atlas = dynamic_cast<const LabelAtlas*>(node)) return atlas->getString();
  // A menu item has no text of its own here: the question is passed on to the label it wraps.
  if (auto* item = dynamic_cast<const MenuItemLabel*>(node)) return labelText(item->getLabel());
  return {};
}

// One entry per letter, in index order; empty for anything but a LabelBMFont.
std::vector<bool> glyphVisibility(const Node* node) {
  std::vector<bool> visible;
  auto* label = dynamic_cast<const LabelBMFont*>(node);
  if (!label) return visible;
  for (std::size_t index = 0; index < label->getLetterCount(); ++index)
    visible.push_back(label->isGlyphVisible(index));
  return visible;
}

// Glyphs shown, hidden, shown count as 2. Zero can also mean that the node is not a LabelBMFont.
std::size_t visibleGlyphCount(const Node* node) {
  std::size_t count = 0;
  for (bool shown : glyphVisibility(node)) count += shown ? 1 : 0;
  return count;
}

// Keeps the list's order. The pointers refer to the list's own commands, so they are good only
// while the list lives unchanged.
std::vector<const DrawCommand*> commandsOfKind(const DrawList& list, DrawKind kind) {
  std::vector<const DrawCommand*> found;
  for (const DrawCommand& command : list.commands())
    if (command.kind == kind) found.push_back(&command);
  return found;
}

}  // namespace testing_support

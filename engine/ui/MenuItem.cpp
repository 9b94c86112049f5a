// MenuItem kinds: state-dependent looks and the callback an activation calls.
#include "engine/ui/MenuItem.h"

#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Supplies pressable items in layers: the base item tests points against its content box and runs
// the callback, and the derived kinds add looks for the normal, selected and disabled states. The
// picture kind holds up to three child nodes and shows one at a time; the label kind scales and
// tints a single child. Their overrides also call the base class, which keeps the state. The child
// slots are plain pointers, cleared in onChildRemoved when a child goes.
MenuItem* MenuItem::create(MenuCallback callback) {
  MenuItem* item = createObject<MenuItem>();
  return item && item->initWithCallback(std::move(callback)) ? item : nullptr;
}

bool MenuItem::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool MenuItem::initWithCallback(MenuCallback callback) {
  callback_ = std::move(callback);
  return true;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may drop the last other reference to the item (a screen that closes itself).
  RefPtr<MenuItem> keep(this);
  // Called through a copy, so that a callback which replaces callback_ does not destroy the
  // function that is running.
  MenuCallback callback = callback_;
  callback(this);
}

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
  // The conversion undoes the item's own position and scale, so the unscaled content size is the
  // right box: an item 100 wide at scale 2 is still tested against 0 to 100.
  Vec2 local = convertToNodeSpace(worldPoint);
  const Size& size = getContentSize();
  return Rect(0, 0, size.width, size.height).containsPoint(local);
}

// --- MenuItemSprite -----------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       MenuCallback callback) {
  MenuItemSprite* item = createObject<MenuItemSprite>();
  return item && item->initWithNodes(normal, selected, disabled, std::move(callback)) ? item
                                                                                      : nullptr;
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled,
                                   MenuCallback callback) {
  initWithCallback(std::move(callback));
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
  // Going on with the same node would remove it first, which may release its last reference, and
  // then add it again.
  if (slot == image) return;
  if (slot) removeChild(slot, true);  // clears the slot through onChildRemoved
  slot = image;
  if (image) {
    // With anchor and position at zero, the image's corner sits on the item's corner and fills the
    // box that the normal image sets.
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image);
  }
  // A new child may belong to a state that is not current, so it has to be hidden at once.
  updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(normal_, image);
  // Only the normal image sets the size, so the touch area stays the same when another state is
  // shown. Clearing the normal image keeps the last size.
  if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selected_, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

Node* MenuItemSprite::getShownImage() const {
  // Disabled is tested first and wins over selected. A state without its own image falls back to
  // the normal one, and the result is null when that is missing too.
  if (!isEnabled()) return disabled_ ? disabled_ : normal_;
  if (isSelected()) return selected_ ? selected_ : normal_;
  return normal_;
}

void MenuItemSprite::onChildRemoved(Node* child) {
  // Walks the addresses of the slots, so that the members themselves are cleared, including when
  // one node fills several slots.
  for (Node** slot : {&normal_, &selected_, &disabled_})
    if (*slot == child) *slot = nullptr;
  updateImages();
}

void MenuItemSprite::updateImages() {
  Node* shown = getShownImage();
  // Comparing with the shown node handles the fallback: with no selected image, the normal one
  // stays visible during a press.
  for (Node* image : {normal_, selected_, disabled_})
    if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
  // The base call comes first because updateImages reads the new state.
  MenuItem::selected();
  updateImages();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImages();
}

// --- MenuItemImage ------------------------------------------------------------------------

namespace {
Node* pictureNode(const std::string& name, bool frame) {
  // An empty name leaves the slot null, and getShownImage then uses the normal picture for that
  // state.
  if (name.empty()) return nullptr;
  return frame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     MenuCallback callback) {
  // The empty name means no disabled picture, so a disabled item looks like a normal one.
  return create(normalFile, selectedFile, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, MenuCallback callback) {
  MenuItemImage* item = createObject<MenuItemImage>();
  return item && item->initWithNames(normalFile, selectedFile, disabledFile, false,
                                     std::move(callback))
             ? item
             : nullptr;
}

MenuItemImage* MenuItemImage::createWithFrameNames(const std::string& normalFrame,
                                                   const std::string& selectedFrame,
                                                   const std::string& disabledFrame,
                                                   MenuCallback callback) {
  MenuItemImage* item = createObject<MenuItemImage>();
  return item && item->initWithNames(normalFrame, selectedFrame, disabledFrame, true,
                                     std::move(callback))
             ? item
             : nullptr;
}

bool MenuItemImage::initWithNames(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, bool frames, MenuCallback callback) {
  // A missing normal picture still gives a pressable item: it shows the placeholder.
  Node* normalNode = frames ? Sprite::createWithSpriteFrameName(normal) : Sprite::create(normal);
  return initWithNodes(normalNode, pictureNode(selected, frames), pictureNode(disabled, frames),
                       std::move(callback));
}

void MenuItemImage::setNormalPicture(const std::string& file) {
  setNormalImage(Sprite::create(file));
}
void MenuItemImage::setSelectedPicture(const std::string& file) {
  setSelectedImage(pictureNode(file, false));
}
void MenuItemImage::setDisabledPicture(const std::string& file) {
  setDisabledImage(pictureNode(file, false));
}
void MenuItemImage::setNormalFrameName(const std::string& frame) {
  setNormalImage(Sprite::createWithSpriteFrameName(frame));
}
void MenuItemImage::setSelectedFrameName(const std::string& frame) {
  setSelectedImage(pictureNode(frame, true));
}
void MenuItemImage::setDisabledFrameName(const std::string& frame) {
  setDisabledImage(pictureNode(frame, true));
}

// --- MenuItemLabel ------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, MenuCallback callback) {
  MenuItemLabel* item = createObject<MenuItemLabel>();
  return item && item->initWithLabel(label, std::move(callback)) ? item : nullptr;
}

bool MenuItemLabel::initWithLabel(Node* label, MenuCallback callback) {
  // Refused before anything is stored, which makes the create functions return null.
  if (!label) return false;
  initWithCallback(std::move(callback));
  setLabel(label);
  return true;
}

void MenuItemLabel::setLabel(Node* label) {
  if (label_) removeChild(label_, true);
  label_ = label;
  if (!label_) return;
  label_->setAnchorPoint({0, 0});
  label_->setPosition(0, 0);
  // The colour the label arrives with is kept, because setEnabled(true) puts it back after the
  // disabled tint.
  enabledColor_ = label_->getColor();
  addChild(label_);
  setContentSize(label_->getContentSize());
}

void MenuItemLabel::onChildRemoved(Node* child) {
  // The item keeps its content size, so it can still be pressed without a label.
  if (child == label_) label_ = nullptr;
}

void MenuItemLabel::selected() {
  // The old state is read before the base call changes it, so a repeated call does not scale
  // again: 1 becomes 1.2, not 1.44.
  if (isEnabled() && !isSelected()) {
    originalScale_ = getScale();
    // The growth is relative to the item's own scale, so 0.5 becomes 0.6.
    setScale(originalScale_ * 1.2f);
  }
  MenuItem::selected();
}

void MenuItemLabel::unselected() {
  if (isEnabled() && isSelected()) setScale(originalScale_);
  MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
  // Compared before the base call, so the colour is set only when the state really changes.
  if (isEnabled() != enabled && label_) label_->setColor(enabled ? enabledColor_ : disabledColor_);
  MenuItem::setEnabled(enabled);
}

MenuItemFont* MenuItemFont::create(const std::string& text, const std::string& fontName,
                                   float fontSize, MenuCallback callback) {
  MenuItemFont* item = createObject<MenuItemFont>();
  LabelTTF* label = LabelTTF::create(text, fontName, fontSize);
  // A label that could not be made is null here, and initWithLabel then fails.
  return item && item->initWithLabel(label, std::move(callback)) ? item : nullptr;
}

}  // namespace engine

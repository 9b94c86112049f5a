// EditBox: focus, text editing through the host's text input, and the shown label.
#include "engine/ui/EditBox.h"

#include "engine/core/Utf8.h"
#include "engine/ui/ClipNode.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {
namespace {
// Edits the text of whichever box holds the keyboard focus; the focus is one pointer shared by all
// boxes, so at most one has it. A touch that begins and ends on an enabled box focuses it, and
// typed or erased characters then change text_, refresh the label and are reported to the
// delegate, in that order. The label is derived from the text, placeholder, flag and colours by
// updateLabel(), so a change to one of these has to be followed by that call.
EditBox* focusedBox = nullptr;
constexpr float kTextMargin = 8;
}  // namespace

EditBox::~EditBox() {
  // focused() must not hand out a destroyed box; the delegate is not told in this case.
  if (focusedBox == this) focusedBox = nullptr;
}

EditBox* EditBox::create(Size size, Scale9Sprite* background) {
  EditBox* box = createObject<EditBox>();
  return box && box->initWithSize(size, background) ? box : nullptr;
}

EditBox* EditBox::create(Size size, const std::string& backgroundFile) {
  return create(size, backgroundFile.empty() ? nullptr : Scale9Sprite::create(backgroundFile));
}

bool EditBox::initWithSize(Size size, Scale9Sprite* background) {
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(size);
  if (background) {
    background_ = background;
    background_->setContentSize(size);
    background_->setAnchorPoint({0, 0});
    background_->setPosition(0, 0);
    background_->setCascadeOpacityEnabled(true);
    addChild(background_);
  }
  label_ =
      LabelTTF::create("", fontName_, fontSize_, {}, TextAlign::Left, TextVerticalAlign::Center);
  // Anchored at the middle of its left edge, the label starts kTextMargin from the left and is
  // centred vertically: in a box 40 high it sits at (8, 20).
  label_->setAnchorPoint({0, 0.5f});
  label_->setPosition(kTextMargin, size.height / 2);
  label_->setCascadeOpacityEnabled(true);
  addChild(label_, 1);
  updateLabel();
  return true;
}

EditBox* EditBox::focused() { return focusedBox; }

void EditBox::attachWithIME() {
  if (focusedBox == this || !enabled_) return;
  // The previous box lets go first, so its delegate hears the end before this box's delegate hears
  // the beginning.
  if (focusedBox) focusedBox->detachWithIME();
  focusedBox = this;
  if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::detachWithIME() {
  if (focusedBox != this) return;
  // Cleared before the delegate is called, so isFocused() is already false there and a nested call
  // returns at once.
  focusedBox = nullptr;
  if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

bool EditBox::insertText(const std::string& utf8) {
  std::string accepted;
  bool returnPressed = false;
  std::size_t length = utf8::length(text_);
  for (char32_t code : utf8::decode(utf8)) {
    if (code == U'\n' || code == U'\r') {
      // Outside multi-line mode a line break ends the input and what follows it is dropped:
      // "ab\ncd" inserts "ab" and then counts as return.
      if (inputMode_ != EditBoxInputMode::Any) {
        returnPressed = true;
        break;
      }
      code = U'\n';
    } else if (code < 0x20 || code == 0x7F) {
      continue;
    }
    // Tested after the line-break branch, so a lone return still works in a full box. With a limit
    // of 5 and 4 characters present, typing "xy" adds only "x".
    if (maxLength_ > 0 && length >= maxLength_) break;
    utf8::append(accepted, code);
    ++length;
  }
  // The delegate may close the screen that holds the box.
  RefPtr<EditBox> keep(this);
  bool changed = !accepted.empty();
  if (changed) {
    text_ += accepted;
    textChanged();
  }
  if (returnPressed) {
    if (delegate_) delegate_->editBoxReturn(this);
    // Does nothing if the delegate has already taken the focus away in editBoxReturn().
    detachWithIME();
  }
  return changed;
}

bool EditBox::deleteBackward() {
  if (!utf8::popBack(text_)) return false;
  RefPtr<EditBox> keep(this);
  textChanged();
  return true;
}

void EditBox::textChanged() {
  updateLabel();
  if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  // No delegate call here: editBoxTextChanged() is sent for typing and erasing, not for text set
  // by code.
  updateLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  updateLabel();
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
  inputFlag_ = flag;
  updateLabel();
}

void EditBox::setFontName(const std::string& fontName) {
  fontName_ = fontName;
  // updateLabel() does not pass on the font name, so it is set on the label directly.
  if (label_) label_->setFontName(fontName);
}

void EditBox::setFontSize(float size) {
  if (size <= 0) return;
  fontSize_ = size;
  updateLabel();
}

void EditBox::setFontColor(Color3B color) {
  fontColor_ = color;
  updateLabel();
}

void EditBox::setPlaceholderFontColor(Color3B color) {
  placeholderColor_ = color;
  updateLabel();
}

void EditBox::setPlaceholderFontSize(float size) {
  placeholderFontSize_ = size > 0 ? size : 0;
  updateLabel();
}

const std::string& EditBox::getDisplayedText() const {
  // Checked before the password flag, so a placeholder is shown unmasked.
  if (text_.empty()) return placeholder_;
  return inputFlag_ == EditBoxInputFlag::Password ? masked_ : text_;
}

void EditBox::updateLabel() {
  // One '*' per character, not per byte. This comes before the label check so that
  // getDisplayedText() is right even without a label.
  if (inputFlag_ == EditBoxInputFlag::Password) masked_.assign(utf8::length(text_), '*');
  if (!label_) return;
  bool showingPlaceholder = text_.empty();
  label_->setFontSize(showingPlaceholder && placeholderFontSize_ > 0 ? placeholderFontSize_
                                                                     : fontSize_);
  label_->setColor(showingPlaceholder ? placeholderColor_ : fontColor_);
  label_->setString(getDisplayedText());
}

void EditBox::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) detachWithIME();
}

void EditBox::onEnter() {
  Node::onEnter();
  touches_.setActive(true);
}

void EditBox::onExit() {
  // A box that leaves the scene gives up the focus, and the press is forgotten below so that a
  // late touch end cannot focus it again.
  detachWithIME();
  touches_.setActive(false);
  pressTouch_ = -1;
  Node::onExit();
}

void EditBox::onChildRemoved(Node* child) {
  if (child == background_) background_ = nullptr;
  if (child == label_) label_ = nullptr;
}

void EditBox::visit(VisitState& state) {
  if (!isVisible()) return;
  AffineTransform world = state.parentTransform * getNodeToParentTransform();
  const Size& size = getContentSize();
  visitClipped(*this, state, world.apply(Rect{0, 0, size.width, size.height}));
}

bool EditBox::containsWorldPoint(Vec2 worldPoint) const {
  Vec2 local = convertToNodeSpace(worldPoint);
  const Size& size = getContentSize();
  return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool EditBox::onTouchBegan(Touch* touch) {
  const bool shown = isRunning() && isShownAt(touch->getLocation());
  // A touch beside the box, or on a hidden or disabled one, ends editing and is left unclaimed.
  if (!shown || !enabled_ || !containsWorldPoint(touch->getLocation())) {
    if (isFocused()) detachWithIME();
    return false;
  }
  pressTouch_ = touch->getId();
  return true;
}

void EditBox::onTouchEnded(Touch* touch) {
  if (touch->getId() != pressTouch_) return;
  pressTouch_ = -1;
  // The focus is given on release, and only if the finger is still over the box.
  if (containsWorldPoint(touch->getLocation())) attachWithIME();
}

}  // namespace engine

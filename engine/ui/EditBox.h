// EditBox: a one-line (or multi-line) text field with a nine-patch background, a placeholder
// shown while it is empty, a maximum length in characters, a return-key kind, font and colours,
// password masking and a delegate. A tap on the box gives it the keyboard focus; a touch
// elsewhere takes the focus away. The host's text input reaches the focused box through
// EditBox::focused(): insertText(utf8) for typed text and deleteBackward() for the erase key; a
// '\n' in single-line mode is the return key (the delegate hears of it, then editing ends).
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine {

class EditBox;
class LabelTTF;
class Scale9Sprite;

enum class KeyboardReturnType { Default, Done, Send, Search, Go };
enum class EditBoxInputMode { SingleLine, Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal };
enum class EditBoxInputFlag {
  None,
  Password,
  Sensitive,
  InitialCapsWord,
  InitialCapsSentence,
  InitialCapsAllCharacters
};

class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;
  virtual void editBoxEditingDidBegin(EditBox* box) {}
  virtual void editBoxEditingDidEnd(EditBox* box) {}
  virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
  virtual void editBoxReturn(EditBox* box) {}
};

class EditBox : public Node, public TargetedTouchDelegate {
 protected:
  EditBox() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static constexpr int kDefaultTouchPriority = -128;

  ~EditBox() override;
  // `background` may be null (no frame drawn); it is stretched to `size`.
  static EditBox* create(Size size, Scale9Sprite* background = nullptr);
  static EditBox* create(Size size, const std::string& backgroundFile);
  bool initWithSize(Size size, Scale9Sprite* background);

  // The box with the keyboard focus, or null. The host sends typed text here.
  static EditBox* focused();
  void attachWithIME();
  void detachWithIME();
  bool isFocused() const { return focused() == this; }
  // Inserts what fits under the maximum length (control characters dropped); true when the
  // text changed.
  bool insertText(const std::string& utf8);
  // Removes the last character; true when there was one.
  bool deleteBackward();

  // Sets the text as it is (the maximum length limits typing only).
  void setText(const std::string& text);
  const std::string& getText() const { return text_; }
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder_; }
  // In characters; 0 means no limit.
  void setMaxLength(unsigned length) { maxLength_ = length; }
  unsigned getMaxLength() const { return maxLength_; }
  void setReturnType(KeyboardReturnType type) { returnType_ = type; }
  KeyboardReturnType getReturnType() const { return returnType_; }
  void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
  EditBoxInputMode getInputMode() const { return inputMode_; }
  void setInputFlag(EditBoxInputFlag flag);
  EditBoxInputFlag getInputFlag() const { return inputFlag_; }
  void setFontName(const std::string& fontName);
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  void setFontColor(Color3B color);
  Color3B getFontColor() const { return fontColor_; }
  void setPlaceholderFontColor(Color3B color);
  void setPlaceholderFontSize(float size);
  void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
  EditBoxDelegate* getDelegate() const { return delegate_; }
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setTouchPriority(int priority) { touches_.setPriority(priority); }
  int getTouchPriority() const { return touches_.getPriority(); }
  // What the box shows now: the text (masked for passwords) or the placeholder.
  const std::string& getDisplayedText() const;
  // The label that shows it; null once it was removed.
  LabelTTF* getLabel() const { return label_; }
  Scale9Sprite* getBackground() const { return background_; }

  void onEnter() override;
  void onExit() override;
  // Long text is cut at the box's edges.
  void visit(VisitState& state) override;
  bool onTouchBegan(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;

 protected:
  void onChildRemoved(Node* child) override;

 private:
  bool containsWorldPoint(Vec2 worldPoint) const;
  void updateLabel();
  void textChanged();

  std::string text_;
  std::string placeholder_;
  std::string masked_;
  unsigned maxLength_ = 0;
  KeyboardReturnType returnType_ = KeyboardReturnType::Default;
  EditBoxInputMode inputMode_ = EditBoxInputMode::SingleLine;
  EditBoxInputFlag inputFlag_ = EditBoxInputFlag::None;
  std::string fontName_ = "Helvetica";
  float fontSize_ = 20;
  Color3B fontColor_ = colors::white;
  float placeholderFontSize_ = 0;  // 0: the font size
  Color3B placeholderColor_ = colors::gray;
  EditBoxDelegate* delegate_ = nullptr;
  bool enabled_ = true;
  // Touches beside the box are seen (to give up the focus) but not claimed, so they still
  // reach what lies there; a touch on the box is the box's alone.
  TouchRegistration touches_{this, nullptr, kDefaultTouchPriority, true};
  int pressTouch_ = -1;
  // Children, forgotten when removed: a box without its label keeps its text but shows none.
  Scale9Sprite* background_ = nullptr;
  LabelTTF* label_ = nullptr;
};

}  // namespace engine

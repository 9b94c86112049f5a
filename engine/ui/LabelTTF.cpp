// LabelTTF: system-font text, measured once per change and drawn as one Text command.
#include "engine/ui/LabelTTF.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Keeps a label's text, font and box, and turns a change that can alter its size into a new
// content size. The setters store their value and call updateLayout, which takes a fixed box as it
// is or asks the renderer to measure the text. Font changes go through useFont, so that the name,
// its id and the missing flag change together. draw measures nothing: it copies the kept state
// into one command.
bool endsWith(const std::string& text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = text[text.size() - tail.size() + i];
    // Only the text is folded to lower case, so `tail` has to be given in lower case: "Title.TTF"
    // ends with ".ttf".
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

bool namesFontFile(const std::string& fontName) {
  return endsWith(fontName, ".ttf") || endsWith(fontName, ".ttc") || endsWith(fontName, ".otf");
}
}  // namespace

LabelTTF* LabelTTF::create() { return createObject<LabelTTF>(); }

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           Size dimensions, TextAlign align, TextVerticalAlign verticalAlign) {
  LabelTTF* label = createObject<LabelTTF>();
  if (!label || !label->initWithString(text, fontName, fontSize, dimensions, align, verticalAlign))
    return nullptr;
  return label;
}

bool LabelTTF::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  useFont(fontName_);
  updateLayout();
  return true;
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              Size dimensions, TextAlign align, TextVerticalAlign verticalAlign) {
  text_ = text;
  useFont(fontName.empty() ? std::string("Helvetica") : fontName);
  // A size of zero or less becomes 12 here, while setFontSize ignores such a value and keeps the
  // old size.
  fontSize_ = fontSize > 0 ? fontSize : 12;
  dimensions_ = dimensions;
  align_ = align;
  verticalAlign_ = verticalAlign;
  updateLayout();
  return true;
}

void LabelTTF::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  updateLayout();
}

void LabelTTF::setFontName(const std::string& fontName) {
  if (fontName == fontName_ || fontName.empty()) return;
  useFont(fontName);
  updateLayout();
}

void LabelTTF::useFont(const std::string& fontName) {
  // init passes fontName_ itself, so this can be a self-assignment, which std::string allows.
  fontName_ = fontName;
  fontId_ = FontNames::getInstance().idFor(fontName_);
  // Only a name with a font file ending is looked up, so "Arial" never counts as missing.
  fontMissing_ =
      namesFontFile(fontName_) && FileUtils::getInstance().fullPathForFilename(fontName_).empty();
  // The same line as the window renderer's, so that one missing font makes one line.
  if (fontMissing_) logOnce("text: font file " + fontName_ + " not found, using the system font");
}

void LabelTTF::setFontSize(float fontSize) {
  if (fontSize <= 0 || fontSize == fontSize_) return;
  fontSize_ = fontSize;
  updateLayout();
}

void LabelTTF::setDimensions(Size dimensions) {
  dimensions_ = dimensions;
  updateLayout();
}

void LabelTTF::enableStroke(Color3B color, float size) {
  strokeColor_ = color;
  strokeSize_ = size > 0 ? size : 0;
}

void LabelTTF::updateLayout() {
  if (dimensions_.width > 0 && dimensions_.height > 0) {
    setContentSize(dimensions_);
    return;
  }
  Size measured =
      Renderer::getInstance().measureText(text_, fontName_, fontSize_, dimensions_.width);
  // With a box of 200 by 0 the text is measured against a width of 200. The width is then put back
  // to 200, so that a short line still has the whole box to align in; the height stays as
  // measured.
  if (dimensions_.width > 0) measured.width = dimensions_.width;
  setContentSize(measured);
}

void LabelTTF::draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) {
  if (text_.empty()) return;
  DrawCommand& command = list.add(DrawKind::Text);
  command.transform = world;
  command.size = getContentSize();
  command.color = displayed;
  // The command points at text_ and holds no copy, so the label must stay alive with its text
  // unchanged until the list has been drawn.
  command.text = &text_;
  command.font = fontId_;
  command.fontSize = fontSize_;
  command.align = align_;
  command.verticalAlign = verticalAlign_;
  if (strokeSize_ > 0) {
    // The stroke takes the displayed alpha, so it fades together with the text.
    command.strokeColor = {strokeColor_.r, strokeColor_.g, strokeColor_.b, displayed.a};
    command.strokeSize = strokeSize_;
  }
}

std::string LabelTTF::debugDescription() const { return "label text=" + text_; }

}  // namespace engine

// LabelTTF: a system-font text label (font name, size, an optional box, horizontal and vertical
// alignment, colour, stroke). Its content size comes from Renderer::measureText and is kept until
// the text or font changes; drawing appends one Text command that points at the kept text.
// A font name that names a font file (.ttf, .ttc, .otf) which cannot be found is logged once and
// the system font stands in for it; other names ("Helvetica", "Arial") mean the system font.
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace engine {

class LabelTTF : public Node {
 protected:
  LabelTTF() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static LabelTTF* create();
  // A zero `dimensions` sizes the label to its text; a zero height grows the box to the
  // wrapped text.
  static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                          Size dimensions = {}, TextAlign align = TextAlign::Center,
                          TextVerticalAlign verticalAlign = TextVerticalAlign::Top);
  bool init() override;
  bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                      Size dimensions, TextAlign align, TextVerticalAlign verticalAlign);

  virtual void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& fontName);
  const std::string& getFontName() const { return fontName_; }
  // True when the font names a file that cannot be found (the system font is shown instead).
  bool isFontMissing() const { return fontMissing_; }
  void setFontSize(float fontSize);
  float getFontSize() const { return fontSize_; }
  void setDimensions(Size dimensions);
  Size getDimensions() const { return dimensions_; }
  void setHorizontalAlignment(TextAlign align) { align_ = align; }
  TextAlign getHorizontalAlignment() const { return align_; }
  void setVerticalAlignment(TextVerticalAlign align) { verticalAlign_ = align; }
  TextVerticalAlign getVerticalAlignment() const { return verticalAlign_; }
  void enableStroke(Color3B color, float size);
  void disableStroke() { strokeSize_ = 0; }
  bool isStrokeEnabled() const { return strokeSize_ > 0; }
  Color3B getStrokeColor() const { return strokeColor_; }
  float getStrokeSize() const { return strokeSize_; }

  std::string debugDescription() const override;

  void draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) override;

 private:
  void updateLayout();
  void useFont(const std::string& fontName);

  std::string text_;
  std::string fontName_ = "Helvetica";
  int fontId_ = -1;
  bool fontMissing_ = false;
  float fontSize_ = 12;
  Size dimensions_;
  TextAlign align_ = TextAlign::Center;
  TextVerticalAlign verticalAlign_ = TextVerticalAlign::Top;
  Color3B strokeColor_ = colors::black;
  float strokeSize_ = 0;
};

}  // namespace engine

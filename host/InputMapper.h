// InputMapper: turns the window's SDL events into the engine's input. The left mouse button is
// finger 0 at design coordinates (through the show-all mapping, at any window size and pixel
// density; a press on a letter-box bar is no touch, and a dragged finger stays on the design
// area's edge), so a click is a tap, a drag a slide and a held button a long press. Escape is the
// back key, F1 or M the menu key, typed text goes to the focused edit box. The wheel scrolls the
// list under the pointer as a drag would (never the board: it is no list).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Director.h"

union SDL_Event;

namespace host {

class InputMapper {
 public:
  // Where typed text goes; the host connects it to the focused edit box.
  using TextSink = std::function<void(const std::string& text)>;
  using EraseSink = std::function<void()>;
  void setTextSink(TextSink sink) { textSink_ = std::move(sink); }
  void setEraseSink(EraseSink sink) { eraseSink_ = std::move(sink); }
  // Both sinks to the edit box that has the focus at the time (none: the text is dropped).
  void typeIntoFocusedEditBox();

  // Handles one event against the current mapping; true when it was input that it took.
  bool handle(const SDL_Event& event, const engine::ViewMapping& view);

  // Window coordinates (points from the top left; `pixelsPerPoint` frame pixels each) to design
  // coordinates.
  static engine::Vec2 toDesign(int windowX, int windowY, const engine::ViewMapping& view,
                               float pixelsPerPoint = 1);
  // Whether a design point lies on the design area (not on a letter-box bar), and the nearest
  // point of the design area.
  static bool onScreen(engine::Vec2 design, const engine::ViewMapping& view);
  static engine::Vec2 toScreenEdge(engine::Vec2 design, const engine::ViewMapping& view);
  bool fingerDown() const { return fingerDown_; }
  // A HiDPI window has more pixels than points: its mouse events come in points, the frame (and
  // with it the mapping) in pixels. The host sets the ratio from the window and its renderer.
  void setPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio > 0 ? ratio : 1; }

 private:
  engine::Vec2 mapPoint(int windowX, int windowY, const engine::ViewMapping& view) const {
    return toDesign(windowX, windowY, view, pixelsPerPoint_);
  }

  // The wheel's notches (`down` toward a list's later rows, `right` toward its right) to the
  // front-most list under the design point; true when one took them.
  static bool scrollListAt(engine::Vec2 design, float down, float right);

  bool fingerDown_ = false;
  float pixelsPerPoint_ = 1;
  engine::Vec2 lastPoint_;
  TextSink textSink_;
  EraseSink eraseSink_;
};

}  // namespace host

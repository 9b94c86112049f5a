// InputMapper: turns the window's SDL events into the engine's input. The left mouse button is
// finger 0 at design coordinates (through the show-all mapping; a press on a letter-box bar is no
// touch, and a dragged finger stays on the design area's edge), Escape is the back key, F1 or M
// the menu key, typed text goes to the focused edit box.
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

  // Window coordinates (pixels from the top left) to design coordinates.
  static engine::Vec2 toDesign(int windowX, int windowY, const engine::ViewMapping& view);
  // Whether a design point lies on the design area (not on a letter-box bar), and the nearest
  // point of the design area.
  static bool onScreen(engine::Vec2 design, const engine::ViewMapping& view);
  static engine::Vec2 toScreenEdge(engine::Vec2 design, const engine::ViewMapping& view);
  bool fingerDown() const { return fingerDown_; }

 private:
  bool fingerDown_ = false;
  engine::Vec2 lastPoint_;
  TextSink textSink_;
  EraseSink eraseSink_;
};

}  // namespace host

// InputMapper: SDL mouse, key and text events to engine touches, keys and edit-box text.
#include "host/InputMapper.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"

namespace host {

namespace {
constexpr int kFinger = 0;
// Design points a list moves for one notch of the wheel: about a row of the game's lists.
constexpr float kWheelStep = 80;

// The scroll views in the tree under `node`, in drawing order (the last one drawn on top).
void collectScrollViews(engine::Node* node, std::vector<engine::ScrollView*>& views) {
  if (auto* view = dynamic_cast<engine::ScrollView*>(node)) views.push_back(view);
  for (engine::Node* child : node->getChildren()) collectScrollViews(child, views);
}
}  // namespace

bool InputMapper::scrollListAt(engine::Vec2 design, float down, float right) {
  engine::Scene* scene = engine::Director::getInstance().getRunningScene();
  if (!scene) return false;
  std::vector<engine::ScrollView*> views;
  collectScrollViews(scene, views);
  for (auto view = views.rbegin(); view != views.rend(); ++view) {
    // A finger dragged up by a notch shows the rows below; dragged left, the columns beyond.
    const bool sideways = (*view)->getDirection() == engine::ScrollView::Direction::Horizontal;
    const engine::Vec2 delta = sideways ? engine::Vec2(-(down + right) * kWheelStep, 0)
                                        : engine::Vec2(-right * kWheelStep, down * kWheelStep);
    if ((*view)->scrollByWheel(design, delta)) return true;
  }
  return false;
}

engine::Vec2 InputMapper::toDesign(int windowX, int windowY, const engine::ViewMapping& view,
                                   float pixelsPerPoint) {
  engine::Vec2 frame(static_cast<float>(windowX) * pixelsPerPoint,
                     view.frameSize.height - static_cast<float>(windowY) * pixelsPerPoint);
  return view.frameToDesign(frame);
}

bool InputMapper::onScreen(engine::Vec2 design, const engine::ViewMapping& view) {
  return design.x >= 0 && design.y >= 0 && design.x <= view.designSize.width &&
         design.y <= view.designSize.height;
}

engine::Vec2 InputMapper::toScreenEdge(engine::Vec2 design, const engine::ViewMapping& view) {
  return {std::clamp(design.x, 0.0f, view.designSize.width),
          std::clamp(design.y, 0.0f, view.designSize.height)};
}

void InputMapper::typeIntoFocusedEditBox() {
  setTextSink([](const std::string& text) {
    if (engine::EditBox* box = engine::EditBox::focused()) box->insertText(text);
  });
  setEraseSink([] {
    if (engine::EditBox* box = engine::EditBox::focused()) box->deleteBackward();
  });
}

bool InputMapper::handle(const SDL_Event& event, const engine::ViewMapping& view) {
  engine::TouchDispatcher& touches = engine::TouchDispatcher::getInstance();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT || fingerDown_) return false;
      lastPoint_ = mapPoint(event.button.x, event.button.y, view);
      // The letter-box bars show nothing, and a phone has no screen there to touch.
      if (!onScreen(lastPoint_, view)) return false;
      fingerDown_ = true;
      touches.touchBegan(kFinger, lastPoint_);
      return true;
    case SDL_MOUSEMOTION:
      if (!fingerDown_) return false;
      // A finger dragged off the screen stays on its edge.
      lastPoint_ = toScreenEdge(mapPoint(event.motion.x, event.motion.y, view), view);
      touches.touchMoved(kFinger, lastPoint_);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !fingerDown_) return false;
      fingerDown_ = false;
      lastPoint_ = toScreenEdge(mapPoint(event.button.x, event.button.y, view), view);
      touches.touchEnded(kFinger, lastPoint_);
      return true;
    case SDL_MOUSEWHEEL: {
      if (fingerDown_) return false;  // the list follows the finger meanwhile
      const engine::Vec2 at = mapPoint(event.wheel.mouseX, event.wheel.mouseY, view);
      if (!onScreen(at, view)) return false;
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      return scrollListAt(at, -event.wheel.preciseY * flip, event.wheel.preciseX * flip);
    }
    case SDL_WINDOWEVENT:
      // A finger cannot stay down while the window is gone; the game must not wait for its end.
      if (fingerDown_ && (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                          event.window.event == SDL_WINDOWEVENT_LEAVE)) {
        fingerDown_ = false;
        touches.touchCancelled(kFinger, lastPoint_);
        return true;
      }
      return false;
    case SDL_KEYDOWN: {
      if (event.key.repeat) return false;
      SDL_Keycode key = event.key.keysym.sym;
      bool typing = SDL_IsTextInputActive() && textSink_;
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        touches.backKey();
        return true;
      }
      if (key == SDLK_F1 || key == SDLK_MENU || (key == SDLK_m && !typing)) {
        touches.menuKey();
        return true;
      }
      if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && typing) {
        textSink_("\n");  // the edit box's return key
        return true;
      }
      if (key == SDLK_BACKSPACE && typing && eraseSink_) {
        eraseSink_();
        return true;
      }
      return false;
    }
    case SDL_TEXTINPUT:
      if (!textSink_) return false;
      textSink_(event.text.text);
      return true;
    default:
      return false;
  }
}

}  // namespace host

// The host's input: the left mouse button is finger 0 at design coordinates through the show-all
// mapping (the letter-box bars are no screen), Escape the back key, F1 or M the menu key (M only
// while no text is being typed), and typed text goes to the focused edit box.
#include "host/InputMapper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/EngineHarness.h"

using namespace engine;

namespace {

struct Recorder : TargetedTouchDelegate, KeyDelegate {
  bool onTouchBegan(Touch* touch) override {
    events.push_back({'b', touch->getLocation()});
    return true;
  }
  void onTouchMoved(Touch* touch) override { events.push_back({'m', touch->getLocation()}); }
  void onTouchEnded(Touch* touch) override { events.push_back({'e', touch->getLocation()}); }
  void onTouchCancelled(Touch* touch) override { events.push_back({'c', touch->getLocation()}); }
  void onBackKey() override { ++backs; }
  void onMenuKey() override { ++menus; }
  std::vector<std::pair<char, Vec2>> events;
  int backs = 0;
  int menus = 0;
};

ViewMapping showAll(float width, float height) {
  ViewMapping view;
  view.frameSize = Size(width, height);
  view.designSize = Size(640, 960);
  view.scale = std::min(width / 640, height / 960);
  view.letterboxOrigin = Vec2((width - 640 * view.scale) / 2, (height - 960 * view.scale) / 2);
  return view;
}

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
  }
  return event;
}

SDL_Event key(SDL_Keycode code) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = code;
  return event;
}

class InputMapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_StopTextInput();
    TouchDispatcher::getInstance().addTargetedDelegate(&recorder, 0, true);
    TouchDispatcher::getInstance().addKeyDelegate(&recorder);
  }
  void TearDown() override {
    TouchDispatcher::getInstance().removeDelegate(&recorder);
    TouchDispatcher::getInstance().removeKeyDelegate(&recorder);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  testing_support::EngineHarness harness;
  Recorder recorder;
  host::InputMapper input;
};

TEST_F(InputMapperTest, LeftButtonDragIsOneFingerAtDesignCoordinates) {
  struct Case {
    ViewMapping view;
    float pixelsPerPoint;
    SDL_Point down, move, up;
  };
  // A half-size window, a square one letter-boxed left and right (scale 5/6, 133 px bars), and
  // a HiDPI window of 320 x 480 points drawn on 640 x 960 pixels (its events come in points).
  const Case cases[] = {
      {showAll(320, 480), 1, {160, 240}, {200, 240}, {200, 0}},
      {showAll(800, 800), 1, {400, 400}, {400 + 50, 400}, {400 + 50, 0}},
      {showAll(640, 960), 2, {160, 240}, {200, 240}, {200, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view.frameSize.width);
    recorder.events.clear();
    input.setPixelsPerPoint(c.pixelsPerPoint);
    float scale = c.view.scale / c.pixelsPerPoint;  // design units per window point, inverted
    EXPECT_TRUE(input.handle(mouse(SDL_MOUSEBUTTONDOWN, c.down.x, c.down.y), c.view));
    EXPECT_TRUE(input.handle(mouse(SDL_MOUSEMOTION, c.move.x, c.move.y), c.view));
    EXPECT_TRUE(input.handle(mouse(SDL_MOUSEBUTTONUP, c.up.x, c.up.y), c.view));
    EXPECT_FALSE(input.handle(mouse(SDL_MOUSEMOTION, 10, 10), c.view)) << "no finger is down";
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0].first, 'b');
    EXPECT_NEAR(recorder.events[0].second.x, 320, 0.5);
    EXPECT_NEAR(recorder.events[0].second.y, 480, 0.5);
    EXPECT_EQ(recorder.events[1].first, 'm');
    EXPECT_NEAR(recorder.events[1].second.x, 320 + (c.move.x - c.down.x) / scale, 0.5);
    EXPECT_EQ(recorder.events[2].first, 'e');
    EXPECT_NEAR(recorder.events[2].second.y, 960, 0.5)
        << "the window's top row is the design's top";
  }
}

TEST_F(InputMapperTest, TheLetterBoxBarsAreNoScreenToTouch) {
  ViewMapping view = showAll(800, 800);  // bars of 133 px left and right
  EXPECT_FALSE(input.handle(mouse(SDL_MOUSEBUTTONDOWN, 50, 400), view));
  EXPECT_FALSE(input.handle(mouse(SDL_MOUSEBUTTONUP, 50, 400), view));
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_FALSE(input.fingerDown());

  // A finger dragged out over a bar and lifted there stays on the screen's edge.
  input.handle(mouse(SDL_MOUSEBUTTONDOWN, 400, 400), view);
  input.handle(mouse(SDL_MOUSEMOTION, 790, 400), view);
  input.handle(mouse(SDL_MOUSEBUTTONUP, 10, 400), view);
  ASSERT_EQ(recorder.events.size(), 3u);
  EXPECT_NEAR(recorder.events[1].second.x, 640, 1e-3);
  EXPECT_NEAR(recorder.events[1].second.y, 480, 0.5);
  EXPECT_EQ(recorder.events[2].first, 'e');
  EXPECT_NEAR(recorder.events[2].second.x, 0, 1e-3);
}

TEST_F(InputMapperTest, OtherButtonsAreNoFingerAndLosingTheWindowCancelsTheTouch) {
  ViewMapping view = showAll(640, 960);
  EXPECT_FALSE(input.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), view));
  EXPECT_TRUE(recorder.events.empty());
  input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 100), view);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_TRUE(input.handle(lost, view));
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[1].first, 'c');
  EXPECT_FALSE(input.fingerDown());
}

TEST_F(InputMapperTest, TheWheelScrollsTheListUnderThePointerAsADragWould) {
  // A list of 300 x 300 points at (100, 100) over 900 points of rows, shown from its top.
  ViewMapping view = showAll(320, 480);  // half size: window point = design point / 2
  Scene* scene = Scene::create();
  ScrollView* list = ScrollView::create(Size(300, 300));
  list->setDirection(ScrollView::Direction::Vertical);
  list->setPosition({100, 100});
  list->setContainerSize(Size(300, 900));
  list->setContentOffset(list->minContainerOffset());
  scene->addChild(list);
  harness.run(scene);
  auto wheel = [&](int x, int y, float notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    event.wheel.preciseY = notches;  // positive: away from the person, toward the top
    return input.handle(event, view);
  };
  struct Step {
    int x, y;
    float notches;
    bool taken;
    float offsetY;
  };
  const Step steps[] = {
      {125, 365, -1, true, -600 + 80},   // over the list, toward the person: the rows below
      {125, 365, -2, true, -600 + 240},  //
      {125, 365, 10, true, -600},        // back up, no further than the top
      {20, 20, -1, false, -600},         // beside the list: nothing to scroll
      {125, 365, -20, true, 0},          // down to its last rows, no further
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.notches);
    EXPECT_EQ(wheel(step.x, step.y, step.notches), step.taken);
    EXPECT_NEAR(list->getContentOffset().y, step.offsetY, 1e-3);
  }
  // While the button is down the list follows the finger, not the wheel.
  input.handle(mouse(SDL_MOUSEBUTTONDOWN, 125, 365), view);
  EXPECT_FALSE(wheel(125, 365, 1));
  EXPECT_NEAR(list->getContentOffset().y, 0, 1e-3);
  input.handle(mouse(SDL_MOUSEBUTTONUP, 125, 365), view);
}

TEST_F(InputMapperTest, EscapeIsBackAndF1OrMIsMenuUnlessTyping) {
  ViewMapping view = showAll(640, 960);
  std::string typed;
  input.setTextSink([&](const std::string& text) { typed += text; });
  input.handle(key(SDLK_ESCAPE), view);
  input.handle(key(SDLK_F1), view);
  input.handle(key(SDLK_m), view);
  EXPECT_EQ(recorder.backs, 1);
  EXPECT_EQ(recorder.menus, 2);

  SDL_StartTextInput();
  input.handle(key(SDLK_m), view);  // an 'm' being typed, not the menu
  EXPECT_EQ(recorder.menus, 2);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "草m", sizeof text.text.text);
  EXPECT_TRUE(input.handle(text, view));
  input.handle(key(SDLK_RETURN), view);
  EXPECT_EQ(typed, "草m\n");
  SDL_StopTextInput();
}

TEST_F(InputMapperTest, TypingGoesIntoTheFocusedEditBoxOnly) {
  ViewMapping view = showAll(640, 960);
  Scene* scene = Scene::create();
  EditBox* name = EditBox::create(Size(300, 60));
  EditBox* other = EditBox::create(Size(300, 60));
  name->setInputMode(EditBoxInputMode::SingleLine);
  scene->addChild(name);
  scene->addChild(other);
  harness.run(scene);
  input.typeIntoFocusedEditBox();
  auto type = [&](const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return input.handle(event, view);
  };

  EXPECT_TRUE(type("lost"));  // no box has the focus: dropped
  name->attachWithIME();
  SDL_StartTextInput();
  type("草地");
  type("x");
  input.handle(key(SDLK_BACKSPACE), view);
  type("ok");
  EXPECT_EQ(name->getText(), "草地ok");
  EXPECT_EQ(other->getText(), "");
  input.handle(key(SDLK_RETURN), view);  // a one-line box closes on Return
  EXPECT_FALSE(name->isFocused());
  type("late");
  EXPECT_EQ(name->getText(), "草地ok");
  SDL_StopTextInput();
}

}  // namespace

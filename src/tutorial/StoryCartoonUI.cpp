// StoryCartoonUI: the four comic pages and their steps (see the header).
#include "tutorial/StoryCartoonUI.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/CStringManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/ClipNode.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFrame.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveBy;
using engine::MoveTo;
using engine::Sequence;
using engine::Vec2;

namespace {
// Seconds between two picture changes in flipThrough, for page 1 and page 3.
constexpr float kFrameStep = 0.1f;
constexpr float kPage3FrameStep = 0.19f;
const char* const kStepKey = "StoryCartoonUI::step";
}  // namespace

// Null or empty text quietly means speed 1. Text that does not begin with a number, or gives zero,
// a negative or an infinite value, is logged and also means 1. Only the leading number counts, so
// "1.5x" gives 1.5.
float StoryCartoonUI::animationSpeed(const char* text) {
  if (text == nullptr || *text == '\0') return 1;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || !std::isfinite(value) || value <= 0) {
    engine::log("ANISPEED \"%s\" is not a positive number: the comic runs at speed 1", text);
    return 1;
  }
  return static_cast<float>(value);
}

bool StoryCartoonUI::init() {
  if (!CBaseUI::init()) return false;
  setTouchEnabled(false);
  engine::Director& director = engine::Director::getInstance();
  // This scales time for everything the director runs, not just the comic.
  director.setTimeScale(animationSpeed(CStringManager::getInst()->getString("ANISPEED")));
  win_ = director.getWinSize();
  // The frames must be in the cache before show() at the end of init, which already builds the
  // first panels by frame name; win_ has to be set by then as well.
  engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("story_cartoon.plist");
  mask_ = engine::Sprite::create("ui_mask.png");
  const engine::Size maskSize = mask_->getContentSize();
  // Stretches the picture over the whole window, for example by 10 for a 64-point picture in a
  // 640-point window; an empty picture is left alone to avoid dividing by zero.
  if (maskSize.width > 0 && maskSize.height > 0) {
    mask_->setScaleX(win_.width / maskSize.width);
    mask_->setScaleY(win_.height / maskSize.height);
  }
  mask_->setPosition(win_.width / 2, win_.height / 2);
  addChild(mask_, 0);
  // The panels sit on their own node above the stretched dimming picture, so that their
  // positions are window points rather than points of the stretched picture.
  page_ = engine::Node::create();
  addChild(page_, 1);
  show();
  return true;
}

// A class that declares show() hides the base's show(bool) from its callers; this forwards to it.
void StoryCartoonUI::show(bool flag) { CBaseUI::show(flag); }

// Turns to the next page. Each page hands its steps to playSteps, runStep works through them,
// startDelayTime waits after the last one, and its callback comes back here. After page 4 the
// panels are cleared and showOver_, if set, is called.
void StoryCartoonUI::show() {
  page_->removeAllChildren();
  const int page = nextPage_++;
  switch (page) {
    case 1:
      showStoryCartoon1();
      break;
    case 2:
      showStoryCartoon2();
      break;
    case 3:
      showStoryCartoon3();
      break;
    case 4:
      showStoryCartoon4();
      break;
    default:
      if (showOver_) showOver_();
      break;
  }
}

void StoryCartoonUI::startDelayTime() {
  // At most one page-end wait may be pending, as two would turn two pages. Tag 1 marks this wait
  // and tag 2 the wait between steps.
  stopActionByTag(1);
  engine::Action* wait = runAction(Sequence::create(
      DelayTime::create(kPageEndSeconds), CallFunc::create([this] { delayTimeCallback(); })));
  wait->setTag(1);
}

void StoryCartoonUI::delayTimeCallback() { show(); }

// panelName(1, 8) gives "story_cartoon01_08.png".
std::string StoryCartoonUI::panelName(int page, int number) {
  char name[48];
  std::snprintf(name, sizeof name, "story_cartoon%02d_%02d.png", page, number);
  return name;
}

engine::Sprite* StoryCartoonUI::deSprite(const std::string& file) {
  engine::Sprite* sprite = engine::Sprite::create(file);
  // With the anchor at the top left, positions in the pages name a panel's top-left corner, and y
  // grows upwards: y = H - M leaves a gap of M below the window's top.
  sprite->setAnchorPoint({0, 1});
  page_->addChild(sprite);
  return sprite;
}

engine::Sprite* StoryCartoonUI::deSpriteWithFrameName(const std::string& frame) {
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
  sprite->setAnchorPoint({0, 1});
  page_->addChild(sprite);
  return sprite;
}

engine::Sprite* StoryCartoonUI::panel(int page, int number) {
  return deSpriteWithFrameName(panelName(page, number));
}

void StoryCartoonUI::playSteps(std::vector<Step> steps) {
  // Kept in a member because the steps run later from callbacks, after the caller's list is gone.
  steps_ = std::move(steps);
  runStep(0);
}

// A step's wait counts from its start, not from the end of its animation, so a wait shorter than
// the animation lets the next step overlap it. Past the last index the page-end wait begins.
void StoryCartoonUI::runStep(std::size_t index) {
  if (index >= steps_.size()) {
    startDelayTime();
    return;
  }
  steps_[index].show();
  engine::Action* wait =
      runAction(Sequence::create(DelayTime::create(steps_[index].wait),
                                 CallFunc::create([this, index] { runStep(index + 1); })));
  wait->setTag(2);
}

namespace {

// Changes `sprite`'s picture to each of `frames` in turn, `step` seconds apart.
void flipThrough(engine::Sprite* sprite, const std::vector<std::string>& frames, float step) {
  std::vector<engine::FiniteTimeAction*> actions;
  for (const std::string& frame : frames) {
    // The delay comes first, so the sprite's own picture is seen for one step too: five frames at
    // 0.1 put the last one up after 0.5 seconds.
    actions.push_back(DelayTime::create(step));
    // The name is captured by value, since the list no longer exists when the callback runs.
    actions.push_back(CallFunc::create([sprite, frame] { sprite->setSpriteFrame(frame); }));
  }
  sprite->runAction(Sequence::create(actions));
}

// A drop from `from` to `to` followed by one bounce of `height` points.
void dropAndBounce(engine::Sprite* sprite, Vec2 from, Vec2 to, float dropSeconds, float height,
                   float bounceSeconds) {
  sprite->setPosition(from);
  // The sprite ends exactly at `to`, because the second bounce move cancels the first. The whole
  // takes dropSeconds plus twice bounceSeconds.
  sprite->runAction(Sequence::create(MoveTo::create(dropSeconds, to),
                                     MoveBy::create(bounceSeconds, {0, height}),
                                     MoveBy::create(bounceSeconds, {0, -height})));
}

}  // namespace

// The waits add up to 5.1 seconds before the page-end wait starts.
void StoryCartoonUI::showStoryCartoon1() {
  const float W = win_.width, H = win_.height, M = kMargin;
  playSteps({
      {[=, this] {
         engine::Sprite* p = panel(1, 1);
         // Starts one panel width left of the window, just out of sight, and slides in to the
         // margin.
         p->setPosition(-p->getContentSize().width, H - M);
         p->runAction(MoveTo::create(0.4f, {M, H - M}));
       },
       0.4f},
      {[=, this] {
         engine::Sprite* p = panel(1, 2);
         const float w = p->getContentSize().width;
         p->setPosition(W, H - M);
         p->runAction(MoveTo::create(0.4f, {W - w - M, H - M}));
       },
       0.4f},
      {[=, this] {
         engine::Sprite* p = panel(1, 3);
         p->setPosition(W - p->getContentSize().width - M, H - 140);
       },
       1.0f},
      {[=, this] {
         engine::Sprite* six = panel(1, 6);
         const engine::Size s6 = six->getContentSize();
         // The top edge at height + M leaves the bottom edge M above the window's bottom.
         six->setPosition(W - s6.width - M, s6.height + M);
         engine::Sprite* four = panel(1, 4);
         four->setPosition(M, four->getContentSize().height + M);
         for (engine::Sprite* p : {six, four}) {
           // Made transparent first so that the fade starts from nothing. It lasts 1 second but
           // the step waits only 0.4, so panel 5 appears while both are still fading in.
           p->setOpacity(0);
           p->runAction(engine::FadeIn::create(1.0f));
         }
       },
       0.4f},
      {[=, this] {
         engine::Sprite* p = panel(1, 5);
         p->setPosition(M, p->getContentSize().height + M);
       },
       0.8f},
      {[this] {
         engine::Sprite* p = panel(1, 7);
         p->setPosition(25, 600);
         std::vector<std::string> frames;
         // Panels 8 to 12 replace the picture of panel 7. The step waits 5 * 0.1 seconds, so panel
         // 13 follows as the last picture comes up.
         for (int n = 8; n <= 12; ++n) frames.push_back(panelName(1, n));
         flipThrough(p, frames, kFrameStep);
       },
       5 * kFrameStep},
      {[this] { panel(1, 13)->setPosition(360, 560); }, 0.6f},
      {[this] { panel(1, 14)->setPosition(35, 170); }, 0.8f},
      {[this] { panel(1, 15)->setPosition(290, 166); }, 0.1f},
      {[this] { panel(1, 17)->setPosition(260, 150); }, 0.1f},
      {[this] { panel(1, 18)->setPosition(25, 125); }, 0},
  });
}

void StoryCartoonUI::showStoryCartoon2() {
  const float W = win_.width, H = win_.height;
  playSteps({
      {[=, this] {
         deSprite("story_cartoon_bg_02.png")->setPosition(0, H);
         engine::Sprite* back = deSprite("story_cartoon_princessbk.png");
         // Centred so that the card narrows towards its middle in the next step, which finds it by
         // tag 20.
         back->setAnchorPoint({0.5f, 0.5f});
         back->setPosition(W / 2, H / 2);
         back->setTag(20);
       },
       1.0f},
      {[this] {
         if (engine::Node* card = page_->getChildByTag(20)) {
           // Shrinking the width to 0 at full height looks like a card turning edge-on; the front
           // then appears in the same place when the 0.2 seconds are over.
           card->runAction(engine::ScaleTo::create(0.2f, 0, 1));
         }
       },
       0.2f},
      {[=, this] {
         engine::Sprite* front = deSprite("story_cartoon_princessfr.png");
         front->setAnchorPoint({0.5f, 0.5f});
         front->setPosition(W / 2, H / 2);
         front->setScale(0.8f);
         // ScaleBy multiplies the current scale, so the front ends at 0.8 * 1.1 = 0.88.
         front->runAction(engine::ScaleBy::create(0.1f, 1.1f));
       },
       0.6f},
      {[=, this] {
         engine::Sprite* p = panel(2, 2);
         // A quarter of the free width lies on the left: a 440-point panel in a 640-point window
         // stands at x = 50.
         const float x = (W - p->getContentSize().width) / 4;
         // Falls from 400 to 215, rises to 250 and settles at 215, in 0.38 of the step's 1.0
         // seconds.
         dropAndBounce(p, {x, 400}, {x, 215}, 0.16f, 35, 0.11f);
       },
       1.0f},
      {[this] { panel(2, 3)->setPosition(30, 920); }, 0},
  });
}

void StoryCartoonUI::showStoryCartoon3() {
  const float W = win_.width, H = win_.height, M = kMargin;
  playSteps({
      {[=, this] { panel(3, 1)->setPosition(M, H - M); }, 0.7f},
      {[=, this] {
         engine::Sprite* p = panel(3, 2);
         p->setPosition(W - p->getContentSize().width - M, H - M);
       },
       0.7f},
      {[this] {
         engine::Sprite* p = panel(3, 3);
         p->setPosition(295, 940);
         // Picture 4 comes after 0.19 seconds and picture 5 after 0.38; the extra 1.1 in the wait
         // is the time picture 5 stands before the next panel.
         flipThrough(p, {panelName(3, 4), panelName(3, 5)}, kPage3FrameStep);
       },
       2 * kPage3FrameStep + 1.1f},
      {[=, this] { panel(3, 6)->setPosition(M, 620); }, 1.1f},
      {[this] { panel(3, 7)->setPosition(290, 620); }, 1.0f},
      {[=, this] {
         engine::Sprite* p = panel(3, 8);
         const float h = p->getContentSize().height;
         // With its top edge at 0 the panel lies just below the window; it rises until its bottom
         // edge is M above the window's bottom.
         p->setPosition(M, 0);
         p->runAction(MoveTo::create(0.7f, {M, h + M}));
       },
       0.8f},
      {[this] { panel(3, 9)->setPosition(30, 390); }, 0},
  });
}

void StoryCartoonUI::showStoryCartoon4() {
  const float W = win_.width, H = win_.height, M = kMargin;
  playSteps({
      {[=, this] {
         panel(4, 1)->setPosition(M, H - M);
         panel(4, 2)->setPosition(M, H - M - 117);
         // The background lies with its bottom-left corner on the origin.
         engine::Sprite* background = deSprite("story_cartoon_bg_01.png");
         background->setAnchorPoint({0, 0});
         background->setPosition(0, 0);
         // The clip area covers y from 560 to 960. The panel starts with its top edge at 560, so
         // it is fully cut off, and rises into view as if from behind an edge.
         engine::ClipNode* window = engine::ClipNode::create({0, 560, 640, 400});
         page_->addChild(window);
         // Built directly rather than through panel(), which would put it on page_, outside the
         // clipping.
         engine::Sprite* p = engine::Sprite::createWithSpriteFrameName(panelName(4, 3));
         p->setAnchorPoint({0, 1});
         const float h = p->getContentSize().height;
         p->setPosition(M, 560);
         window->addChild(p);
         p->runAction(MoveBy::create(0.4f, {0, h + M}));
       },
       0.7f},
      {[=, this] {
         engine::Sprite* p = panel(4, 4);
         p->setPosition(W - p->getContentSize().width - 8, H - M);
       },
       0.6f},
      {[this] { panel(4, 5)->setPosition(30, 895); }, 1.5f},
      {[=, this] {
         // Falls from 770 to 710 and bounces up to 760 and back, 0.29 seconds in all.
         dropAndBounce(panel(4, 6), {M, 770}, {M, 710}, 0.15f, 50, 0.07f);
       },
       1.5f},
      {[=, this] {
         engine::Sprite* p = panel(4, 7);
         const float h = p->getContentSize().height;
         p->setPosition(M, 0);
         p->runAction(MoveTo::create(0.6f, {M, h + M}));
       },
       0.8f},
  });
}

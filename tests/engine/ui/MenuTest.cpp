// Menus: pressing items by touch, dragging off and back, disabled items and menus letting
// touches through, and the touch priority against other handlers.
#include <gtest/gtest.h>

#include "engine/core/Touch.h"
#include "engine/ui/ClipNode.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/UiInspect.h"

namespace ui_tests {
namespace {

using namespace engine;
using testing_support::spriteShows;

struct Handler : TargetedTouchDelegate {
  bool claims = true;
  int began = 0;
  int ended = 0;
  bool onTouchBegan(Touch*) override {
    ++began;
    return claims;
  }
  void onTouchEnded(Touch*) override { ++ended; }
};

class MenuTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    writePicture("btn_n.png", 60, 40);
    writePicture("btn_s.png", 60, 40);
    writePicture("btn_d.png", 60, 40);
    item = MenuItemImage::create("btn_n.png", "btn_s.png", "btn_d.png", [this](Ref* sender) {
      ++clicks;
      lastSender = sender;
    });
    item->setPosition(200, 300);  // covers x 170..230, y 280..320
    menu = Menu::create({item});
    scene()->addChild(menu);
    frame();
  }
  void TearDown() override {
    TouchDispatcher::getInstance().removeDelegate(static_cast<TargetedTouchDelegate*>(&other));
    UiFixture::TearDown();
  }

  MenuItemImage* item = nullptr;
  Menu* menu = nullptr;
  int clicks = 0;
  Ref* lastSender = nullptr;
  Handler other;
};

TEST_F(MenuTest, TapOnItemActivatesItOnceWithItselfAsSender) {
  EXPECT_EQ(spriteShows(item->getShownImage()), "btn_n.png");
  harness.touchDown(0, {210, 310});
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(spriteShows(item->getShownImage()), "btn_s.png");
  EXPECT_EQ(clicks, 0);
  harness.touchUp(0, {210, 310});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(lastSender, item);
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(spriteShows(item->getShownImage()), "btn_n.png");
}

TEST_F(MenuTest, DraggingOffUnselectsAndBackReselects) {
  harness.touchDown(0, {200, 300});
  harness.touchMove(0, {400, 600});
  EXPECT_FALSE(item->isSelected());
  harness.touchMove(0, {205, 305});
  EXPECT_TRUE(item->isSelected());
  harness.touchUp(0, {205, 305});
  EXPECT_EQ(clicks, 1);

  harness.touchDown(0, {200, 300});
  harness.touchMove(0, {400, 600});
  harness.touchUp(0, {400, 600});
  EXPECT_EQ(clicks, 1);  // lifted off the item: nothing
  // Lifted elsewhere without a move in between.
  harness.touchDown(0, {200, 300});
  harness.touchUp(0, {500, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(MenuTest, DisabledItemLetsTheTouchReachHandlersBeneath) {
  TouchDispatcher::getInstance().addTargetedDelegate(&other, 0, true);
  item->setEnabled(false);
  EXPECT_EQ(spriteShows(item->getShownImage()), "btn_d.png");
  harness.tap({200, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(other.began, 1);

  item->setEnabled(true);
  harness.tap({200, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(other.began, 1);  // the menu swallowed it

  menu->setEnabled(false);
  harness.tap({200, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(other.began, 2);

  menu->setEnabled(true);
  menu->setVisible(false);
  harness.tap({200, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(other.began, 3);
}

TEST_F(MenuTest, TouchBesideItemsIsNotClaimed) {
  TouchDispatcher::getInstance().addTargetedDelegate(&other, 0, true);
  harness.tap({10, 10});
  EXPECT_EQ(other.began, 1);
  EXPECT_EQ(clicks, 0);
}

// A pop-up that grows from nothing starts at scale 0: its items cover no point until they have
// a size, wherever the finger lands (the screen's corner at the world origin included).
TEST_F(MenuTest, ItemCollapsedToZeroScaleCoversNoPoint) {
  Node* panel = Node::create();
  scene()->addChild(panel);
  auto* inner = MenuItemImage::create("btn_n.png", "", [this](Ref*) { ++clicks; });
  inner->setPosition(100, 100);
  Menu* innerMenu = Menu::create({inner});
  panel->addChild(innerMenu);
  struct Case {
    const char* what;
    Node* collapsed;
    MenuItem* pressed;
    Vec2 centre;  // where the item stands at full size
  };
  for (const Case& c : {Case{"the item itself", item, item, {200, 300}},
                        Case{"a parent", panel, inner, {100, 100}}}) {
    SCOPED_TRACE(c.what);
    c.collapsed->setScale(0);
    frame();
    for (Vec2 point : {Vec2{1, 1}, c.centre}) {
      EXPECT_FALSE(c.pressed->containsWorldPoint(point));
      harness.tap(point);
    }
    c.collapsed->setScale(1);
  }
  EXPECT_EQ(clicks, 0);
  harness.tap({210, 310});
  EXPECT_EQ(clicks, 1);
}

// An item standing partly outside a clipping parent (a row scrolled half out of a list) is
// pressed only on its drawn part.
TEST_F(MenuTest, ItemIsPressedOnlyWhereItsClippingParentShowsIt) {
  menu->setEnabled(false);
  ScrollView* list = ScrollView::create({300, 100});
  list->setPosition(0, 600);  // shows y 600..700
  ClipNode* clip = ClipNode::create(Rect(0, 0, 300, 100));
  clip->setPosition(320, 600);
  for (Node* parent : std::initializer_list<Node*>{list->getContainer(), clip}) {
    auto* row = MenuItemImage::create("btn_n.png", "", [this](Ref*) { ++clicks; });
    row->setPosition(150, 100);  // covers y 80..120 of the parent: its top half is cut away
    parent->addChild(Menu::create({row}));
  }
  scene()->addChild(list);
  scene()->addChild(clip);
  frame();
  struct Case {
    Vec2 point;
    int clicks;
  };
  for (const Case& c :
       {Case{{150, 710}, 0}, Case{{150, 690}, 1}, Case{{470, 715}, 0}, Case{{470, 685}, 1}}) {
    clicks = 0;
    harness.tap(c.point);
    EXPECT_EQ(clicks, c.clicks) << c.point.x << "," << c.point.y;
  }
  clip->setClippingEnabled(false);
  clicks = 0;
  harness.tap({470, 715});
  EXPECT_EQ(clicks, 1) << "without clipping the whole item is drawn and pressed";
}

TEST_F(MenuTest, TouchPriorityOrdersMenuAgainstOtherHandlers) {
  // A swallowing overlay served before the menu takes the touch.
  TouchDispatcher::getInstance().addTargetedDelegate(&other, -200, true);
  harness.tap({200, 300});
  EXPECT_EQ(other.began, 1);
  EXPECT_EQ(clicks, 0);
  // Raised above the overlay, the menu is served first and swallows.
  menu->setTouchPriority(-300);
  EXPECT_EQ(menu->getTouchPriority(), -300);
  harness.tap({200, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(other.began, 1);
}

TEST_F(MenuTest, SecondFingerIsLeftToOthersWhileOneIsTracked) {
  TouchDispatcher::getInstance().addTargetedDelegate(&other, 0, true);
  harness.touchDown(0, {200, 300});
  harness.touchDown(1, {205, 305});
  EXPECT_EQ(other.began, 1);
  harness.touchUp(1, {205, 305});
  EXPECT_EQ(clicks, 0);
  harness.touchUp(0, {200, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(MenuTest, CallbackThatRemovesTheMenuIsSafe) {
  item->setCallback([this](Ref*) {
    ++clicks;
    menu->removeFromParent();
  });
  harness.tap({200, 300});
  frame();
  EXPECT_EQ(clicks, 1);
  harness.tap({200, 300});  // gone from the dispatcher too
  EXPECT_EQ(clicks, 1);
}

TEST_F(MenuTest, ItemsFromFrameNamesAndLabelsShowTheirState) {
  MenuItemImage* empty = MenuItemImage::create("btn_n.png", "", [](Ref*) {});
  empty->selected();
  EXPECT_EQ(spriteShows(empty->getShownImage()), "btn_n.png");  // no selected picture
  MenuItemFont* font = MenuItemFont::create("Start Edit", "Arial", 24);
  EXPECT_EQ(testing_support::labelText(font), "Start Edit");
  font->selected();
  EXPECT_FLOAT_EQ(font->getScale(), 1.2f);
  font->unselected();
  EXPECT_FLOAT_EQ(font->getScale(), 1.0f);
}

}  // namespace
}  // namespace ui_tests

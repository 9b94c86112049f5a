// Widgets whose parts are removed from outside (`widget->removeAllChildren()`, a part's
// removeFromParent) forget those parts: a later state change, touch or frame reaches no freed
// node (the sanitizer build turns any such reach into a failure) and the widget says what it
// has left.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/EditBox.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TableView.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_tests {
namespace {

using namespace engine;

// Data for the table case: five rows of 300 by 100 make 500 points of content behind a view 250
// high, so some rows lie outside it until the table scrolls.
struct Rows : TableViewDataSource {
  Size cellSizeForTable(TableView*) override { return {300, 100}; }
  unsigned numberOfCellsInTableView(TableView*) override { return 5; }
  // A cell the table offers for reuse is handed back as it is, and a new one is made when there is
  // none. The index is ignored because the cells carry no content.
  TableViewCell* tableCellAtIndex(TableView* table, unsigned) override {
    TableViewCell* cell = table->dequeueCell();
    return cell ? cell : TableViewCell::create();
  }
};

class ChildRemovalTest : public UiFixture {
 public:
  void SetUp() override {
    UiFixture::SetUp();
    // The 200-point width matters for part_track.png: the slider touch test works out its expected
    // value from it.
    for (const char* name :
         {"part_n.png", "part_s.png", "part_d.png", "part_track.png", "part_bar.png"})
      writePicture(name, 200, 20);
    writePicture("part_thumb.png", 30, 30);
  }
  // `widget` at the middle of the running scene, one frame drawn.
  template <class T>
  T* place(T* widget) {
    // The frame drawn here comes before any removal, so the widget has been on screen with all its
    // parts when they go.
    widget->setPosition(320, 480);
    scene()->addChild(widget);
    frame();
    return widget;
  }
  // The table view gets a pointer to this, so it is a fixture member; a local of the lambda that
  // makes the table would be gone by the time the test scrolls it.
  Rows rows;
};

// Each case: a widget, how its parts go, what is done with it afterwards, and what it must say.
struct Case {
  // Goes into SCOPED_TRACE, so that a failure inside a shared lambda tells which row it came from.
  const char* name;
  // Takes the fixture as an argument because the lambdas capture nothing but need place() and, for
  // the table, `rows`. The widget comes back already in the scene.
  std::function<Node*(ChildRemovalTest&)> make;
  std::function<void(Node*)> removeParts;
  // All the later steps get a plain Node* and cast it without a check, so each row must cast to a
  // type that fits what its own `make` built.
  std::function<void(Node*)> useAfterwards;
  std::function<void(Node*)> check;
};

void removeAll(Node* widget) { widget->removeAllChildren(); }

TEST_F(ChildRemovalTest, WidgetsForgetPartsRemovedFromOutside) {
  const Case cases[] = {
      {"menu item sprite, all parts",
       [](ChildRemovalTest& t) -> Node* {
         return t.place(MenuItemImage::create("part_n.png", "part_s.png", "part_d.png"));
       },
       removeAll,
       [](Node* node) {
         auto* item = static_cast<MenuItemSprite*>(node);
         // Goes through the selected, the normal and the disabled look in turn, so each of the
         // three removed pictures would be wanted once.
         item->selected();
         item->unselected();
         item->setEnabled(false);
       },
       [](Node* node) {
         auto* item = static_cast<MenuItemSprite*>(node);
         EXPECT_EQ(item->getNormalImage(), nullptr);
         EXPECT_EQ(item->getSelectedImage(), nullptr);
         EXPECT_EQ(item->getDisabledImage(), nullptr);
         EXPECT_EQ(item->getShownImage(), nullptr);
       }},
      {"menu item sprite, the selected picture",
       [](ChildRemovalTest& t) -> Node* {
         return t.place(MenuItemImage::create("part_n.png", "part_s.png", "part_d.png"));
       },
       [](Node* node) {
         // Takes away one picture of three: this row tests the fallback to a picture that is left,
         // while the row above tests having none.
         static_cast<MenuItemSprite*>(node)->getSelectedImage()->removeFromParent();
       },
       [](Node* node) { static_cast<MenuItemSprite*>(node)->selected(); },
       [](Node* node) {
         auto* item = static_cast<MenuItemSprite*>(node);
         EXPECT_EQ(item->getSelectedImage(), nullptr);
         EXPECT_EQ(item->getShownImage(), item->getNormalImage()) << "the normal look stands in";
         EXPECT_TRUE(item->getNormalImage()->isVisible());
       }},
      {"menu item label",
       [](ChildRemovalTest& t) -> Node* {
         return t.place(MenuItemLabel::create(LabelTTF::create("go", "Arial", 20)));
       },
       removeAll, [](Node* node) { static_cast<MenuItemLabel*>(node)->setEnabled(false); },
       [](Node* node) { EXPECT_EQ(static_cast<MenuItemLabel*>(node)->getLabel(), nullptr); }},
      {"edit box",
       [](ChildRemovalTest& t) -> Node* {
         return t.place(EditBox::create({300, 60}, "part_n.png"));
       },
       removeAll,
       [](Node* node) {
         // The text is inserted after the label has gone, so getText can return "abc" only if the
         // box stores it apart from the label.
         auto* box = static_cast<EditBox*>(node);
         box->setFontName("Arial");
         box->insertText("abc");
         box->setPlaceHolder("name");
       },
       [](Node* node) {
         auto* box = static_cast<EditBox*>(node);
         EXPECT_EQ(box->getLabel(), nullptr);
         EXPECT_EQ(box->getBackground(), nullptr);
         EXPECT_EQ(box->getText(), "abc") << "the text is kept";
       }},
      {"slider",
       [](ChildRemovalTest& t) -> Node* {
         return t.place(Slider::create("part_track.png", "part_bar.png", "part_thumb.png"));
       },
       removeAll, [](Node* node) { static_cast<Slider*>(node)->setValue(0.5f); },
       [](Node* node) {
         auto* slider = static_cast<Slider*>(node);
         EXPECT_EQ(slider->getThumb(), nullptr);
         EXPECT_EQ(slider->getProgress(), nullptr);
         // The value is kept by the slider itself, so it moves to 0.5 even with no thumb or bar to
         // show it.
         EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
       }},
      {"render texture",
       [](ChildRemovalTest& t) -> Node* { return t.place(RenderTexture::create(64, 32)); },
       removeAll,
       [](Node* node) {
         static_cast<RenderTexture*>(node)->clear({255, 0, 0, 255});
       },
       [](Node* node) {
         auto* target = static_cast<RenderTexture*>(node);
         EXPECT_EQ(target->getSprite(), nullptr);
         // Removing the sprite takes away what shows the picture, not the picture: the image keeps
         // its width of 64 and can still be cleared.
         EXPECT_EQ(target->getImage().width, 64);
       }},
      {"scroll view",
       [](ChildRemovalTest& t) -> Node* {
         ScrollView* view = ScrollView::create({200, 200});
         view->setContainerSize({200, 800});
         return t.place(view);
       },
       removeAll,
       [](Node* node) {
         auto* view = static_cast<ScrollView*>(node);
         view->setContainerSize({200, 400});
         // With a view 200 high and a container of 400, offsets from 200 - 400 = -200 up to 0 keep
         // the view filled, so -100 lies well inside that range.
         view->setContentOffset({0, -100});
       },
       [](Node* node) {
         auto* view = static_cast<ScrollView*>(node);
         // Guards the dereference below. ASSERT leaves just this lambda: the loop still removes
         // the widget and goes on to the next row.
         ASSERT_NE(view->getContainer(), nullptr);
         EXPECT_EQ(view->getContainer()->getParent(), view) << "a fresh container in place";
         EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
       }},
      {"table view",
       [](ChildRemovalTest& t) -> Node* {
         return t.place(TableView::create(&t.rows, {300, 250}));
       },
       removeAll, [](Node* node) { static_cast<TableView*>(node)->scrollToIndex(2); },
       [](Node* node) {
         auto* table = static_cast<TableView*>(node);
         // Row 2 is the one scrollToIndex asked for. It has to exist before its parent can be
         // compared with the container now in use.
         ASSERT_NE(table->cellAtIndex(2), nullptr);
         EXPECT_EQ(table->cellAtIndex(2)->getParent(), table->getContainer())
             << "the cells are shown again in the new container";
       }},
      {"bitmap-font label",
       [](ChildRemovalTest& t) -> Node* {
         // No such font is written, so the label is built from placeholder glyphs, one for each
         // character; that is enough to test their removal.
         return t.place(LabelBMFont::create("ab", "missing.fnt"));
       },
       removeAll,
       [](Node* node) {
         auto* label = static_cast<LabelBMFont*>(node);
         label->setAllGlyphsVisible(false);
         label->setGlyphVisible(0, true);
       },
       [](Node* node) {
         auto* label = static_cast<LabelBMFont*>(node);
         // The empty state has to be checked before setString below, which fills the label again.
         EXPECT_EQ(label->getLetter(0), nullptr);
         EXPECT_EQ(label->getGlyphCount(), 0u);
         label->setString("abc");
         EXPECT_EQ(label->getGlyphCount(), 3u) << "a new text gets new glyphs";
         // Three children for three letters also shows that no glyph of the old text is left among
         // them.
         EXPECT_EQ(label->getChildrenCount(), 3u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* widget = c.make(*this);
    // A null widget ends the whole test here, since the steps below would use it; the remaining
    // rows are then not run.
    ASSERT_NE(widget, nullptr);
    c.removeParts(widget);
    frame();  // the parts are freed with the frame's pool
    c.useAfterwards(widget);
    // Draws the widget once more after its state has changed, so that a part still remembered for
    // drawing would be reached here.
    frame();
    c.check(widget);
    // Clears the middle of the scene for the next row, which places its widget at the same point.
    widget->removeFromParent();
  }
}

TEST_F(ChildRemovalTest, SliderWithoutItsThumbStillTakesTouches) {
  Slider* slider = place(Slider::create("part_track.png", "part_bar.png", "part_thumb.png"));
  slider->getThumb()->removeFromParent();
  // Lets the removed thumb be freed before the touch arrives.
  frame();
  // The track is centred on x 320 and spans 220 to 420, so a tap at 370 gives (370 - 220) / 200 =
  // 0.75.
  harness.tap({320 + 50, 480});  // three quarters along the 200-point track
  EXPECT_FLOAT_EQ(slider->getValue(), 0.75f);
}

TEST_F(ChildRemovalTest, AMenuItemRemovedWhilePressedIsNotActivated) {
  int clicks = 0;
  MenuItemImage* item = MenuItemImage::create("part_n.png", "part_s.png", [&](Ref*) { ++clicks; });
  item->setPosition(320, 480);
  Menu* menu = Menu::create({item});
  scene()->addChild(menu);
  frame();
  harness.touchDown(0, {320, 480});
  // Makes sure the press was taken; without it, the null check after the removal would pass even
  // if nothing had been pressed.
  ASSERT_EQ(menu->getSelectedItem(), item);
  menu->removeAllChildren();
  EXPECT_EQ(menu->getSelectedItem(), nullptr);
  frame();
  // The finger lifts exactly where it went down, so a missing click can come only from the removal
  // and not from dragging off.
  harness.touchUp(0, {320, 480});
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace ui_tests

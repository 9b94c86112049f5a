// Extension widgets: scroll and table views (clamping, bounce, cell reuse, touched cells), the
// list view, the slider and the edit box.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TableView.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/UiInspect.h"

namespace ui_tests {
namespace {

using namespace engine;

// Drives the widgets through simulated touches in world points and checks offsets, values, shown
// cells and the calls their delegates receive. The structs here act as data source or delegate and
// record what they are told; Cells also counts the nodes it makes, which is how reuse is measured.
// World y grows upwards, so a 300 x 250 table at the origin has cell 0 at y 150 to 250, and its
// content offset rises as the list is scrolled towards its end. Widgets join the running scene and
// a frame is drawn before touches are sent.
struct Cells : TableViewDataSource, TableViewDelegate {
  unsigned count = 20;
  Size size{300, 100};
  int created = 0;
  std::vector<unsigned> touched;
  int scrolled = 0;
  Size cellSizeForTable(TableView*) override { return size; }
  unsigned numberOfCellsInTableView(TableView*) override { return count; }
  TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override {
    // Takes a recycled cell first and makes one only when there is none to reuse, so created stays
    // near the number of cells in view at once.
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
      cell = TableViewCell::create();
      ++created;
    }
    return cell;
  }
  void tableCellTouched(TableView*, TableViewCell* cell) override {
    touched.push_back(cell->getIdx());
  }
  void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
};

// Goes by cellAtIndex returning null for an index that has no cell in use at the moment. The
// result is in rising order and tells which rows are laid out, partly visible ones included.
std::vector<unsigned> shownIndices(TableView* table) {
  std::vector<unsigned> shown;
  for (unsigned idx = 0; idx < table->getCellCount(); ++idx)
    if (table->cellAtIndex(idx)) shown.push_back(idx);
  return shown;
}

class WidgetTest : public UiFixture {
 protected:
  // A 300 x 250 column of 100-point cells at the origin.
  TableView* makeTable() {
    TableView* table = TableView::create(&cells, {300, 250});
    table->setDelegate(&cells);
    scene()->addChild(table);
    frame();
    return table;
  }
  Cells cells;
};

TEST_F(WidgetTest, TableFillsFromTheTopWithOnlyVisibleCells) {
  TableView* table = makeTable();
  EXPECT_EQ(shownIndices(table), (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(table->getUsedCellCount(), 3u);
  // Cell 0 spans the top 100 points of the window.
  Vec2 corner = table->cellAtIndex(0)->convertToWorldSpace({0, 0});
  EXPECT_EQ(corner, Vec2(0, 150));
}

TEST_F(WidgetTest, TapReportsTheTouchedCellAndDragDoesNot) {
  TableView* table = makeTable();
  harness.tap({50, 200});
  harness.tap({50, 120});
  EXPECT_EQ(cells.touched, (std::vector<unsigned>{0, 1}));
  harness.drag({50, 60}, {50, 160});
  EXPECT_EQ(cells.touched.size(), 2u);
  EXPECT_GT(cells.scrolled, 0);
  // Moved up by 100: cell 0 left, cell 3 came in, on a reused node.
  EXPECT_EQ(shownIndices(table), (std::vector<unsigned>{1, 2, 3}));
  EXPECT_EQ(table->getUsedCellCount(), 3u);
  EXPECT_LE(cells.created, 4);  // four in view at once while cell 3 slid in
  harness.tap({50, 200});
  EXPECT_EQ(cells.touched.back(), 1u);
  harness.tap({50, 400});  // outside the window
  EXPECT_EQ(cells.touched.size(), 3u);
}

// The callback runs while the table is still handling the touch. The cell's index is recorded
// before reloadData, which may take that very cell out of use, and the table has to cope with its
// cells changing underneath it: 20 rows shrink to one and only index 0 is left.
TEST_F(WidgetTest, DelegateMayReloadTheTableFromATouchedCell) {
  struct Reloading : Cells {
    void tableCellTouched(TableView* table, TableViewCell* cell) override {
      Cells::tableCellTouched(table, cell);
      count = 1;
      table->reloadData();
    }
  } reloading;
  TableView* table = TableView::create(&reloading, {300, 250});
  table->setDelegate(&reloading);
  scene()->addChild(table);
  frame();
  harness.tap({50, 120});
  EXPECT_EQ(reloading.touched, (std::vector<unsigned>{1}));
  EXPECT_EQ(shownIndices(table), (std::vector<unsigned>{0}));
}

TEST_F(WidgetTest, ScrollingFarReusesAHandfulOfCells) {
  TableView* table = makeTable();
  for (unsigned idx = 0; idx < 20; ++idx) table->scrollToIndex(idx);
  // The content is 20 x 100 = 2000 points high, and the last 250 of them touch cells 17, 18 and
  // 19.
  EXPECT_EQ(shownIndices(table), (std::vector<unsigned>{17, 18, 19}));
  EXPECT_LE(cells.created, 4);
}

TEST_F(WidgetTest, ReloadWithFewCellsKeepsThemAtTheTop) {
  TableView* table = makeTable();
  // Scrolling away first gives reloadData an offset that no longer fits. Two cells fill 200 of the
  // 250 points, and they must sit at the top rather than at the bottom or out of view.
  table->scrollToIndex(10);
  cells.count = 2;
  table->reloadData();
  EXPECT_EQ(shownIndices(table), (std::vector<unsigned>{0, 1}));
  EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace({0, 0}), Vec2(0, 150));
  cells.count = 0;
  table->reloadData();
  EXPECT_EQ(table->getUsedCellCount(), 0u);
}

TEST_F(WidgetTest, ScrollClampsAtTheEndsWithoutBounce) {
  TableView* table = makeTable();
  table->setBounceable(false);
  // At the top the offset is 250 - 2000 = -1750; at the bottom it is 0. Both drags push past an
  // end and must leave the offset at that end.
  Vec2 top = table->getContentOffset();
  harness.drag({50, 200}, {50, 20});  // pulling down at the top
  EXPECT_EQ(table->getContentOffset(), top);
  table->scrollToIndex(19);
  harness.drag({50, 20}, {50, 240});  // pushing up at the bottom
  EXPECT_EQ(table->getContentOffset().y, 0);
}

// A list that starts swallowing (or moves in priority) while dragged keeps the drag: it ends
// at the list, which then takes the next drag too.
TEST_F(WidgetTest, ScrollViewKeepsItsDragWhenItsTouchSettingsChange) {
  TableView* table = makeTable();
  table->setBounceable(false);
  Vec2 top = table->getContentOffset();
  harness.touchDown(0, {50, 20});
  // The change happens between finger down and the first move. If registering anew made the view
  // lose that touch, the moves up to y 120 would not add the 100 points expected below.
  table->setSwallowsTouches(true);
  table->setTouchPriority(-5);
  harness.touchMove(0, {50, 60});
  harness.touchMove(0, {50, 120});
  harness.touchUp(0, {50, 120});
  EXPECT_FALSE(table->isDragging());
  EXPECT_EQ(table->getContentOffset().y, top.y + 100);
  harness.drag({50, 20}, {50, 120});
  EXPECT_EQ(table->getContentOffset().y, top.y + 200);
}

TEST_F(WidgetTest, BouncingViewSlidesBackAfterRelease) {
  TableView* table = makeTable();
  Vec2 top = table->getContentOffset();
  harness.drag({50, 200}, {50, 20});
  EXPECT_LT(table->getContentOffset().y, top.y);
  harness.stepFor(ScrollView::kBounceSeconds + 0.1f);
  EXPECT_EQ(table->getContentOffset(), top);
}

// A list inside a pop-up that shrinks away while a finger still drags it, and a slider in one:
// the collapsed view keeps its offset and the slider its value.
TEST_F(WidgetTest, CollapsedViewsIgnoreTheFingerAndKeepTheirState) {
  TableView* table = makeTable();
  writePicture("track.png", 200, 20);
  writePicture("progress.png", 200, 20);
  writePicture("thumb.png", 30, 30);
  Slider* slider = Slider::create("track.png", "progress.png", "thumb.png");
  slider->setPosition(330, 400);
  slider->setValue(0.5f);
  scene()->addChild(slider);
  frame();
  // Two fingers are down at once, 0 on the table and 1 on the slider, and the offset and value are
  // noted after both have acted.
  harness.touchDown(0, {50, 100});
  harness.touchMove(0, {50, 160});
  harness.touchDown(1, {330, 400});
  Vec2 offset = table->getContentOffset();
  float value = slider->getValue();
  // A scale of zero has no inverse, so a touch point cannot be turned into local coordinates;
  // computing it anyway would give infinite or undefined offsets and values.
  table->setScale(0);
  slider->setScale(0);
  harness.touchMove(0, {50, 220});
  harness.touchMove(1, {430, 400});
  EXPECT_EQ(table->getContentOffset(), offset);
  EXPECT_EQ(slider->getValue(), value);
  harness.touchUp(0, {50, 220});
  harness.touchUp(1, {430, 400});
  EXPECT_EQ(slider->getValue(), value);
  table->setScale(1);
  // Back at full scale, the table must end its motion with a finite offset, so no broken number
  // was stored while it was collapsed.
  harness.stepFor(ScrollView::kBounceSeconds + 0.1f);
  EXPECT_TRUE(table->getContentOffset().isFinite());
}

TEST_F(WidgetTest, HorizontalScrollViewMovesItsContainerSideways) {
  ScrollView* view = ScrollView::create({640, 200});
  view->setDirection(ScrollView::Direction::Horizontal);
  view->setContainerSize({1585, 160});
  view->setBounceable(false);
  view->setPosition(0, 750);
  scene()->addChild(view);
  frame();
  // The 160-point container sits at the top of the 200-point window and never moves up/down.
  harness.drag({600, 800}, {100, 900});
  EXPECT_EQ(view->getContentOffset(), Vec2(-500, 40));
  // Another 600 to the left would reach -1100, but the container's right edge stops at the
  // window's, at 640 - 1585 = -945.
  harness.drag({600, 800}, {0, 800});
  EXPECT_EQ(view->getContentOffset(), Vec2(640 - 1585, 40));
  harness.drag({100, 800}, {400, 800});
  EXPECT_EQ(view->getContentOffset(), Vec2(640 - 1585 + 300, 40));

  auto clips =
      testing_support::commandsOfKind(Director::getInstance().lastDrawList(), DrawKind::PushClip);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0]->clipRect, Rect(0, 750, 640, 200));
}

// Told through its scroll view (as code holding any scrolled view does), the table still lays
// itself out again and takes the delegate for its cells.
TEST_F(WidgetTest, HorizontalTableLaysCellsLeftToRight) {
  cells.size = {125, 160};
  TableView* table = TableView::create(&cells, {485, 160});
  ScrollView* view = table;
  view->setDirection(ScrollView::Direction::Horizontal);
  view->setDelegate(&cells);
  table->setPosition(80, 628);
  scene()->addChild(table);
  frame();
  // 485 points hold 3.88 cells of 125, so the fourth is partly visible and is laid out too.
  EXPECT_EQ(shownIndices(table), (std::vector<unsigned>{0, 1, 2, 3}));
  EXPECT_EQ(table->cellAtIndex(1)->getContentSize(), Size(125, 160));
  EXPECT_EQ(table->cellAtIndex(1)->convertToWorldSpace({0, 0}), Vec2(80 + 125, 628));
  harness.tap({80 + 125 * 2 + 10, 700});
  EXPECT_EQ(cells.touched, (std::vector<unsigned>{2}));
}

struct Rows : ListViewDelegate {
  unsigned count = 10;
  std::vector<unsigned> touched;
  unsigned numberOfRowsInListView(ListView*) override { return count; }
  // The tag is written on each fill. Cells may be reused, so a stale tag would show that a row was
  // not filled again.
  void fillRowInListView(ListView*, unsigned row, TableViewCell* cell) override {
    cell->setTag(static_cast<int>(row));
  }
  void rowTouchedInListView(ListView*, unsigned row) override { touched.push_back(row); }
};

TEST_F(WidgetTest, ListViewReportsTouchedRowsAndScrollsToTheLast) {
  Rows rows;
  ListView* list = ListView::create({634, 752}, 150, &rows);
  list->setPosition(4, 102);
  scene()->addChild(list);
  frame();
  // The list's top edge is at 102 + 752 = 854, so 10 points below it is row 0 and 160 below is row
  // 1, each row being 150 high.
  harness.tap({300, 102 + 752 - 10});
  harness.tap({300, 102 + 752 - 160});
  EXPECT_EQ(rows.touched, (std::vector<unsigned>{0, 1}));
  list->scrollToBottom();
  EXPECT_NE(list->cellAtIndex(9), nullptr);
  EXPECT_EQ(list->cellAtIndex(0), nullptr);
  EXPECT_EQ(list->cellAtIndex(9)->getTag(), 9);
  harness.tap({300, 110});
  EXPECT_EQ(rows.touched.back(), 9u);
}

TEST_F(WidgetTest, SliderClampsItsValueAndReportsEachChange) {
  writePicture("track.png", 200, 20);
  writePicture("progress.png", 200, 20);
  writePicture("thumb.png", 30, 30);
  Slider* slider = Slider::create("track.png", "progress.png", "thumb.png");
  ASSERT_NE(slider, nullptr);
  std::vector<float> reported;
  slider->setMinimumValue(5);
  slider->setMaximumValue(7);
  slider->setValue(7);
  // Registered after the range and start value are set, so that this setup does not show up in
  // reported.
  slider->setValueChangedCallback([&](Slider*, float value) { reported.push_back(value); });
  slider->setValue(10);
  EXPECT_EQ(slider->getValue(), 7);
  EXPECT_TRUE(reported.empty());  // clamped to the value it had: no change
  slider->setValue(2);
  EXPECT_EQ(slider->getValue(), 5);
  EXPECT_EQ(reported, (std::vector<float>{5}));
  EXPECT_EQ(slider->getProgress()->getPercentage(), 0);

  slider->setPosition(330, 200);  // track from x 230 to 430
  scene()->addChild(slider);
  frame();
  harness.touchDown(0, {330, 200});
  // The track starts at x 230 and is 200 long: x 330 is halfway, and halfway from 5 to 7 is 6.
  EXPECT_FLOAT_EQ(slider->getValue(), 6);
  // Far outside the track the slider still follows its finger and clamps, with the thumb at the
  // track's end, 200 in the slider's own coordinates.
  harness.touchMove(0, {1000, 200});
  EXPECT_FLOAT_EQ(slider->getValue(), 7);
  EXPECT_EQ(slider->getThumb()->getPosition().x, 200);
  harness.touchUp(0, {1000, 200});
  EXPECT_EQ(reported, (std::vector<float>{5, 6, 7}));
  harness.tap({330, 400});  // off the slider
  EXPECT_EQ(slider->getValue(), 7);
}

struct Editing : EditBoxDelegate {
  std::vector<std::string> events;
  void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
  void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
  void editBoxTextChanged(EditBox*, const std::string& text) override {
    events.push_back("text:" + text);
  }
  void editBoxReturn(EditBox*) override { events.push_back("return"); }
};

TEST_F(WidgetTest, EditBoxTakesAtMostItsMaximumLengthInCharacters) {
  EditBox* box = EditBox::create({452, 73});
  box->setMaxLength(6);
  EXPECT_TRUE(box->insertText("abcdefgh"));
  EXPECT_EQ(box->getText(), "abcdef");
  EXPECT_FALSE(box->insertText("x"));
  EXPECT_TRUE(box->deleteBackward());
  // The limit counts characters, not bytes: five letters leave room for one, so the first
  // three-byte character goes in whole and the second is dropped.
  box->insertText("\xE4\xB8\xAD\xE6\x96\x87");  // two CJK characters, one fits
  EXPECT_EQ(box->getText(), "abcde\xE4\xB8\xAD");
  EXPECT_TRUE(box->deleteBackward());
  EXPECT_EQ(box->getText(), "abcde");  // the whole character went
  box->setText("");
  EXPECT_FALSE(box->deleteBackward());
  // Control characters are filtered out and the rest of the text is kept.
  box->insertText("a\tb\x01");
  EXPECT_EQ(box->getText(), "ab");
}

TEST_F(WidgetTest, EditBoxGetsFocusByTouchAndTypedTextThroughTheFocusedBox) {
  Editing editing;
  EditBox* box = EditBox::create({200, 60});
  box->setPosition(320, 442);  // x 220..420, y 412..472
  box->setPlaceHolder("Nickname");
  box->setDelegate(&editing);
  box->setReturnType(KeyboardReturnType::Done);
  scene()->addChild(box);
  frame();
  EXPECT_EQ(box->getDisplayedText(), "Nickname");
  EXPECT_EQ(EditBox::focused(), nullptr);
  harness.tap({300, 440});
  ASSERT_EQ(EditBox::focused(), box);
  box->setFontSize(25);
  EditBox::focused()->insertText("Ann");
  EXPECT_EQ(box->getDisplayedText(), "Ann");
  EXPECT_EQ(testing_support::labelText(box->getLabel()), "Ann");
  EXPECT_EQ(box->getLabel()->getFontSize(), 25);
  // A newline is not stored: it reports return and then ends the editing, with no further text
  // event.
  EditBox::focused()->insertText("\n");
  EXPECT_EQ(EditBox::focused(), nullptr);
  EXPECT_EQ(editing.events, (std::vector<std::string>{"begin", "text:Ann", "return", "end"}));

  harness.tap({300, 440});
  harness.tap({100, 100});  // elsewhere: the focus goes
  EXPECT_EQ(EditBox::focused(), nullptr);
  EXPECT_EQ(editing.events.back(), "end");

  box->setInputFlag(EditBoxInputFlag::Password);
  EXPECT_EQ(box->getDisplayedText(), "***");
  harness.tap({300, 440});
  box->removeFromParent();
  EXPECT_EQ(EditBox::focused(), nullptr);  // a box that leaves cannot be typed into
}

}  // namespace
}  // namespace ui_tests

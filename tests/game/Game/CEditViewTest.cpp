// The map editor through touches: the entry screen's stage buttons, then the editor view on a
// map file: palette taps, painting by tap and by a moving finger, the size taken from the entry,
// and saving (also when the file cannot be written).
#include "Game/CEditView.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Game/CBaseNode.h"
#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CUI01_02.h"
#include "app/CLayerManager.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Slider.h"
#include "tests/support/EngineHarness.h"

namespace {

// Builds the bytes of a map file: width, height and mine count as 32-bit little-endian integers,
// 12 bytes in all, then one byte per cell, row by row. A width of 7 becomes 07 00 00 00. The
// length of `cells` is not checked against width times height, and an empty string gives just the
// header, which the save test uses for comparison.
std::string mapFile(int32_t width, int32_t height, int32_t mines, const std::string& cells) {
  std::string bytes;
  for (int32_t value : {width, height, mines}) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xff);
    }
  }
  return bytes + cells;
}

// Each test writes map files into a temporary content folder, runs a screen on them by touch, then
// reads the result from the harness's writable folder. Source maps and saved maps therefore live
// in different places under the same name.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::BootOptions options;
    options.resourceRoot = content.path();
    options.searchPaths = {"MissionData"};
    harness.boot(options);
    std::filesystem::create_directories(content.path() + "MissionData");
  }
  // The layer manager is a singleton that outlives the test, so it is reset here, while the
  // harness member still exists.
  void TearDown() override { CLayerManager::getInst()->reset(); }
  // ASSERT_TRUE leaves only this helper when the write fails; the calling test is marked failed
  // but carries on.
  void writeMap(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(content.file("MissionData/" + name), bytes));
  }
  // A scene whose one layer holds `screen`, running.
  void runWith(engine::Node* screen, int tag) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    CLayerManager::getInst()->setCurSence(layer);
    layer->addChild(screen, 0, tag);
    harness.run(scene);
    harness.stepFrames(2);
  }
  // The size and mission index must be in the shared start info before the view is created. The
  // index counts from 0, so 0 opens mission01.dat and 3 opens mission04.dat.
  CEditView* startEditor(int missionIndex, int width, int height, int mines) {
    DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
    start->missionIndex = missionIndex;
    start->editWidth = width;
    start->editHeight = height;
    start->editMines = mines;
    CEditView* view = CEditView::create();
    EXPECT_NE(view, nullptr);
    runWith(view, 38);
    return view;
  }
  engine::Vec2 cellPoint(CEditView* view, int x, int y) {
    engine::Vec2 point;
    view->coordinateToPos({x, y}, point);
    return point;
  }
  // A file that can't be read comes back as an empty string, so the size assertions in the tests
  // stop before any byte is indexed.
  std::string saved(const std::string& name) {
    return engine::FileUtils::readFile(harness.writablePath() + name).value_or("");
  }

  // Declared before the harness and so destroyed after it: the folder stays in place until the
  // engine reading from it is gone.
  testing_support::TempDir content;
  testing_support::EngineHarness harness;
};

TEST_F(EditorTest, StageButtonsLoadTheirMapSizeIntoTheSliders) {
  writeMap("mission03.dat", mapFile(6, 12, 5, std::string(72, 1)));
  CUI01_02* entry = CUI01_02::create();
  ASSERT_NE(entry, nullptr);
  runWith(entry, 5);
  EXPECT_EQ(entry->getTitle()->getString(), "Edit mission01");
  EXPECT_EQ(entry->getCurWidth(), 7);  // no file: the defaults
  harness.tap({270, 800});             // stage 3: row 0, column 2
  EXPECT_EQ(entry->getTitle()->getString(), "Edit mission03");
  EXPECT_EQ(CGameDataManager::getInst()->getDataGameStartInfo()->missionIndex, 2);
  EXPECT_EQ(entry->getCurWidth(), 6);
  EXPECT_EQ(entry->getCurHeight(), 12);
  EXPECT_EQ(entry->getCurMines(), 5);
  auto* height = dynamic_cast<engine::Slider*>(entry->getChildByTag(CUI01_02::kHeightSlider));
  ASSERT_NE(height, nullptr);
  EXPECT_EQ(static_cast<int>(height->getValue()), 12);
}

TEST_F(EditorTest, PaintsByTapAndMoveAndSavesTheGrownMap) {
  // 7 columns by 9 rows. A cell's index is y * 7 + x, so index 62 is (6, 8), the last one.
  std::string cells(63, 1);
  cells[0] = 10;  // a prop with no editor picture: shown closed, kept in the map
  cells[62] = 0;
  writeMap("mission01.dat", mapFile(7, 9, 2, cells));
  // Asks for 12 rows where the file has 9, so three rows have to be added.
  CEditView* view = startEditor(0, 7, 12, 2);
  CNodeData* board = CNodeData::getInst();
  ASSERT_EQ(board->totalRows, 12);
  EXPECT_EQ(board->getNodeData({0, 0})->type, eNT_Empty);
  EXPECT_TRUE(board->getNodeData({6, 8})->isOpened);
  EXPECT_EQ(view->getSelected(), eNMT_Open);

  harness.tap({260, 800});  // the mine in the palette
  EXPECT_EQ(view->getSelected(), eNMT_Mine);
  harness.tap(cellPoint(view, 1, 0));
  // One finger across row 1 from column 1 to column 4 paints every cell it passes.
  harness.drag(cellPoint(view, 1, 1), cellPoint(view, 4, 1), 12);
  harness.tap({385, 800});  // prop type 0
  harness.tap(cellPoint(view, 2, 2));
  EXPECT_EQ(board->getNodeData({1, 0})->type, eNT_Mine);
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(board->getNodeData({x, 1})->type, eNT_Mine) << x;
  EXPECT_EQ(board->getNodeData({2, 2})->type, eNT_Prop);
  // One mine from the tap at (1, 0) and four from the drag along row 1.
  EXPECT_EQ(view->getLayoutMineCount(), 5);

  harness.tap({50, 50});  // save: the map check first (the open corner floods up to the mines)
  EXPECT_EQ(view->getVerdict().kind, tagMapVerdict::eKind_Solvable);
  harness.tap({50, 50});  // save
  const std::string file = saved("mission01.dat");
  ASSERT_EQ(file.size(), 12u + 84u);
  EXPECT_EQ(file.substr(0, 12), mapFile(7, 12, 5, "")) << "five painted mines beat the count of 2";
  EXPECT_EQ(file[12 + 0], 10);
  EXPECT_EQ(file[12 + 1], 2);
  // Row 1, column 4, the end of the drag; the next line reads row 2, column 2, where the prop was
  // painted.
  EXPECT_EQ(file[12 + 7 + 4], 2);
  EXPECT_EQ(file[12 + 14 + 2], 3);
  EXPECT_EQ(file[12 + 62], 0);
  // Index 63 is where row 9 starts, and 21 bytes are the three added rows of 7.
  EXPECT_EQ(file.substr(12 + 63), std::string(21, 1)) << "the new rows are closed cells";
}

TEST_F(EditorTest, ANarrowerWidthKeepsTheOverlappingColumns) {
  std::string cells(63, 1);
  for (int y = 0; y < 9; ++y) cells[y * 7 + 4] = 2;  // column 4 all mines
  // Column 5 lies outside the new width of 5, so this open cell must not turn up in the saved map.
  cells[5] = 0;
  writeMap("mission02.dat", mapFile(7, 9, 9, cells));
  CEditView* view = startEditor(1, 5, 9, 9);
  ASSERT_EQ(CNodeData::getInst()->width, 5);
  for (int y = 0; y < 9; ++y) EXPECT_EQ(*view->getMap()->getDataInfo(4, y), eNMT_Mine) << y;
  EXPECT_EQ(view->getLayoutMineCount(), 9);
  harness.tap({50, 50});
  harness.tap({50, 50});
  const std::string file = saved("mission02.dat");
  ASSERT_EQ(file.size(), 12u + 45u);
  // Rows are now 5 bytes apart: the mine of row 1 moves from index 11 in the source to index 9
  // here.
  for (int y = 0; y < 9; ++y) EXPECT_EQ(file[12 + y * 5 + 4], 2) << y;
  EXPECT_EQ(file[12 + 3], 1);
}

TEST_F(EditorTest, AFailedSaveIsReportedAndTheEditorStays) {
  writeMap("mission04.dat", mapFile(7, 9, 0, std::string(63, 1)));
  CEditView* view = startEditor(3, 7, 9, 0);
  // The copy made on loading is replaced by a folder of the same name: the rename must fail.
  std::filesystem::remove(harness.writablePath() + "mission04.dat");
  // The inner folder keeps the target from being empty, so it can't be replaced as an empty folder
  // might be.
  std::filesystem::create_directories(harness.writablePath() + "mission04.dat/inside");
  harness.tap({50, 50});
  harness.tap({50, 50});
  auto* label = dynamic_cast<engine::LabelTTF*>(view->getChildByTag(CEditView::kSaveFailedTag));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "Save failed");
  // The view still has a parent, so the failed save did not close the editor.
  EXPECT_NE(view->getParent(), nullptr);
}

TEST_F(EditorTest, SavingShowsTheMapCheckFirstAndBlinksTheFirstGuess) {
  struct Case {
    const char* what;
    std::string cells;  // 7 x 6
    int mines;
    const char* verdict;
    // The cell expected to blink; {-1, -1} is off the board and means none.
    tagCoordinate blinking;
  };
  std::string closedWithMine(42, 1);
  // Puts the single mine at (3, 3), index 24, with every other cell closed.
  closedWithMine[3 * 7 + 3] = 2;
  const Case cases[] = {
      {"an open top row and no mine",
       std::string(7, 0) + std::string(35, 1),
       0,
       "Map check: solvable. Save again to keep",
       {-1, -1}},
      {"nothing open",
       closedWithMine,
       1,
       "Guess needed at (0, 0), 1 in all. Save again to keep",
       {0, 0}},
  };
  for (const Case& c : cases) {
    writeMap("mission05.dat", mapFile(7, 6, c.mines, c.cells));
    CEditView* view = startEditor(4, 7, 6, c.mines);
    const std::string copy = harness.writablePath() + "mission05.dat";
    // Removes the file left by loading or by the previous case, so that its existence later proves
    // a save.
    std::filesystem::remove(copy);
    harness.tap({50, 50});
    auto* label = dynamic_cast<engine::LabelTTF*>(view->getChildByTag(CEditView::kVerdictTag));
    ASSERT_NE(label, nullptr) << c.what;
    EXPECT_EQ(label->getString(), c.verdict) << c.what;
    EXPECT_FALSE(std::filesystem::exists(copy)) << c.what << ": the first press only checks";
    // Off-board coordinates are expected to give null here, which skips the repainting steps for
    // the case without a guess.
    const tagNodeData* cell = CNodeData::getInst()->getNodeData(c.blinking);
    if (cell != nullptr) {
      EXPECT_NE(cell->node->getActionByTag(CEditView::kGuessBlinkTag), nullptr) << c.what;
      // Painting the cell open stops the blinking, and the next press judges the map again.
      harness.tap({60, 800});
      harness.tap(cellPoint(view, c.blinking.x, c.blinking.y));
      EXPECT_EQ(cell->node->getActionByTag(CEditView::kGuessBlinkTag), nullptr) << c.what;
      EXPECT_TRUE(cell->node->isVisible()) << c.what;
      // Painting made the earlier verdict stale, so this press checks again and writes nothing.
      // With (0, 0) open the map no longer needs a guess.
      harness.tap({50, 50});
      EXPECT_FALSE(std::filesystem::exists(copy)) << c.what;
      EXPECT_EQ(view->getVerdict().kind, tagMapVerdict::eKind_Solvable) << c.what;
    }
    // In both cases the press before this one was a check of the unchanged map, so this one writes
    // the file.
    harness.tap({50, 50});
    EXPECT_TRUE(std::filesystem::exists(copy)) << c.what << ": the second press saves";
    // Each case runs its own scene, so the layer manager is reset before the next one; TearDown
    // runs only once, after the loop.
    CLayerManager::getInst()->reset();
  }
}

}  // namespace

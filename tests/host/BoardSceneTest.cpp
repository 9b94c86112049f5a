// The host's board scene played through touches: a water prop aimed with the host's picker digs
// around the picked cell and gives the control back.
#include <gtest/gtest.h>

#include "Game/CNodeData.h"
#include "Game/CNodeView.h"
#include "app/CLayerManager.h"
#include "engine/core/Clock.h"
#include "host/BoardScene.h"
#include "tests/support/EngineHarness.h"

namespace {

TEST(BoardSceneTest, WaterIsAimedWithTheHostsPicker) {
  testing_support::EngineHarness harness;
  testing_support::BootOptions options;
  options.searchPaths = {"Pictures", "PicturesLang/Simple", "Fonts/Simple", "music",
                         "Config",   "Config/Simple"};
  harness.boot(options);
  engine::Clock::setFixed(4242);  // the generated board
  ASSERT_TRUE(host::runBoardScene());
  harness.stepFrames(2);
  auto* view = dynamic_cast<CNodeView*>(CLayerManager::getInst()->getLayer(eLT_GameView));
  ASSERT_NE(view, nullptr);
  CNodeData& board = *CNodeData::getInst();
  tagNodeData& water = *board.getNodeData({5, 5});
  water.type = eNT_Prop;
  water.propType = eNPT_Prop04;
  water.isOpened = water.isSigned = false;
  // Props are never dug: none in the square the water will dig.
  for (int d = 0; d < 9; ++d) {
    tagNodeData* cell = board.getNodeData(tagCoordinate(2, 4) + tagCoordinate::direction[d]);
    if (cell->type == eNT_Prop) cell->type = cell->digit > 0 ? eNT_Digit : eNT_Empty;
  }
  engine::Vec2 at;
  view->coordinateToPos({5, 5}, at);
  harness.tap(at);
  EXPECT_FALSE(view->isControllable());
  view->coordinateToPos({2, 4}, at);
  harness.tap(at);
  harness.stepFor(2);
  EXPECT_TRUE(view->isControllable());
  for (int d = 0; d < 9; ++d) {
    const tagNodeData* cell = board.getNodeData(tagCoordinate(2, 4) + tagCoordinate::direction[d]);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isOpened || cell->isSigned) << d;
  }
}

}  // namespace

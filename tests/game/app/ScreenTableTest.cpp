// The screen table: each layer id that names a screen creates it, and the ids still waiting for
// their screen are listed below. A screen that lands takes its line out of the list (and this
// test fails until it does), so no placeholder passes for a screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/CLayerManager.h"
#include "app/CPlaceholderUI.h"
#include "app/ScreenTable.h"
#include "engine/core/Ref.h"
#include "tests/game/support/ShellTestSupport.h"

namespace {

// The ids whose screen is still a CPlaceholderUI, one a line.
// clang-format off
const std::set<int> kPlaceholderIds = {
};
// clang-format on

TEST(ScreenTable, EachIdCreatesItsScreenAndOnlyTheListedOnesArePlaceholders) {
  testing_support::EngineHarness harness;
  harness.boot(shell_test::gameBootOptions());
  CLayerManager* layers = CLayerManager::getInst();
  std::set<int> placeholders;
  for (int id = kFirstLayerId; id <= kLastLayerId; ++id) {
    const tagScreenRow* row = findScreen(id);
    engine::RefPtr<CBaseUI> screen = layers->createUI(id);
    if (!row) {
      EXPECT_EQ(screen.get(), nullptr) << id;
      continue;
    }
    ASSERT_NE(screen.get(), nullptr) << row->name;
    if (auto* placeholder = dynamic_cast<CPlaceholderUI*>(screen.get())) {
      placeholders.insert(id);
      EXPECT_EQ(placeholder->getScreenName(), row->name) << id;
    }
  }
  EXPECT_EQ(placeholders, kPlaceholderIds);
}

}  // namespace

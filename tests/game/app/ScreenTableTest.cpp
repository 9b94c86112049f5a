// The screen table: each layer id that names a screen creates that screen (the class its row
// names, not a stand-in), and the ids that name none create nothing.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/CLayerManager.h"
#include "app/ScreenTable.h"
#include "engine/core/Ref.h"
#include "tests/game/support/ShellTestSupport.h"

namespace {

std::string className(const CBaseUI& screen) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : typeid(screen).name();
}

TEST(ScreenTable, EachIdCreatesTheScreenItsRowNames) {
  testing_support::EngineHarness harness;
  harness.boot(shell_test::gameBootOptions());
  // The screens ask the server for their data as they are built; nothing leaves the test.
  shell_test::OfflineNetwork offline;
  CLayerManager* layers = CLayerManager::getInst();
  int screens = 0;
  for (int id = kFirstLayerId; id <= kLastLayerId; ++id) {
    const tagScreenRow* row = findScreen(id);
    engine::RefPtr<CBaseUI> screen = layers->createUI(id);
    if (!row) {
      EXPECT_EQ(screen.get(), nullptr) << id;
      continue;
    }
    ASSERT_NE(screen.get(), nullptr) << row->name;
    EXPECT_EQ(className(*screen), row->name) << id;
    ++screens;
  }
  EXPECT_EQ(screens, 39);
}

}  // namespace

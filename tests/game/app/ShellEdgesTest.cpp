// Edges of the shell: a string table that promises no start-up tips, the music switches that
// follow the platform on channel 1006001, the back and menu keys while the waiting indicator is
// open, and the screen builders reaching menuCallBack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Public/CProcessLayer.h"
#include "app/AppDelegate.h"
#include "app/CBaseUI.h"
#include "app/CGameManager.h"
#include "app/CSoundManager.h"
#include "engine/core/Scene.h"
#include "engine/io/Settings.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Slider.h"
#include "net/MatchRecords.h"
#include "tests/game/support/ShellTestSupport.h"

namespace {

// Drives the shell from outside and reads what it did from shared singletons or from a screen that
// records its callbacks. Each test boots an engine harness first, then installs a platform or
// builds a scene, and only then triggers the launch, key or tap under test. The tip tests also
// need a string table on disk, which this function writes in the folder layout the Simple language
// is looked up in, with nothing in it but the tip count.
void writeStrings(const std::string& folder, const std::string& tipCount) {
  std::string dir = folder + "Config/Simple/";
  std::filesystem::create_directories(dir);
  std::ofstream file(dir + "strings_chinese.xml");
  file << "<plist version=\"1.0\"><dict><key>Tishi_Num</key><string>" << tipCount
       << "</string></dict></plist>";
}

}  // namespace

class ShellTipCount : public ::testing::TestWithParam<const char*> {};

// With fewer than two tips there is nothing to choose: the tip is the first (never an
// out-of-range number from a negative product).
TEST_P(ShellTipCount, FewTipsMeanTheFirstOne) {
  testing_support::EngineHarness harness;
  // The first boot is only there to provide a writable folder. The table is written beneath it,
  // and the second boot takes that folder as its resource root, so the file has to exist before
  // then.
  harness.boot();
  const std::string root = harness.writablePath() + "content/";
  writeStrings(root, GetParam());
  testing_support::BootOptions options;
  options.resourceRoot = root;
  harness.boot(options);
  shell_test::installRecordingPlatform();
  for (int run = 0; run < 5; ++run) {
    // Five different seeds, so a tip index that still depended on the random draw would have
    // several chances to show itself.
    srand48(run);
    // 77 is a marker: reading 0 after the launch proves that the launch set the index, not that it
    // was 0 already.
    CProgressData::instance()->tipIndex = 77;
    ASSERT_TRUE(gameApplication().applicationDidFinishLaunching());
    EXPECT_EQ(CProgressData::instance()->tipIndex, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, ShellTipCount, ::testing::Values("0", "1", "-4", ""));

TEST(ShellChannels, OnChannel1006001TheSwitchesFollowThePlatform) {
  testing_support::EngineHarness harness;
  harness.boot(shell_test::gameBootOptions());
  // The platform's answer has to be in place before appRun, which is where the switches pick it
  // up.
  shell_test::installRecordingPlatform(1006001)->playMusic = false;
  CGameManager::getInst()->appRun();
  EXPECT_FALSE(CSoundManager::getInst()->isMusicOn());
  EXPECT_FALSE(CSoundManager::getInst()->isSoundOn());
  engine::Settings::getInstance().reload();
  // The fallback is true, so false can only come from a value that was stored and survived the
  // reload.
  EXPECT_FALSE(engine::Settings::getInstance().getBool("soundXml", true));
}

namespace {
// Notes each callback in the order it arrives, so one comparison of keys checks which calls came,
// how often and in what sequence.
class KeyScreen : public CBaseUI {
 public:
  static KeyScreen* create() { return engine::createObject<KeyScreen>(); }
  void backCall(engine::Ref*) override { keys.push_back("back"); }
  void menuCall(engine::Ref*) override { keys.push_back("menu"); }
  void menuCallBack(engine::Ref* sender) override {
    // The cast is unchecked and holds because the senders here are menu items, which are nodes.
    // The tag is the number given to the builder, so 17 is noted as "item 17".
    keys.push_back("item " + std::to_string(static_cast<engine::Node*>(sender)->getTag()));
  }
  void sliderAction(engine::Ref*, unsigned) override { keys.push_back("slider"); }
  std::vector<std::string> keys;
};
}  // namespace

TEST(ShellKeys, BackAndMenuKeysWaitWhileTheWaitingIndicatorIsOpen) {
  testing_support::EngineHarness harness;
  harness.boot(shell_test::gameBootOptions());
  engine::Scene* scene = engine::Scene::create();
  KeyScreen* screen = KeyScreen::create();
  scene->addChild(screen);
  harness.run(scene);
  screen->show(true);
  harness.backKey();
  harness.menuKey();
  // Creating the instance opens the indicator and freeInstance closes it. Of the three back
  // presses only the first is noted: the second falls while the indicator is open, the third after
  // the screen is hidden.
  CProcessLayer::instance();
  harness.backKey();
  CProcessLayer::freeInstance();
  screen->show(false);
  harness.backKey();
  EXPECT_EQ(screen->keys, (std::vector<std::string>{"back", "menu"}));
}

TEST(ShellBuilders, MenuItemsAndSlidersReportToTheScreen) {
  testing_support::EngineHarness harness;
  harness.boot(shell_test::gameBootOptions());
  engine::Scene* scene = engine::Scene::create();
  KeyScreen* screen = KeyScreen::create();
  scene->addChild(screen);
  engine::MenuItem* item = screen->menuItemImage("btn_close_n.png", "", 200, 300, 17, false);
  engine::MenuItem* text = screen->menuCtl("Go", 400, 300, 18);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(text, nullptr);
  engine::Menu* menu = engine::Menu::create({item, text});
  // With the menu at the origin, the items' own coordinates are also the points to tap, such as
  // 200, 300.
  menu->setPosition(0, 0);
  screen->addChild(menu);
  screen->setMainMenu(menu);
  harness.run(scene);
  harness.tap({200, 300});
  harness.tap({400, 300});
  screen->lostControll();
  // This tap comes after lostControll and must leave no entry, so "item 17" is expected once
  // although its place is tapped twice.
  harness.tap({200, 300});
  screen->onControll();
  engine::Slider* slider = screen->sliderCtl(0, 10, 5);
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->getValue(), 5);
  // The change to 7 makes the single "slider" entry; building the slider with the value 5 reports
  // nothing.
  slider->setValue(7);
  EXPECT_EQ(screen->keys, (std::vector<std::string>{"item 17", "item 18", "slider"}));
}

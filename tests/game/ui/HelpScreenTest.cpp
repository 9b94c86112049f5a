// The help screen as a player reads it: the tabs switch pages that are built once and kept,
// every row shows its own picture and text (also after scrolling reuses rows), and back
// returns to the screen the help was opened from.
#include <gtest/gtest.h>

#include <string>

#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/ListView.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/MatchRecords.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "ui/help/CHelpDocument1.h"
#include "ui/help/CHelpDocument2.h"
#include "ui/help/CHelpDocumentUI.h"

namespace {

using game_screens_test::ScreenFixture;
using testing_support::isShown;

class HelpScreenTest : public ::testing::Test, public ScreenFixture {
 protected:
  // Gives null when no help screen is shown or the layer is of another class, so the tests check
  // the result before using it.
  CHelpDocumentUI* open() { return dynamic_cast<CHelpDocumentUI*>(show(eLT_Help)); }
  void tapTab(int tab) {
    // The tabs lie 190 apart: 0, 1 and 2 are touched at x 130, 320 and 510.
    harness.tap({130 + 190.0f * static_cast<float>(tab), 800});
    harness.stepFrames(2);
  }
  // The picture file and the text that row `row` of a picture page shows.
  static std::pair<std::string, std::string> rowOf(engine::TableViewCell* cell, int pictureTag,
                                                   int textTag) {
    // A missing child and a child of another class both give null and then an empty string. The
    // test of the third page relies on this for the rows without a picture.
    auto* picture = dynamic_cast<engine::Sprite*>(cell->getChildByTag(pictureTag));
    auto* text = dynamic_cast<engine::LabelTTF*>(cell->getChildByTag(textTag));
    return {picture ? picture->getShownFile() : "", text ? text->getString() : ""};
  }
  static std::string text(const std::string& key) {
    return CStringManager::getInst()->getString(key.c_str());
  }
};

TEST_F(HelpScreenTest, TabsShowTheirPageBuildingEachOnceAndKeepingTheOthers) {
  CHelpDocumentUI* help = open();
  ASSERT_NE(help, nullptr);
  harness.stepFrames(2);
  EXPECT_EQ(help->getSelectedTab(), 0);
  // The address is kept so that the later comparison can tell the same page from an equal one that
  // was built again.
  engine::Node* basics = help->getPage(0);
  ASSERT_NE(basics, nullptr);
  EXPECT_TRUE(isShown(basics));
  EXPECT_EQ(help->getPage(1), nullptr) << "a page is built when its tab is first pressed";

  // Jumps over tab 1 on purpose: page 2 must be built while page 1 is still missing, so pages do
  // not come into being in a row.
  tapTab(2);
  ASSERT_EQ(help->getSelectedTab(), 2);
  ASSERT_NE(help->getPage(2), nullptr);
  EXPECT_TRUE(isShown(help->getPage(2)));
  EXPECT_FALSE(isShown(basics));
  EXPECT_EQ(help->getPage(1), nullptr);

  // After these two taps all three pages exist, so the checks below show that exactly one is
  // visible and not merely that the others are absent.
  tapTab(1);
  tapTab(0);
  EXPECT_EQ(help->getPage(0), basics) << "a page once built is kept";
  EXPECT_TRUE(isShown(basics));
  EXPECT_FALSE(isShown(help->getPage(1)));
  EXPECT_FALSE(isShown(help->getPage(2)));

  // The chosen tab shows its selected picture; the others their normal one.
  const char* expected[3] = {"help_jc2.png", "help_gk1.png", "help_gs1.png"};
  // Tab 0 is the chosen one at this point, so only its expected file is the selected picture.
  for (int t = 0; t < 3; ++t) {
    auto* tab = dynamic_cast<engine::MenuItemSprite*>(
        testing_support::findNode(help, [t](engine::Node* node) {
          // The class is checked along with the tag, so another node under the screen that happens
          // to have the same number is not taken for a tab.
          return node->getTag() == CHelpDocumentUI::kFirstTabTag + t &&
                 dynamic_cast<engine::MenuItem*>(node) != nullptr;
        }));
    ASSERT_NE(tab, nullptr) << t;
    // The selected look is looked for in the normal image, because the screen marks its tab by
    // changing that image.
    EXPECT_EQ(testing_support::describe(tab->getNormalImage()),
              std::string("sprite file=") + expected[t])
        << t;
  }
}

TEST_F(HelpScreenTest, EveryRowOfThePicturePagesShowsItsOwnEntryAlsoWhenScrolledTo) {
  CHelpDocumentUI* help = open();
  ASSERT_NE(help, nullptr);
  struct Page {
    int tab;
    const char* stem;
  };
  for (const Page page : {Page{0, "HELP_JC_"}, Page{1, "HELP_GK_"}}) {
    // Page 0 is already open when the screen appears, so only the other page needs a tap.
    if (page.tab != 0) tapTab(page.tab);
    auto* document = dynamic_cast<CHelpDocument1*>(help->getPage(page.tab));
    ASSERT_NE(document, nullptr);
    engine::TableView* table = document->getTable();
    ASSERT_EQ(table->getCellCount(), 9u);
    // One bit for each row that was seen: row 0 sets 1, row 8 sets 256, and all nine together give
    // 0x1ff.
    int seen = 0;
    // Drag the list up a row at a time; each row that comes into view shows its entry.
    for (int step = 0; step < 12; ++step) {
      for (unsigned i = 0; i < 9; ++i) {
        engine::TableViewCell* cell = table->cellAtIndex(i);
        // A row outside the view has no cell at the moment and is caught at a later step; the bits
        // at the end make sure that none was left out.
        if (cell == nullptr) continue;
        const auto [picture, shown] =
            rowOf(cell, CHelpDocument1::kPictureTag, CHelpDocument1::kTextTag);
        // Picture and text come from the same key, so a reused cell that kept either from its
        // former row would fail here.
        const std::string key = page.stem + std::to_string(i);
        EXPECT_EQ(picture, key + ".png");
        EXPECT_EQ(shown, text(key));
        EXPECT_FALSE(shown.empty()) << key;
        seen |= 1 << i;
      }
      harness.drag({320, 200}, {320, 340}, 6);
      // Lets the list come to rest before its rows are read again.
      harness.stepFor(1.0f);
    }
    EXPECT_EQ(seen, 0x1ff) << "every row came into view";
    EXPECT_GT(table->getFreeCellCount() + table->getUsedCellCount(), 0u);
    // Fewer than nine cells in use after all nine rows were shown means that cells do not exist
    // for every row at once.
    EXPECT_LT(table->getUsedCellCount(), 9u) << "only the rows in view exist";
  }
}

TEST_F(HelpScreenTest, TheThirdPageHasItsTitleTextRowsAndPictureRows) {
  CHelpDocumentUI* help = open();
  ASSERT_NE(help, nullptr);
  tapTab(2);
  auto* document = dynamic_cast<CHelpDocument2*>(help->getPage(2));
  ASSERT_NE(document, nullptr);
  engine::ListView* list = document->getList();
  ASSERT_EQ(list->getCellCount(), 6u);
  for (unsigned row = 0; row < 6; ++row) {
    // The row is brought into view first, since a cell can be expected only for a row that is
    // shown.
    list->scrollToIndex(row);
    harness.stepFrames(1);
    engine::TableViewCell* cell = list->cellAtIndex(row);
    ASSERT_NE(cell, nullptr) << row;
    const auto [picture, shown] =
        rowOf(cell, CHelpDocument2::kRowPictureTag, CHelpDocument2::kRowTextTag);
    const std::string key = "HELP_GS_" + std::to_string(row);
    EXPECT_EQ(shown, text(key)) << row;
    EXPECT_FALSE(shown.empty()) << key;
    // Rows 0 to 2 are text only and rows 3 to 5 have a picture, so an empty name is the right
    // answer for the first three.
    EXPECT_EQ(picture, row >= 3 ? key + ".png" : "") << row;
    auto* title =
        dynamic_cast<engine::LabelTTF*>(cell->getChildByTag(CHelpDocument2::kRowTitleTag));
    if (row == 0) {
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->getString(), text("XJPJ"));
    } else {
      // Looking for the absent title matters as much as finding it in row 0: a title left in
      // another row would show up here.
      EXPECT_EQ(title, nullptr) << row;
    }
  }
}

TEST_F(HelpScreenTest, BackReturnsToTheScreenItCameFromOrTheMissionMap) {
  struct Case {
    int from;
    int expected;
    bool key;  // the device back key instead of the button
  };
  // The first four cases return to where they came from. The coins shop and 0, which names no
  // screen, both lead to the mission map instead.
  const Case cases[] = {
      {eLT_RankChallenge, eLT_RankChallenge, false}, {eLT_MatchLobby, eLT_MatchLobby, true},
      {eLT_RewardOrder, eLT_RewardOrder, false},     {eLT_MissionSelect, eLT_MissionSelect, false},
      {eLT_CoinsShop, eLT_MissionSelect, true},      {0, eLT_MissionSelect, false}};
  for (const Case& c : cases) {
    // Must be set before the help opens, because back goes by this record of the previous screen.
    CLayerJumpBackData::forceInstance()->layerId = c.from;
    ASSERT_NE(open(), nullptr);
    harness.stepFrames(1);
    if (c.key) {
      harness.backKey();
    } else {
      harness.tap({50, 913});
    }
    harness.stepFrames(2);
    EXPECT_EQ(layer(eLT_Help), nullptr) << c.from;
    // Checks the manager's list of shown screens besides the layer itself, so a closed help screen
    // cannot linger in it.
    EXPECT_EQ(CLayerManager::getInst()->getShownLayers().count(eLT_Help), 0u) << c.from;
    ASSERT_NE(layer(c.expected), nullptr) << c.from;
    EXPECT_TRUE(isShown(layer(c.expected))) << c.from;
    // Closes the screen that back led to. The last three cases all expect the mission map, and one
    // left open would let the next case pass without back doing anything.
    CLayerManager::getInst()->showUI(c.expected, false);
  }
}

}  // namespace

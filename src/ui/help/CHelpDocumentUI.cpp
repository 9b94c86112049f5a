// The help screen (see CHelpDocumentUI.h).
#include "ui/help/CHelpDocumentUI.h"

#include "app/CLayerManager.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/MatchRecords.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/help/CHelpDocument1.h"
#include "ui/help/CHelpDocument2.h"

namespace {

// Frames the help pages with a back button and a row of tabs. init builds both menus and then
// selects tab 0, which creates the first page. Later presses arrive in menuCallBack, which tells
// back from tabs by tag and passes a tab's index to selectTab. Pages are found again by their
// child tag, and selected_ tells markTabs which tab to highlight.
constexpr int kBackMenuTag = 10;
constexpr int kTabMenuTag = 11;
// The tab pictures: normal, selected.
constexpr const char* kTabPictures[kHelpPageCount][2] = {{"help_jc1.png", "help_jc2.png"},
                                                         {"help_gk1.png", "help_gk2.png"},
                                                         {"help_gs1.png", "help_gs2.png"}};

// The index is not checked, so callers pass 0 to kHelpPageCount - 1. For example, tabPicture(1,
// true) gives "help_gk2.png".
std::string tabPicture(int tab, bool selected) { return kTabPictures[tab][selected ? 1 : 0]; }

}  // namespace

bool CHelpDocumentUI::init() {
  if (!CBaseUI::init()) return false;
  auto* shade = engine::Sprite::create("msg_bg.png");
  shade->setPosition(320, 480);
  addChild(shade, 0);
  auto* background = engine::Sprite::create("help_bg.png");
  background->setPosition(320, 480);
  addChild(background, 1);

  engine::Menu* back = engine::Menu::create(
      {menuItemImage("game_list_back1.png", "game_list_back2.png", 50, 913, kBackTag, false)});
  back->setPosition(0, 0);
  back->setTouchPriority(-133);
  addChild(back, 3, kBackMenuTag);
  setMainMenu(back);

  engine::Menu* tabs = engine::Menu::create();
  tabs->setPosition(0, 0);
  tabs->setTouchPriority(-128);
  // The tabs stand 190 apart: x is 130, 320 and 510 for tabs 0, 1 and 2, with tags 1000, 1001 and
  // 1002.
  for (int t = 0; t < kHelpPageCount; ++t) {
    auto* item = dynamic_cast<engine::MenuItemImage*>(
        menuItemImage(tabPicture(t, false), tabPicture(t, true),
                      130 + 190.0f * static_cast<float>(t), 800, kFirstTabTag + t, false));
    // Giving up here keeps the rule that tabs_ has no null entry once init succeeds; markTabs uses
    // the items without a check.
    if (item == nullptr) return false;
    tabs->addChild(item, 0, kFirstTabTag + t);
    tabs_[static_cast<std::size_t>(t)] = item;
  }
  addChild(tabs, 3, kTabMenuTag);
  // Must come after the loop, since selecting a tab changes the pictures of all items in tabs_.
  selectTab(0);
  return true;
}

engine::Node* CHelpDocumentUI::getPage(int tab) const { return getChildByTag(kFirstPageTag + tab); }

void CHelpDocumentUI::selectTab(int tab) {
  // An index out of range leaves the current tab and page as they were.
  if (tab < 0 || tab >= kHelpPageCount) return;
  selected_ = tab;
  markTabs();
  if (getPage(tab) == nullptr) {
    engine::Node* page = nullptr;
    if (tab == 2) {
      page = CHelpDocument2::create();
    } else {
      page = CHelpDocument1::create(tab);
    }
    // A page that could not be created is not added, so getPage stays null and the next press of
    // that tab tries again.
    if (page != nullptr) addChild(page, 2, kFirstPageTag + tab);
  }
  // Tabs not yet opened have no page and are skipped. The loop also hides the page shown before,
  // so selectTab needn't remember which one that was.
  for (int t = 0; t < kHelpPageCount; ++t) {
    if (engine::Node* page = getPage(t)) page->setVisible(t == tab);
  }
}

void CHelpDocumentUI::markTabs() {
  // The chosen tab shows its selected picture in both states; the others their normal one.
  for (int t = 0; t < kHelpPageCount; ++t) {
    engine::MenuItemImage* item = tabs_[static_cast<std::size_t>(t)];
    item->setNormalPicture(tabPicture(t, t == selected_));
    item->setSelectedPicture(tabPicture(t, true));
  }
}

void CHelpDocumentUI::menuCallBack(engine::Ref* sender) {
  if (!isControllable()) return;
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (node == nullptr) return;
  const int tag = node->getTag();
  if (tag == kBackTag) {
    // The tag less kFirstTabTag is the tab index: 1002 selects tab 2. Other tags are ignored.
    backCall(sender);
  } else if (tag >= kFirstTabTag && tag < kFirstTabTag + kHelpPageCount) {
    selectTab(tag - kFirstTabTag);
  }
}

void CHelpDocumentUI::backCall(engine::Ref*) {
  const int from = CLayerJumpBackData::instance()->layerId;
  // Only these three layers are returned to; any other recorded layer leads to mission select.
  const bool known = from == eLT_RankChallenge || from == eLT_MatchLobby || from == eLT_RewardOrder;
  CLayerManager::getInst()->showUI(known ? from : eLT_MissionSelect, true);
  closeScreen(this, eLT_Help);
}

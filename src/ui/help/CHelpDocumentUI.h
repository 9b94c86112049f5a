// CHelpDocumentUI: the help screen (layer 18), three tabbed pages of pictures and texts that
// explain the game. A page is built the first time its tab is pressed and then kept, hidden
// while another tab is chosen. Opened from the side menu; back returns to where it came from.
#pragma once

#include <array>

#include "app/CBaseUI.h"
#include "ui/help/ChelpDocData.h"

namespace engine {
class MenuItemImage;
}

class CHelpDocumentUI : public CBaseUI {
 public:
  enum { kBackTag = 1, kFirstTabTag = 1000, kFirstPageTag = 2000 };
  static CHelpDocumentUI* create() { return engine::createObject<CHelpDocumentUI>(); }
  bool init() override;
  void menuCallBack(engine::Ref* sender) override;
  void backCall(engine::Ref* sender) override;

  // Shows page `tab` (0 to 2), building it on first use.
  void selectTab(int tab);
  int getSelectedTab() const { return selected_; }
  // The page of `tab` once built, else null.
  engine::Node* getPage(int tab) const;

 private:
  void markTabs();
  std::array<engine::MenuItemImage*, kHelpPageCount> tabs_{};  // children of the tab menu
  int selected_ = -1;
};

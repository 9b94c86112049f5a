// CRank: the rankings (layer 20): three all-time boards (medals, prestige, best score) behind
// three tabs, each a ranking list, with the player's own counts and own place above them. The
// medal board is fetched at every opening, the others at the first visit of their tab.
#pragma once

#include <array>

#include "app/CBaseUI.h"

class CList;
class CCButton;

class CRank : public CBaseUI {
 public:
  enum eTab : int { eTab_Medal = 0, eTab_Prestige = 1, eTab_Score = 2 };
  static constexpr int kTabTag = 1000;   // + tab
  static constexpr int kListTag = 1100;  // + tab
  static constexpr int kOwnLineTag = 1200;
  static constexpr int kPlaceTag = 1201;  // the own place's picture, inside the own line
  static constexpr int kPlaceNumberTag = 1202;
  static constexpr int kOwnValueTag = 1203;  // the prestige text or the best score

  static CRank* create() { return engine::createObject<CRank>(); }
  bool init() override;
  void show(bool flag) override;
  void handleEvents(int eventId, void* data) override;
  void backCall(engine::Ref* sender) override;

  void selectTab(int tab);
  int getCurrentTab() const { return currentTab_; }
  CList* getList(int tab) const { return lists_[static_cast<std::size_t>(tab)]; }
  CCButton* getTab(int tab) const { return tabs_[static_cast<std::size_t>(tab)]; }
  // The player's place on the board shown (0 = first), or −1 when not on it.
  int getOwnPlace() const { return ownPlace_; }

 private:
  void showBoard(int tab);
  void fillOwnLine(int tab);
  void showOwnPlace(int tab);
  static unsigned boardSize(int tab);

  std::array<CList*, 3> lists_{};
  std::array<CCButton*, 3> tabs_{};
  engine::Node* ownLine_ = nullptr;
  int currentTab_ = eTab_Medal;
  int ownPlace_ = -1;
};

// RankStateLayer: the rank state (layer 21): today's and yesterday's boards of the daily rank
// challenge, one shown at a time, each with its class and the player's rank and score; the
// yesterday view adds three panels for its first three players, each opening that player's
// profile. Both boards are fetched at every opening.
#pragma once

#include <array>

#include "app/CBaseUI.h"

class CList;
class CCButton;
namespace engine {
class LabelTTF;
class LabelAtlas;
class Sprite;
class MenuItemImage;
}  // namespace engine

class RankStateLayer : public CBaseUI {
 public:
  enum STATE_TYPE : int { STATE_TODAY = 0, STATE_YESTERDAY = 1 };
  static constexpr int kBackTag = 50;
  static constexpr int kSwitchTag = 51;
  static constexpr int kTodayTag = 60;
  static constexpr int kYesterdayTag = 61;
  static constexpr int kPanelTag = 70;  // + panel, in the yesterday view
  static constexpr int kPanels = 3;

  // One view's pieces.
  struct DayView {
    engine::Node* layer = nullptr;
    engine::LabelTTF* classLabel = nullptr;
    engine::LabelAtlas* rank = nullptr;
    engine::LabelAtlas* score = nullptr;
    CList* list = nullptr;
  };

  static RankStateLayer* create() { return engine::createObject<RankStateLayer>(); }
  bool init() override;
  void handleEvents(int eventId, void* data) override;
  void menuCallBack(engine::Ref* sender) override;
  void backCall(engine::Ref* sender) override;
  void shortTouch(engine::Vec2 point) override;

  void switchDay();
  STATE_TYPE getState() const { return state_; }
  const DayView& getToday() const { return today_; }
  const DayView& getYesterday() const { return yesterday_; }
  engine::Sprite* getPanel(int p) const { return panels_[static_cast<std::size_t>(p)]; }
  // What panel `p` shows: its crown and, once filled, its player.
  engine::Node* getPanelContent(int p) const { return contents_[static_cast<std::size_t>(p)]; }
  // The player whose profile panel `p` opens, −1 while the panel is empty.
  int getPanelPlayer(int p) const { return panelPlayer_[static_cast<std::size_t>(p)]; }

 private:
  DayView buildDay(bool yesterday);
  void showToday();
  void showYesterday();
  void fillPanels();
  void openPanel(int p);

  DayView today_;
  DayView yesterday_;
  std::array<engine::Sprite*, kPanels> panels_{};
  std::array<engine::Node*, kPanels> contents_{};
  std::array<int, kPanels> panelPlayer_{-1, -1, -1};
  engine::MenuItemImage* switchItem_ = nullptr;
  STATE_TYPE state_ = STATE_TODAY;
};

// CUI01_03: the mission map (layer 6). The 31 missions stand as buttons on a map five screens
// wide that the player drags page by page; open missions show their stars, locked ones a
// padlock. The first page holds the four mode buttons, locked while only a few missions are
// open. The screen is rebuilt from the mission progress on every visit.
#pragma once

#include <array>

#include "Game/CTouchSprite.h"
#include "Public/CSysTipsLayer.h"
#include "app/CBaseUI.h"

class CCButton;

// The page arrows: pictures that only show which way the map goes on.
class CArrow : public CTouchSprite {
 public:
  static CArrow* create();
};

class CUI01_03 : public CBaseUI, public CSysTipsDelegate {
 public:
  static constexpr int kPageCount = 5;
  static constexpr float kPageWidth = 640;
  static constexpr float kPageTurnDistance = 160;
  static constexpr int kMissionCount = 31;
  enum {
    kBackTag = 0,
    kModeRank = 0,
    kModeOrders = 1,
    kModeTutorial = 2,
    kModeMatch = 3,
    kLockNoticeTag = 50,
    kPadlockTag = 100,      // + mission index
    kStarTag = 200,         // + mission index × 3 + star
    kNumberTag = 400,       // + mission index
    kBackPictureTag = 500,  // + page 1 … 4
    kBackMenuTag = 600,     // + page 1 … 4
    kMissionMenuTag = 700,
    kHelpButtonTag = 800,
    kCloudTag = 801,
  };
  static constexpr std::array<std::array<float, 2>, kMissionCount> kMissionAt = {{
      {250, 182},  {380, 182},  {510, 182},  {830, 589},  {960, 589},  {1090, 589}, {750, 182},
      {890, 182},  {1020, 182}, {1150, 182}, {1460, 645}, {1590, 645}, {1720, 645}, {1375, 270},
      {1525, 352}, {1670, 352}, {1830, 270}, {2005, 225}, {2164, 279}, {2337, 329}, {2472, 359},
      {2443, 559}, {2246, 614}, {2034, 695}, {2765, 699}, {3005, 699}, {2725, 434}, {2880, 514},
      {3035, 434}, {2650, 168}, {3110, 168},
  }};

  // Set by the tutorial when the first-run tutorial ends; read and cleared on creation.
  static bool m_isFromGuide;

  static CUI01_03* create() { return engine::createObject<CUI01_03>(); }
  bool init() override;
  void show(bool flag) override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void menuCallBack(engine::Ref* sender) override;
  void funCall(engine::Ref* sender);
  void helpDocCall(engine::Ref* sender);
  void backCall(engine::Ref* sender) override;
  void sysTipsDelegate(unsigned tag) override;
  void showPraiseDialog();
  void loadUI();

  void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;

  // --- read back ---
  engine::Layer* getContentLayer() const { return contentLayer; }
  engine::Layer* getBackgroundLayer() const { return backgroundLayer; }
  int getCurrentPage() const { return currentPage; }
  bool isPaging() const { return paging; }
  bool modesLocked() const;
  CArrow* getLeftArrow() const { return leftArrow; }
  CArrow* getRightArrow() const { return rightArrow; }
  // The page the map opens on for the first locked mission index `firstLocked` (−1: none).
  static int openingPage(int firstLocked);

 private:
  void updateArrows();
  void showBackButtons(bool visible);
  void startCloud();
  void turnToPage(int page);
  void lockedPrompt();
  CCButton* modeButton(int mode, const char* normal, const char* locked, float x, float y);

  engine::Layer* contentLayer = nullptr;
  engine::Layer* backgroundLayer = nullptr;
  CArrow* leftArrow = nullptr;
  CArrow* rightArrow = nullptr;
  engine::Vec2 touchStart;
  int pageCount = kPageCount;
  int currentPage = 0;
  bool paging = false;
  bool dragging_ = false;
};

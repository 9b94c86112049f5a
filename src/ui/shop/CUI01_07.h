// CUI01_07: the strengthen screen before an online game (layer 10). Three reels roll bonus types
// for coins and earn a grade; up to three tools are chosen to carry, one of them free; the start
// button charges the tools and starts the game. Coins shown are the server's balance less what
// this screen has put aside (the roll awaiting its charge and the chosen tools).
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "app/CBaseUI.h"
#include "net/EconomyRecords.h"

namespace engine {
class Sprite;
}

// The price of the next roll after the first of a match; lives for the process.
extern int g_roll_again_cost;

// One reel: a cell that shows strengthen pictures until it stops on the type it was given.
class CRollSprite : public engine::Node {
 public:
  static constexpr float kStep = 0.0975f;
  using Stopped = std::function<void(int tag)>;
  static CRollSprite* create(Stopped stopped) {
    return engine::createObject<CRollSprite>(std::move(stopped));
  }
  using engine::Node::init;
  bool init(Stopped stopped);
  void roll(float duration, int endType);
  // Shows a stored type at once and reports stopped.
  void showType(int type);
  int getShownType() const { return shown_; }
  bool isRolling() const { return rolling_; }

 private:
  void show(int type);
  void advance();
  Stopped stopped_;
  engine::Sprite* picture_ = nullptr;
  float total_ = 0;
  float duration_ = 0;
  int endType_ = 0;
  int shown_ = 0;
  bool rolling_ = false;
  bool toolsShown_ = false;  // the tool list has been prepared and shown
};

class ConsumeGuideLayer;

class CUI01_07 : public CBaseUI {
 public:
  enum {
    kBackTag = 0,
    kRollTag = 1,
    kStartTag = 2,
    kGradeTag = 40,
    kGuideTag = 60,
    kNewToolsTag = 61,
    kPriceLabelTag = 51,
    kToolTag = 200
  };
  static constexpr int kMsgOpenTools = 525;
  static constexpr int kMsgTotalTools = 526;
  static constexpr int kMsgToolsCharged = 527;
  static constexpr int kMsgShopClosed = 531;
  static constexpr int kMsgFirstPlay = 533;
  static constexpr int kMsgFirstPlaySet = 534;
  static constexpr int kMsgRunGuide = 535;
  static constexpr int kMsgRollCharged = 1001;
  static constexpr int kMsgPrices = 1014;
  static constexpr int kFirstRollPrice = 100;
  static constexpr int kMaxTools = 3;
  static constexpr int kFirstPlayGift = 200;

  struct Tool {
    CTotalToolsInfo info;
    int state = 3;  // 1 newly open, 2 open, 3 locked
    bool selected = false;
    bool free = false;
  };

  static CUI01_07* create() { return engine::createObject<CUI01_07>(); }
  bool init() override;
  void dispath(int type, void* data) override;
  void menuCallBack(engine::Ref* sender) override;
  void backCall(engine::Ref* sender) override;

  // The prop type of tool `id`, or −1.
  static int propTypeOfTool(int id);
  // The number of tool `id`'s icon ("style01_obstacle_%02d.png"), or −1.
  static int iconOfTool(int id);
  void roll();
  void rollDone(int tag);
  void chooseTool(int index);
  void start();

  int getRollPrice() const;
  int getShownCoins() const;
  int getRollCount() const { return rollCount_; }
  int getPendingCost() const { return pendingCost_; }
  int getGradeCount() const { return gradeCount_; }
  int getToolSum() const { return toolSum_; }
  bool isDisplayOnly() const { return displayOnly_; }
  const std::vector<Tool>& getTools() const { return tools_; }
  CRollSprite* getReel(int i) const { return reels_[static_cast<std::size_t>(i)]; }
  // The first-time guide while it runs, else null.
  ConsumeGuideLayer* getGuide() const { return guide_; }

 private:
  void recover();
  void prepareTools();
  void buildToolCells();
  void refreshCoins();
  void showGrade();
  void coinsLack();
  void startGame();
  void createGuide();
  void showNewTools();
  std::vector<CTotalToolsInfo>& toolList();

  std::array<CRollSprite*, 3> reels_{};
  ConsumeGuideLayer* guide_ = nullptr;  // a child while it runs
  std::vector<Tool> tools_;
  int rollCount_ = 0;
  int pendingCost_ = 0;  // the last roll, until the server confirms its charge
  // The price of the next roll as the server last said (it counts the rolls of an account up to
  // its next match end, across visits to this screen); 0 while unknown, when the screen's own
  // count stands in.
  int serverRollPrice_ = 0;
  int toolSum_ = 0;  // the prices of the chosen tools that are not free
  int gradeCount_ = 0;
  int scriptedStage_ = 1;
  int stoppedReels_ = 0;
  bool displayOnly_ = false;
  bool rolling_ = false;
  bool toolsShown_ = false;  // the tool list has been prepared and shown
};

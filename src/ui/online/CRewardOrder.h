// CRewardOrder: the reward orders (layer 22), the second of the online bottom-bar screens. Six
// orders, each a player to beat with a target score for experience; an order beaten shows as
// such. The offer is refreshed for coins, or for free once all six are beaten. Playing an order
// costs a vitality point (bought here as on the rank challenge) and goes straight to the game on
// the reward-order board; the settlement reports the order and comes back here.
#pragma once

#include "Public/CTimeManager.h"
#include "app/CBaseUI.h"
#include "ui/online/COnlineFrame.h"
#include "ui/online/CRankChallengeMenu.h"
#include "ui/online/CVitalityGet.h"

class CRewardOrder : public CBaseUI,
                     public CRankChallengeMenuDelegate,
                     public CVitalityGetDelegate,
                     public CTimeManagerDelegate {
 public:
  enum {
    kRefreshTag = 30,
    kRefreshLabelTag = 4265,
    kOrderLayerTag = 4266,
    kOrderMenuTag = 4267,
    kMenuTag = 4268,
    kOrderRewardTag = 1,
    kOrderNickTag = 2,
    kOrderTargetTag = 3,
    kOrderBeatenTag = 4,  // and 5: the two beaten marks
  };
  static constexpr int kMsgVitalityBought = 517;
  static constexpr int kMsgBadges = 518;
  static constexpr int kMsgPurchaseCount = 521;
  static constexpr int kMsgPage = 522;
  static constexpr int kMsgRefreshed = 523;
  static constexpr int kOrderCount = 6;
  static constexpr engine::Vec2 kVitalityRow = {398, 880};

  static CRewardOrder* create() { return engine::createObject<CRewardOrder>(); }
  ~CRewardOrder() override;
  bool init() override;
  void show(bool flag) override;
  void dispath(int type, void* data) override;
  void menuCallBack(engine::Ref* sender) override;
  void backCall(engine::Ref* sender) override;
  void enterForeground() override;

  void rankChallengeMenuDelegate(int id) override { frame_.openFromSideMenu(id); }
  void sideMenuButtonPressed() override { frame_.toggleSideMenu(); }
  void vitalityGetDelegate(int tag) override;
  void timeEnd(unsigned id) override;

  // Order button `index` pressed; an index with no order does nothing.
  void chooseOrder(int index);
  void refreshOrders();
  int getChosenOrder() const { return chosen_; }
  bool isFreeRefresh() const { return freeRefresh_; }
  COnlineFrame& getFrame() { return frame_; }

 private:
  void refresh();
  void loadDynamicUI();
  void drawOrders();
  void drawRefreshButton();
  void rebuildVitality(int seconds);
  void startGame();

  COnlineFrame frame_;
  int chosen_ = -1;
  bool freeRefresh_ = false;
};

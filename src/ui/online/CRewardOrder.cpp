// The reward-order screen (see CRewardOrder.h).
#include "ui/online/CRewardOrder.h"

#include <algorithm>

#include "Game/CGameDataManager.h"
#include "Game/DataGameParamer.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataStrengthen.h"
#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "app/CUMengManager.h"
#include "app/Platform.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/MatchRecords.h"
#include "ui/online/CRankChallenge.h"
#include "ui/online/OnlineUiHelpers.h"

namespace {

// Shows up to six orders from the shared CRewardOrderData record, lets the player start a match
// against one, and refreshes the offer for free or for coins. Taps enter through menuCallBack(),
// which starts a game or sends a request; dispath() receives the messages and redraws from the
// record. The chosen index is kept in chosen_, since a tap without vitality starts its game only
// after a purchase message. freeRefresh_ likewise carries the kind of refresh from the request to
// its message. Starting a game hides the screen, and hiding removes it for good.
CRewardOrderData* orders() { return CRewardOrderData::instance(); }
CGameDataManager* data() { return CGameDataManager::getInst(); }
int refreshPrice() { return CStringManager::getInst()->getInt("XSLGMTZDSXX"); }

engine::LabelTTF* orderText(const std::string& value, float size, engine::Vec2 at) {
  auto* label = engine::LabelTTF::create(value, "Helvetica", size);
  label->setColor({112, 12, 12});
  label->enableStroke({153, 50, 204}, 1);
  label->setPosition(at);
  return label;
}

}  // namespace

CRewardOrder::~CRewardOrder() { forgetPopUps(this); }

bool CRewardOrder::init() {
  if (!CBaseUI::init()) return false;
  auto* background = engine::Sprite::create("rewardOrder_bg.png");
  background->setPosition(320, 480);
  addChild(background, 0);
  frame_.build(this, eLT_RewardOrder, 11);
  engine::Menu* menu = engine::Menu::create({menuItemImage(
      "rewardOrder_refreshBtn1.png", "rewardOrder_refreshBtn2.png", 320, 205, kRefreshTag, false)});
  menu->setPosition(0, 0);
  addChild(menu, 8, kMenuTag);
  setMainMenu(menu);
  auto* label = engine::LabelTTF::create("", "Helvetica", 22);
  label->setColor({81, 38, 5});
  label->setPosition(320, 155);
  addChild(label, 8, kRefreshLabelTag);
  // The empty order layer, like the menu and label above, must be added before loadDynamicUI(),
  // which finds them by tag; drawOrders() uses this layer without a null check.
  addChild(engine::Layer::create(), 6, kOrderLayerTag);
  loadDynamicUI();
  // The record is drawn at once from what it already holds, and a new one is requested only when
  // the schedule's second counter has passed the configured limit. The request is put off by 0.01
  // seconds so that it runs after init() has returned.
  if (GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
      schedule != nullptr &&
      schedule->getSecond2() > CStringManager::getInst()->getInt("XSLJGSJSX")) {
    scheduleOnce([this](float) { refresh(); }, "refresh", 0.01f);
  }
  const CAccountData* account = CAccountData::instance();
  if (account->status == 0) {
    CUMengManager::getInstance()->getFunc()->setPlayerAccount(
        account->acctId, PlatformMgr::getInstance().getPlatform()->getAccountType(), account->level,
        0, 0);
  }
  return true;
}

// Hiding is final: the pop-ups are closed while the screen still exists, then it leaves its
// parent. A method that hides the screen and goes on must hold a reference, as startGame() does.
void CRewardOrder::show(bool flag) {
  CBaseUI::show(flag);
  if (flag) return;
  closePopUps(this);
  removeFromParent();
}

void CRewardOrder::refresh() {
  // The counter restarts when the request is sent, not when an answer comes, so reopening the
  // screen soon afterwards does not request again.
  if (GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance()) schedule->setSecond2(0);
  CNetDelegate::getInst()->requestRewardOrderUnion();
}

void CRewardOrder::enterForeground() {
  scheduleOnce([this](float) { refresh(); }, "refresh", 0.01f);
}

// A record with a non-zero status changes nothing on the screen or in the other records. Otherwise
// its coins and level are copied to the account and match records first, so that code reading
// those, such as the price check in refreshOrders(), sees the same values as the player panel.
void CRewardOrder::loadDynamicUI() {
  const CRewardOrderData* record = orders();
  if (record->status != 0) return;
  CAccountData* account = CAccountData::instance();
  account->coin = record->coin;
  account->level = record->level;
  DataMatchGameInfo* match = data()->getDataMatchGameInfo();
  match->level = record->level;
  match->coins = record->coin;
  match->expPercent = record->expPre;
  frame_.fillPlayer(record->nick, record->level, record->expPre, record->coin, record->picId);
  drawRefreshButton();
  GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
  rebuildVitality(schedule != nullptr ? schedule->getCountdown() : 0);
  frame_.refreshBadges();
  drawOrders();
}

void CRewardOrder::rebuildVitality(int seconds) {
  if (orders()->status != 0) return;
  frame_.rebuildVitality(orders()->vitality, seconds, kVitalityRow, this);
}

void CRewardOrder::drawRefreshButton() {
  auto* label = dynamic_cast<engine::LabelTTF*>(getChildByTag(kRefreshLabelTag));
  engine::Node* menu = getChildByTag(kMenuTag);
  auto* button = dynamic_cast<engine::MenuItemImage*>(
      menu != nullptr ? menu->getChildByTag(kRefreshTag) : nullptr);
  if (label == nullptr || button == nullptr) return;
  // When allAttacked is set the next refresh costs nothing; text and both button pictures switch
  // together so that they agree with the branch refreshOrders() will take.
  const bool free = orders()->allAttacked;
  label->setString(onlineText(free ? "TIPS_MFSXYC" : "TIPS_XHJBSXDS"));
  button->setNormalPicture(free ? "rewardOrder_freehBtn1.png" : "rewardOrder_refreshBtn1.png");
  button->setSelectedPicture(free ? "rewardOrder_freehBtn2.png" : "rewardOrder_refreshBtn2.png");
}

void CRewardOrder::drawOrders() {
  const std::vector<CRewardOrderInfo>& list = orders()->list;
  // One button per order the record holds, at most six: a short list leaves no button standing
  // for an order that is not there.
  engine::Node* layer = getChildByTag(kOrderLayerTag);
  layer->removeAllChildren();
  const int count = std::min(static_cast<int>(list.size()), kOrderCount);
  std::vector<engine::MenuItem*> buttons;
  for (int i = 0; i < count; ++i) {
    const CRewardOrderInfo& order = list[static_cast<std::size_t>(i)];
    const char* back = order.isBeaten() ? "rewardOrder_winBg.png" : "rewardOrder_bg2.png";
    // Orders fill rows of three: i = 4 has column 1 and row 1, so it stands at x = 142 + 180 = 322
    // and y = 589 - 220 = 369. The button's tag is i itself, which chooseOrder() uses as the index
    // into the list.
    engine::MenuItem* button = menuItemImage(back, back, 142 + 180.0f * static_cast<float>(i % 3),
                                             589 - 220.0f * static_cast<float>(i / 3), i, false);
    const engine::Size size = button->getContentSize();
    const engine::Vec2 centre{size.width / 2, size.height / 2};
    // headSprite() may give no sprite; the order is then drawn without a head.
    if (engine::Sprite* head = headSprite(order.picId)) {
      head->setScale(0.6f);
      head->setPosition(centre.x, centre.y + 13);
      button->addChild(head, 10);
    }
    button->addChild(orderText(strFormat("+%d", order.addExp), 27, {centre.x + 20, centre.y - 80}),
                     10, kOrderRewardTag);
    button->addChild(orderText(order.nick, 22, {centre.x + 1, centre.y + 76}), 10, kOrderNickTag);
    auto* target =
        engine::LabelAtlas::create(std::to_string(order.mark), "digit_05.png", 47, 58, '0');
    target->setScale(0.3f);
    target->setAnchorPoint({0, 0.5f});
    target->setPosition(centre.x - 21, centre.y - 47);
    button->addChild(target, 10, kOrderTargetTag);
    if (order.isBeaten()) {
      // The two pictures get consecutive tags, kOrderBeatenTag and the one after it, so both
      // values must stay free among the button's children.
      int mark = kOrderBeatenTag;
      for (const char* picture : {"rewardOrder_winBg1.png", "rewardOrder_winBg2.png"}) {
        auto* sprite = engine::Sprite::create(picture);
        sprite->setPosition(centre.x, centre.y + 13);
        button->addChild(sprite, 10, mark++);
      }
    }
    buttons.push_back(button);
  }
  engine::Menu* menu = engine::Menu::createWithArray(buttons);
  menu->setPosition(0, 0);
  menu->setTouchPriority(-128);
  // menuCallBack() recognises an order button by this tag on its parent, which keeps order indices
  // from being mistaken for kRefreshTag.
  layer->addChild(menu, 1, kOrderMenuTag);
}

void CRewardOrder::chooseOrder(int index) {
  const std::vector<CRewardOrderInfo>& list = orders()->list;
  // The buttons stand for a whole offer; a tap that names no order (the list changed under the
  // drawn buttons) does nothing.
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  // The choice is stored before vitality is checked, because after a purchase startGame() runs
  // from dispath() and has only chosen_ to tell it which order was tapped.
  chosen_ = index;
  if (list[static_cast<std::size_t>(index)].isBeaten()) {
    promptKey("TIPS_DSTZGL");
    return;
  }
  if (orders()->vitality > 0) {
    startGame();
    return;
  }
  promptKey("TIPS_TLDBZ");
  // With no vitality left the game does not start here. The purchase count comes back as a
  // message, dispath() offers vitality, the confirm tag buys it, and the message of a successful
  // purchase starts the game.
  CNetDelegate::getInst()->requestTodayvitalityPayTimes();
}

void CRewardOrder::startGame() {
  // showUI() at the end hides this screen, which removes it from its parent; the reference keeps
  // the object alive until the method is done.
  engine::RefPtr<CRewardOrder> keep(this);
  TempGameResultData* match = TempGameResultData::instance();
  // The shared match, strengthen, parameter and start records are all filled before
  // msgStartGame(), so that the game starts with this order's values and not those of an earlier
  // match.
  match->gameMode = 2;
  match->rewardOrderIndex = chosen_;
  // No one-against-one match is played: its id must not reach this game's match end nor have its
  // recovery unit overwritten by a pause.
  data()->getDataMatchGameInfo()->matchId = 0;
  data()->getDataStrengthen()->reset();
  data()->getDataGameParamer()->setCarryPropVec({2, 3, 4, 6, 7}, 2);
  data()->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  CGameManager::getInst()->msgStartGame();
  CLayerManager::getInst()->showUI(eLT_RewardOrder, false);
}

void CRewardOrder::refreshOrders() {
  if (orders()->allAttacked) {
    // The kind of refresh is remembered because allAttacked may describe the new offer by the time
    // the message arrives, and the price must not be taken for a free refresh.
    freeRefresh_ = true;
    CNetDelegate::getInst()->requestRefreshChallengeGoal();
    return;
  }
  // Coins equal to the price are enough. They are only checked here; the price is taken off in
  // dispath() when the refresh has succeeded.
  if (CAccountData::instance()->coin < refreshPrice()) {
    frame_.openCoinShop();
    promptKey("TIPS_JBVU");
    return;
  }
  freeRefresh_ = false;
  promptKey("TIPS_XHJBSXDS");
  CNetDelegate::getInst()->requestRefreshChallengeGoal();
}

void CRewardOrder::vitalityGetDelegate(int tag) {
  if (tag == CVitalityGet::kConfirmTag) frame_.buyVitality();
}

void CRewardOrder::timeEnd(unsigned) {
  const int period = GlobalSchedule::vitalityPeriod();
  if (GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance())
    schedule->setCountdown(period);
  CRewardOrderData* record = orders();
  // One point is added and the result clamped. The rank challenge record gets the same value, so
  // that the two records do not show different vitality.
  record->vitality = GlobalSchedule::clampVitality(record->vitality + 1);
  CRankChallengeData::instance()->vitality = record->vitality;
  rebuildVitality(period);
}

void CRewardOrder::dispath(int type, void* payload) {
  switch (type) {
    case kMsgPage:
      if (orders()->status == 0) {
        // The countdown is set before loadDynamicUI(), which reads it back to draw the vitality
        // row.
        if (GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance())
          schedule->setCountdown(orders()->vitalitySeconds);
      }
      loadDynamicUI();
      break;
    case kMsgRefreshed:
      // A paid refresh is charged here on success: 500 coins at a price of 100 become 400. The
      // flag is cleared in either case, so a free refresh cannot carry over to the next one.
      if (orders()->status == 0 && !freeRefresh_)
        frame_.applyCoins(CAccountData::instance()->coin - refreshPrice());
      freeRefresh_ = false;
      drawOrders();
      drawRefreshButton();
      break;
    case kMsgBadges:
      frame_.refreshBadges();
      break;
    case kMsgPurchaseCount:
      frame_.offerVitality(payload != nullptr ? *static_cast<int*>(payload) : -1, this);
      break;
    case kMsgVitalityBought: {
      // A missing payload is passed on as -1, and when vitalityBought() returns false no game
      // starts. On success the order in chosen_ is played without a second tap.
      if (!frame_.vitalityBought(payload != nullptr ? *static_cast<int*>(payload) : -1)) break;
      promptKey("TIPS_GMCG");
      startGame();
      break;
    }
    default:
      break;
  }
}

void CRewardOrder::menuCallBack(engine::Ref* sender) {
  if (!isControllable()) return;
  // An order tap can remove this screen through startGame(), so the handler keeps it alive until
  // it returns.
  engine::RefPtr<CRewardOrder> keep(this);
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  auto* node = dynamic_cast<engine::Node*>(sender);
  const bool isOrder = node != nullptr && node->getParent() != nullptr &&
                       node->getParent()->getTag() == kOrderMenuTag;
  const int tag = senderTag(sender);
  if (isOrder) {
    chooseOrder(tag);
  } else if (tag == kRefreshTag) {
    refreshOrders();
  }
}

void CRewardOrder::backCall(engine::Ref*) { PlatformMgr::getInstance().getPlatform()->appExit(); }

// CPayScreen: the shared frame of the payment screens (see CPayScreen.h).
#include "ui/shop/CPayScreen.h"

#include "Public/Prompt.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "app/Platform.h"
#include "engine/core/Log.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/EconomyRecords.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"
#include "net/NetSettings.h"

// Builds the common look of the payment screens and connects it to the event bus. initFrame lays
// out the pictures, balance label and back button, stores the event ids and joins them; after that
// show joins or leaves them as the screen appears and disappears. handleEvents answers a stored
// page address with openPaymentPage and a new balance with refreshBalance. initFrame has to run
// before the first show(true): joining with an empty id list would set joined_, and the later join
// would then return early.
void CPayScreen::openPaymentPage() {
  const std::string url = CPayUrlData::instance()->payUrl;
  if (!isAllowedPaymentPage(url)) {
    // The address came from a reply: anything but an https page of the server or a known
    // provider is not opened (the length only is logged; the address may carry an order).
    engine::log("CPayScreen: a payment page address of %zu bytes is not allowed, not opened",
                url.size());
    message("COIN_PAY_URL_BAD");
    return;
  }
  PlatformMgr::getInstance().getPlatform()->openURL(url, false);
}

void CPayScreen::message(const char* key) {
  Prompt::instance(CStringManager::getInst()->getString(key), Prompt::eOP_Ok, eLT_Empty);
}

bool CPayScreen::initFrame(const char* title, float titleBelowTop,
                           std::initializer_list<int> events) {
  engine::Scale9Sprite* frame = engine::Scale9Sprite::create("msg_bg.png");
  frame->setContentSize({640, 960});
  frame->setAnchorPoint({0.5f, 0.5f});
  frame->setPosition(320, 480);
  addChild(frame, 0);
  // The background is a child of the frame and the heading a child of the background, so their
  // positions count from their parent and not from the screen.
  engine::Sprite* background = engine::Sprite::create("pondlet_pay_bg.png");
  background->setPosition(320, 480);
  frame->addChild(background, 1, kBackgroundTag);
  background_ = background;
  const engine::Size size = background->getContentSize();
  engine::Sprite* heading = engine::Sprite::create(title);
  // The y axis points up, so the distance from the top is subtracted: on a background 900 high, a
  // titleBelowTop of 50 puts the title at y 850.
  heading->setPosition(size.width / 2, size.height - titleBelowTop);
  background->addChild(heading, 1);
  engine::Sprite* coinBack = engine::Sprite::create("coinShop_coinBg.png");
  coinBack->setPosition(500, 920);
  addChild(coinBack, 200);
  auto* balance = engine::LabelTTF::create("", "Helvetica", 34);
  balance->setPosition(500, 920);
  addChild(balance, 200, kBalanceTag);
  // Fills the label created empty above; refreshBalance finds it by tag, so it must already be a
  // child.
  refreshBalance();
  engine::MenuItem* back =
      menuItemImage("game_list_back1.png", "game_list_back2.png", 53, 910, kBackTag, false);
  back->setCallback([this](engine::Ref* sender) { backCall(sender); });
  engine::Menu* menu = engine::Menu::create({back});
  menu->setPosition(0, 0);
  menu->setTouchPriority(kBackPriority);
  addChild(menu, 201);
  setMainMenu(menu);
  // The ids are copied because the initializer list's array does not outlive the call, while
  // joinEvents goes through them again at each later show or hide.
  events_.assign(events.begin(), events.end());
  joinEvents(true);
  return true;
}

void CPayScreen::show(bool flag) {
  CBaseUI::show(flag);
  // A hidden payment screen hears nothing: two screens answering one event would open one
  // payment page twice.
  joinEvents(flag);
}

void CPayScreen::joinEvents(bool join) {
  // Joining twice or leaving twice does nothing, so each subscription is matched by one removal
  // however often show is called with the same flag.
  if (join == joined_) return;
  joined_ = join;
  for (int id : events_) {
    if (join) {
      EventCenter::subscribe(id, this);
    } else {
      EventCenter::unsubscribe(id, this);
    }
  }
}

// The events serve only as signals: the address and the balance are read from the shared records,
// and other ids are ignored here.
void CPayScreen::handleEvents(int eventId, void*) {
  if (eventId == kEventPaymentPage) {
    openPaymentPage();
  } else if (eventId == kEventCoinsRefreshed) {
    refreshBalance();
  }
}

engine::TableView* CPayScreen::addRowTable(engine::TableViewDataSource* source,
                                           engine::TableViewDelegate* delegate, int tag) {
  engine::TableView* table = engine::TableView::create(source, {600, 615});
  table->setDirection(engine::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
  table->setDelegate(delegate);
  table->setPosition(0, 135);
  addChild(table, 2, tag);
  return table;
}

// Only a new cell gets its picture and label; a recycled one keeps them and just receives the new
// text.
engine::TableViewCell* CPayScreen::rowCell(engine::TableView* table, const std::string& label) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (!cell) {
    cell = engine::TableViewCell::create();
    engine::Sprite* background = engine::Sprite::create("pay_val_bg.png");
    background->setPosition(320, 35);
    cell->addChild(background, 0);
    auto* text = engine::LabelTTF::create("", "Helvetica", 25);
    text->setColor({78, 28, 28});
    text->setPosition(320, 35);
    cell->addChild(text, 1, kRowLabelTag);
  }
  // The cast is unchecked, so the table may hold only cells built by this method, which carry a
  // label under kRowLabelTag.
  static_cast<engine::LabelTTF*>(cell->getChildByTag(kRowLabelTag))->setString(label);
  return cell;
}

// Does nothing while the label does not exist, so a call before initFrame has no effect.
void CPayScreen::refreshBalance() {
  if (auto* label = dynamic_cast<engine::LabelTTF*>(getChildByTag(kBalanceTag)))
    label->setString(std::to_string(CAccountData::instance()->coin));
}

void CPayScreen::removeLater() {
  CLayerManager::getInst()->showUI(getTag(), false);
  // The extra reference, handed to the autorelease pool, keeps the object alive when
  // removeFromParent drops the parent's one. It must be taken before the removal, or the screen
  // could be destroyed while its own callback is still running.
  retain();
  autorelease();
  removeFromParent(true);
}

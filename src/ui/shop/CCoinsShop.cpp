// CCoinsShop: the coin shop (see CCoinsShop.h).
#include "ui/shop/CCoinsShop.h"

#include "Public/CCButton.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "app/Platform.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "net/EventIds.h"
#include "net/MatchRecords.h"
#include "ui/shop/CPurchaseController.h"

namespace {

// Shows the coin packages held in CCoinsShopData as a scrolling table and passes a pressed row's
// package to CPurchaseController. init builds the list at once when packages are already loaded;
// otherwise it sends a request, and buildList runs when dispath gets kMsgPackages. Rows are
// recycled, so tableCellAtIndex creates the fixed parts once and fillRow rewrites what depends on
// the package. Closing goes through backCall, which either tells the delegate or shows the return
// layer, then hides the shop and so takes it out of the scene.
constexpr int kBuyButtonPriority = -128;
// Lower than the buy buttons' -128, so that the back button is asked for a touch before they are.
constexpr int kBackPriority = -133;
constexpr engine::Color3B kNameColour{70, 27, 7};
constexpr engine::Color3B kRed{255, 0, 0};
// Only six package pictures exist; later rows show the last (the biggest bag).
constexpr const char* kPackagePictures[] = {"coinShop_t6.png", "coinShop_t5.png",
                                            "coinShop_t4.png", "coinShop_t3.png",
                                            "coinShop_t2.png", "coinShop_t1.png"};

const char* text(const char* key) { return CStringManager::getInst()->getString(key); }
Platform* platform() { return PlatformMgr::getInstance().getPlatform(); }
bool isPublisherKind(int kind) { return kind == 6 || kind == 7; }

engine::Sprite* placed(const char* file, float x, float y) {
  engine::Sprite* sprite = engine::Sprite::create(file);
  sprite->setPosition(x, y);
  return sprite;
}

// The 200 by 50 box with centred text keeps a label around its position whatever the length of the
// string. It starts empty because fillRow supplies the text.
engine::LabelTTF* boxedLabel(float size, engine::Color3B colour) {
  auto* label =
      engine::LabelTTF::create("", "Helvetica", size, {200, 50}, engine::TextAlign::Center,
                               engine::TextVerticalAlign::Center);
  label->setColor(colour);
  return label;
}

}  // namespace

void CCoinsShop::openFromCoinButton(int ownLayer) {
  CLayerManager* layers = CLayerManager::getInst();
  if (isPublisherKind(platform()->getAccountType())) {
    // The button's screen may be inside its own callback: it stays alive to the frame's end.
    if (CBaseUI* own = layers->getLayer(ownLayer)) {
      own->retain();
      // Pairs with the retain: the count is unchanged once the frame's pool drains, while
      // removeLayer below cannot destroy the object at once.
      own->autorelease();
    }
    layers->showUI(eLT_FBPay, true);
    layers->showUI(ownLayer, false);
    layers->removeLayer(ownLayer);
  } else {
    layers->showUI(eLT_CoinsShop, true);
    layers->showUI(ownLayer, false);
  }
}

int CCoinsShop::layerToReturnTo() {
  // Only the layers listed below are accepted from the record. A further screen that should be
  // returned to needs its own case, or the player lands on the rank challenge.
  const int recorded = CLayerJumpBackData::instance()->layerId;
  switch (recorded) {
    case eLT_RankChallenge:
    case eLT_MatchLobby:
    case eLT_Tools:
    case eLT_RewardOrder:
      return recorded;
    default:
      return eLT_RankChallenge;
  }
}

// The fraction is kept only for kPublisherChannel2 on targets 4 and 5. Elsewhere the cast cuts it
// off without rounding, so 4.99 reaches the format as 4. Each cast has to match the placeholder in
// its string: a double for COINS_D_F, an int for COINS91_D.
std::string CCoinsShop::priceText(float money) {
  const int channel = platform()->getChannelType();
  const int target = CNetDelegate::targetPlatform();
  if (channel == kPublisherChannel2 && (target == 4 || target == 5))
    return strFormat(text("COINS_D_F"), static_cast<double>(money));
  return strFormat(text("COINS91_D"), static_cast<int>(money));
}

bool CCoinsShop::init() {
  if (!CBaseUI::init()) return false;
  addChild(placed("msg_bg.png", 320, 480), 0);
  addChild(placed("coinShop_bg.png", 320, 440), 1);
  addChild(placed("coinShop_buyBtn_backBg.png", 92, 895), 1);
  addChild(placed("coinShop_coinBg.png", 470, 918), 1);
  engine::MenuItem* back =
      menuItemImage("game_list_back1.png", "game_list_back2.png", 53, 910, kBackTag, false);
  back->setCallback([this](engine::Ref* sender) { backCall(sender); });
  engine::Menu* menu = engine::Menu::create({back});
  menu->setPosition(0, 0);
  menu->setTouchPriority(kBackPriority);
  addChild(menu, 3);
  setMainMenu(menu);
  // Until buildList has added the balance label, refreshBalance finds no child and this event
  // changes nothing.
  EventCenter::subscribe(kEventCoinsRefreshed, this);
  if (!CCoinsShopData::instance()->list.empty()) {
    buildList();
  } else {
    CNetDelegate::getInst()->coinShopReq();
  }
  return true;
}

void CCoinsShop::show(bool flag) {
  CBaseUI::show(flag);
  if (flag) return;
  // Hidden means gone: the list is built afresh next time. Kept alive to the end of the frame,
  // since the back button that hid it is still inside its own callback.
  retain();
  autorelease();
  removeFromParent(true);
}

// Setting a delegate also decides how the shop closes: backCall then reports to it instead of
// showing a layer. The counted reference lasts until backCall resets it or the shop is destroyed.
void CCoinsShop::setDispathDegalete(CBaseUI* delegate) {
  CBaseUI::setDispathDegalete(delegate);
  delegateKeeper_ = delegate;
}

void CCoinsShop::buildList() {
  // Once the table exists, further kMsgPackages messages end here, so one shop never gets two
  // tables.
  if (listBuilt_) return;
  auto* balance = engine::LabelTTF::create("", "Helvetica", 30);
  balance->setPosition(476, 917);
  addChild(balance, 2, kBalanceTag);
  // Has to follow addChild, because refreshBalance finds the label by its tag.
  refreshBalance();
  const CCoinsShopData* shop = CCoinsShopData::instance();
  if (shop->status != 0) {
    CPromptBoxLayer::instance(text("TIPS_SHUJYC"), engine::colors::white);
    return;
  }
  listBuilt_ = true;
  // The shop is its own data source: reloadData below calls back into the cell methods. The view
  // is 587 high and a row 115, so about five rows (587 / 115 = 5.1) show at a time.
  table_ = engine::TableView::create(this, {495, 587});
  table_->setDirection(engine::ScrollView::Direction::Vertical);
  table_->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
  table_->setPosition(70, 75);
  addChild(table_, 2, kTableTag);
  table_->reloadData();
}

void CCoinsShop::refreshBalance() {
  if (auto* label = dynamic_cast<engine::LabelTTF*>(getChildByTag(kBalanceTag)))
    label->setString(std::to_string(CAccountData::instance()->coin));
}

unsigned CCoinsShop::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned>(CCoinsShopData::instance()->list.size());
}

// A dequeued cell still carries the children and values of the row it showed before. The branch
// therefore builds only what is the same for all rows, and fillRow runs for new and reused cells
// alike.
engine::TableViewCell* CCoinsShop::tableCellAtIndex(engine::TableView* table, unsigned idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (!cell) {
    cell = engine::TableViewCell::create();
    cell->addChild(placed("coinShop_buyBtnBg.png", 250, 45), 0, kRowBackgroundTag);
    cell->addChild(placed("changeHead_jb.png", 170, 47), 1);
    engine::LabelTTF* name = boxedLabel(27, kNameColour);
    name->setPosition(250, 67);
    cell->addChild(name, 2, kRowNameTag);
    // The digit picture starts at '0', so this label is given plain numbers only.
    auto* coins = engine::LabelAtlas::create("0", "digit_02.png", 47, 58, '0');
    coins->setScale(0.3f);
    coins->setColor({0, 210, 255});
    coins->setPosition(190, 38);
    cell->addChild(coins, 2, kRowCoinsTag);
    engine::Sprite* badge = placed("coinShop_discount.png", 43, 67);
    // Orders 110 and 111 put the badge above the row's other children, which use 0 to 3, and the
    // percentage above the badge.
    cell->addChild(badge, 110, kRowBadgeTag);
    auto* percent = engine::LabelAtlas::create("", "digit_03.png", 47, 58, '0');
    percent->setScale(0.25f);
    percent->setRotation(-45);
    percent->setPosition(26, 67);
    cell->addChild(percent, 111, kRowPercentTag);
    engine::LabelTTF* bonus = boxedLabel(25, kRed);
    bonus->setPosition(290, 4);
    cell->addChild(bonus, 2, kRowBonusTag);
    engine::LabelTTF* price = boxedLabel(23, kRed);
    price->setPosition(410, 67);
    cell->addChild(price, 2, kRowPriceTag);
    CCButton* buy = CCButton::buttonWithFiles(
        [this](engine::Ref* sender) {
          if (auto* button = dynamic_cast<CCButton*>(sender))
            chargeCall(static_cast<unsigned>(button->getIdx()));
        },
        "coinShop_buyBtn_sc1.png", "coinShop_buyBtn_sc2.png", "", kBuyButtonPriority);
    buy->setPosition(420, 30);
    cell->addChild(buy, 3, kBuyButtonTag);
  }
  fillRow(cell, idx);
  return cell;
}

// The tagged children are used without a null check, so a tag read here must be added where
// tableCellAtIndex creates the cell. The package picture is the exception: it is made here.
void CCoinsShop::fillRow(engine::TableViewCell* cell, unsigned row) {
  const std::vector<CCoinShopInfo>& list = CCoinsShopData::instance()->list;
  if (row >= list.size()) return;
  const CCoinShopInfo& package = list[row];
  // Only type 2 has the badge, the percentage and the bonus line. For other types they are hidden
  // or emptied explicitly, since a recycled cell may still show them.
  const bool bonus = package.discountType == 2;
  if (engine::Node* old = cell->getChildByTag(kRowPictureTag)) old->removeFromParent();
  // Row 2 takes entry 2, coinShop_t4.png; row 9 takes min(9, 5) = 5, coinShop_t1.png.
  const std::size_t picture = std::min<std::size_t>(row, std::size(kPackagePictures) - 1);
  cell->addChild(placed(kPackagePictures[picture], 60, 42), 1, kRowPictureTag);
  static_cast<engine::LabelTTF*>(cell->getChildByTag(kRowNameTag))->setString(package.name);
  static_cast<engine::LabelAtlas*>(cell->getChildByTag(kRowCoinsTag))
      ->setString(std::to_string(package.num));
  cell->getChildByTag(kRowBadgeTag)->setVisible(bonus);
  static_cast<engine::LabelAtlas*>(cell->getChildByTag(kRowPercentTag))
      ->setString(bonus ? std::to_string(package.discountPer) : "");
  static_cast<engine::LabelTTF*>(cell->getChildByTag(kRowBonusTag))
      ->setString(bonus ? strFormat(text("COINS_SONG"), package.bonus) : "");
  static_cast<engine::LabelTTF*>(cell->getChildByTag(kRowPriceTag))
      ->setString(priceText(package.money));
  static_cast<CCButton*>(cell->getChildByTag(kBuyButtonTag))->setIdx(static_cast<int>(row));
}

// The row comes from a button filled earlier, so it is checked against the list as it is now. The
// chosen index is stored first and is already in place while buyPackage runs.
void CCoinsShop::chargeCall(unsigned row) {
  CCoinsShopData* shop = CCoinsShopData::instance();
  if (row >= shop->list.size()) return;
  shop->chosen = static_cast<int>(row);
  CPurchaseController::getInst()->buyPackage(shop->list[row]);
}

void CCoinsShop::dispath(int type, void*) {
  if (type == kMsgPackages) buildList();
}

void CCoinsShop::handleEvents(int eventId, void*) {
  if (eventId == kEventCoinsRefreshed) refreshBalance();
}

void CCoinsShop::backCall(engine::Ref*) {
  CLayerManager* layers = CLayerManager::getInst();
  if (CBaseUI* delegate = delegateKeeper_.get()) {
    // The opener regains input and shows the new balance (its own handling of the message).
    delegate->dispath(kMsgClosed, nullptr);
    // Released only after the message is handled: the local pointer holds no count, and this
    // reference may be what keeps the screen alive.
    delegateKeeper_.reset();
  } else {
    layers->showUI(layerToReturnTo(), true);
  }
  // Comes last in both cases, because hiding the shop removes it from its parent.
  layers->showUI(eLT_CoinsShop, false);
}

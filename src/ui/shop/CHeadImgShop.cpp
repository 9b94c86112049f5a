// The head-picture shop (see CHeadImgShop.h).
#include "ui/shop/CHeadImgShop.h"

#include <algorithm>

#include "Game/CGameDataManager.h"
#include "Public/CCButton.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "app/LayerIds.h"
#include "engine/io/Settings.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "tables/LogicTableMgr.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/rewards/CoinPurchase.h"
#include "ui/shop/CoinsLackLayer.h"
#include "ui/shop/HeadEffectInfo.h"
#include "ui/shop/HeadImgGuideLayer.h"

namespace {

// Lists the picture catalogue held in CHeadImgData and lets the player wear, buy or pay for a
// row's picture. init builds the table before it sends the catalogue request, and kMsgCatalogue
// then refills the rows. A press goes through pressRow to buy or select, which note the catalogue
// index and send a request; the matching message in dispath takes the index back, updates the
// shared account and picture records and rebuilds the rows. Rows read ownership and the worn
// picture when they are built, so a change to the records shows only after refreshRows.
constexpr engine::Color3B kBrown{120, 57, 23};
constexpr int kTypeFree = 1;
constexpr int kTypeCoins = 2;
constexpr int kTypeCharge = 3;
constexpr int kTypePrestige = 4;
constexpr int kBarZOrder = 200;

void prompt(const char* key) {
  CPromptBoxLayer::instance(CStringManager::getInst()->getString(key), {255, 255, 255});
}

engine::LabelTTF* brownLabel(const std::string& text, float size) {
  auto* label = engine::LabelTTF::create(text, "Helvetica", size);
  label->setColor(kBrown);
  return label;
}

const std::vector<CHeadAllImgInfo>& catalogue() { return CHeadImgData::instance()->list; }

// Rounds to a whole number: 2.4 becomes "2%" and 7.6 becomes "8%".
std::string percent(float addition) { return strFormat("%0.0f", addition) + "%"; }

}  // namespace

// Ownership is membership in ownedIds, whatever the picture's type or price. dispath adds to the
// same list after a success, so the next rebuild of the rows sees it.
bool CHeadImgShop::isOwned(int id) {
  const std::vector<int>& owned = CHeadImgData::instance()->ownedIds;
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

bool CHeadImgShop::isCurrent(int id) { return CAccountData::instance()->picId == id; }

bool CHeadImgShop::init() {
  if (!CBaseUI::init()) return false;
  loadStaticUI();
  CNetDelegate::getInst()->HeadImgReq();
  return true;
}

void CHeadImgShop::loadStaticUI() {
  for (const char* file : {"main_bg.png", "head_img_shop_bg.png"}) {
    if (auto* background = engine::Sprite::create(file)) {
      background->setPosition(320, 480);
      addChild(background);
    }
  }
  // refreshRows and rowAt use table_ without a check, so it has to exist before the first message
  // arrives. The view is 615 high and a row 170, so about three and a half rows show at a time.
  table_ = engine::TableView::create(this, {600, 615});
  table_->setDirection(engine::ScrollView::Direction::Vertical);
  table_->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
  table_->setDelegate(this);
  table_->setPosition(0, 95);
  addChild(table_, 2, kTableTag);

  // Priority -129 is one below the row buttons' -128, so the bar's buttons are asked for a touch
  // before the rows' are.
  if (CCButton* back =
          getButton([this](engine::Ref* sender) { backCall(sender); }, "game_list_back1.png",
                    "game_list_back2.png", nullptr, "", "", -129)) {
    back->setPosition(49, 914);
    addChild(back, kBarZOrder, kBackTag);
  }
  if (auto* coinBackground = engine::Sprite::create("coinShop_coinBg.png")) {
    coinBackground->setPosition(237, 920);
    addChild(coinBackground, kBarZOrder);
  }
  auto* coins = engine::LabelTTF::create("", "Helvetica", 34);
  coins->setPosition(237, 920);
  addChild(coins, kBarZOrder, kCoinLabelTag);
  if (CCButton* add = getButton(
          [](engine::Ref*) {
            CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
            // The same purchase entry that pressRow uses for charge pictures.
            openCoinPurchase(eLT_HeadImgShop);
          },
          "game_list_add1.png", "game_list_add2.png", nullptr, "", "", -129)) {
    add->setPosition(336, 920);
    addChild(add, kBarZOrder, kAddCoinTag);
  }
  if (auto* prestigeBackground = engine::Sprite::create("cachetBg.png")) {
    prestigeBackground->setPosition(500, 920);
    addChild(prestigeBackground, kBarZOrder);
  }
  auto* prestige = engine::LabelTTF::create("", "Helvetica", 34);
  prestige->setPosition(510, 920);
  addChild(prestige, kBarZOrder, kPrestigeLabelTag);
  auto* owned = brownLabel("", 29);
  owned->setPosition(250, 750);
  addChild(owned, 3, kOwnedLabelTag);
  auto* sum = brownLabel("", 29);
  sum->setPosition(520, 750);
  addChild(sum, 3, kAdditionLabelTag);
  // Comes last because the labels are looked up by tag. Until the catalogue message arrives they
  // show whatever the records already hold.
  refreshLabels();
}

void CHeadImgShop::show(bool flag) {
  CBaseUI::show(flag);
  // Hiding also discards the screen, but only at the next frame, since the call can come from its
  // own back button while that callback is still running.
  if (!flag) removeAtNextFrame(this);
}

// The count runs over the catalogue, not over ownedIds, so an owned id without a catalogue entry
// is left out: owning 1, 2 and 99 in a catalogue of ten that lacks 99 gives "2/10". An empty
// catalogue gives "0/0" and "0%".
void CHeadImgShop::refreshLabels() {
  CHeadImgData* data = CHeadImgData::instance();
  if (auto* coins = dynamic_cast<engine::LabelTTF*>(getChildByTag(kCoinLabelTag))) {
    coins->setString(std::to_string(CAccountData::instance()->coin));
  }
  if (auto* prestige = dynamic_cast<engine::LabelTTF*>(getChildByTag(kPrestigeLabelTag))) {
    prestige->setString(std::to_string(data->userPrestige));
  }
  int ownedCount = 0;
  float additions = 0;
  for (const CHeadAllImgInfo& info : data->list) {
    if (!isOwned(info.id)) continue;
    ++ownedCount;
    // Summed before rounding, so the total can differ from the sum of the row texts: two owned
    // pictures of 2.4 show "2%" each, but together 4.8, shown as "5%".
    additions += info.addition;
  }
  if (auto* owned = dynamic_cast<engine::LabelTTF*>(getChildByTag(kOwnedLabelTag))) {
    owned->setString(strFormat("%d/%d", ownedCount, static_cast<int>(data->list.size())));
  }
  if (auto* sum = dynamic_cast<engine::LabelTTF*>(getChildByTag(kAdditionLabelTag))) {
    sum->setString(percent(additions));
  }
}

void CHeadImgShop::refreshRows() {
  // Taken before the reload and put back after it, so that the list stays where the player had
  // scrolled to.
  const engine::Vec2 offset = table_->getContentOffset();
  table_->reloadData();
  table_->setContentOffset(offset);
  refreshLabels();
}

engine::Size CHeadImgShop::cellSizeForTable(engine::TableView*) { return {600, kRowHeight}; }

unsigned CHeadImgShop::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned>(catalogue().size());
}

engine::TableViewCell* CHeadImgShop::rowAt(unsigned index) const {
  return table_->cellAtIndex(index);
}

engine::TableViewCell* CHeadImgShop::tableCellAtIndex(engine::TableView* table, unsigned idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (cell == nullptr) cell = engine::TableViewCell::create();
  // Rows differ in their effects, icon and button, so a reused cell is emptied and built again in
  // full. This is also why the row buttons may capture their index: they do not pass on to another
  // row.
  cell->removeAllChildren(true);
  // An index past the end gives an empty cell, not null.
  if (idx >= catalogue().size()) return cell;
  auto* picture = engine::Sprite::create("headImgShop_bg1.png");
  picture->setPosition(320, kRowHeight / 2);
  cell->addChild(picture, 0, kRowPictureTag);
  fillRow(picture, catalogue()[idx], idx);
  return cell;
}

void CHeadImgShop::fillRow(engine::Node* picture, const CHeadAllImgInfo& info, unsigned index) {
  const engine::Size size = picture->getContentSize();
  if (engine::Sprite* head = headSprite(info.id)) {
    head->setScale(0.75f);
    head->setPosition(head->getContentSize().width / 2 + 2, size.height / 2);
    picture->addChild(head, 1, kRowHeadTag);
  }
  auto* name = brownLabel(info.name, 25);
  name->setPosition(180, size.height - 30);
  picture->addChild(name, 1, kRowNameTag);
  auto* addition = brownLabel(percent(info.addition), 23);
  addition->setPosition(270, 90);
  picture->addChild(addition, 1, kRowAdditionTag);
  if (CCButton* button = rowButton(info, index)) {
    button->setPosition(400, 50);
    picture->addChild(button, 2, kRowButtonTag);
  }
  addPriceText(picture, info);
  addEffects(picture, info.id);
}

CCButton* CHeadImgShop::rowButton(const CHeadAllImgInfo& info, unsigned index) {
  std::string normal, pressed;
  // The order of the tests matters. A worn picture is normally in the owned list too, so testing
  // ownership first would give it the select button; the type counts only for pictures not yet
  // owned.
  if (isCurrent(info.id)) {
    normal = pressed = "changeHead_sel.png";
  } else if (isOwned(info.id)) {
    normal = "select_up.png";
    pressed = "select_down.png";
  } else if (info.type == kTypeCharge) {
    normal = "buy_up.png";
    pressed = "buy_down.png";
  } else {
    normal = "coinShop_buyBtn_sc1.png";
    pressed = "coinShop_buyBtn_sc2.png";
  }
  // Fixed when the row is built: the worn picture's button ignores presses until refreshRows makes
  // a new one.
  const bool current = isCurrent(info.id);
  CCButton* button = getButton(
      [this, index, current](engine::Ref*) {
        if (!current) pressRow(index);
      },
      normal, pressed, nullptr, "", "", kTouchPriority);
  if (button) button->setIdx(static_cast<int>(index));
  return button;
}

// One text is chosen in this order: the owned note, the catalogue's own description, the price.
// Only a price gets an icon, which tells prestige from coins.
void CHeadImgShop::addPriceText(engine::Node* picture, const CHeadAllImgInfo& info) {
  std::string text;
  if (isOwned(info.id)) {
    text = CStringManager::getInst()->getString("HAVE_GET");
  } else if (!info.describe.empty()) {
    text = info.describe;
  } else {
    text = strFormat("%d", info.price);
    const bool prestige = info.type == kTypePrestige;
    if (auto* icon = engine::Sprite::create(prestige ? "prestige.png" : "changeHead_jb.png")) {
      if (prestige) icon->setScale(0.7f);
      icon->setPosition(350, 105);
      picture->addChild(icon, 1);
    }
  }
  auto* label = brownLabel(text, 22);
  label->setPosition(410, 105);
  picture->addChild(label, 1, kRowPriceTag);
}

void CHeadImgShop::addEffects(engine::Node* picture, int pictureId) {
  const std::vector<int> effects =
      LogicTableMgr::getInstance()->getHeadEffectStrenthEvery(pictureId).have;
  // Effects stand 50 apart, so three of them are at x = 170, 220 and 270. x moves on even when a
  // frame picture fails to load, which leaves a gap but keeps the others in their places.
  float x = 170;
  for (int effect : effects) {
    if (auto* frame = engine::Sprite::create("head_effect_bg.png")) {
      frame->setPosition(x, 50);
      picture->addChild(frame, 1);
      if (CCButton* button =
              getButton([effect](engine::Ref*) { HeadEffectInfo::instance(effect); },
                        strFormat("lheadeffect%d.png", effect),
                        strFormat("lheadeffect%d.png", effect), nullptr, "", "", kTouchPriority)) {
        const engine::Size frameSize = frame->getContentSize();
        button->setPosition(frameSize.width / 2, frameSize.height / 2);
        // Effect 3 gets tag 103. The button is a child of its own frame, not of the row's picture,
        // so a search by tag has to go through the frame.
        frame->addChild(button, 1, effect + kEffectButtonTag);
      }
    }
    x += 50;
  }
}

void CHeadImgShop::pressRow(unsigned index) {
  // Checked before the sound, so a press that is not accepted is silent.
  if (!isControllable() || index >= catalogue().size()) return;
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  const CHeadAllImgInfo& info = catalogue()[index];
  // Ownership is tested before the type, so an owned coin or prestige picture is worn and not paid
  // for again. A free picture goes straight to selection though not yet owned; dispath adds it to
  // the owned list once that succeeds.
  if (isOwned(info.id) || info.type == kTypeFree) {
    select(index);
    return;
  }
  switch (info.type) {
    case kTypeCoins:
      // An exact balance pays: the server refuses only a debit below zero.
      if (info.price <= CAccountData::instance()->coin) {
        buy(index);
      } else {
        coinsShort();
      }
      break;
    case kTypeCharge:
      // Sends no picture request and sets no pending index; the purchase screen takes over from
      // here.
      openCoinPurchase(eLT_HeadImgShop);
      break;
    case kTypePrestige:
      // With 300 prestige a price of 300 is sent as a purchase; with 299 only the prompt appears
      // and no request goes out.
      if (info.price <= CHeadImgData::instance()->userPrestige) {
        buy(index);
      } else {
        prompt("PRESTIGE_NO_ENOUGH");
      }
      break;
    // A picture of another type gives the click sound and nothing more.
    default:
      break;
  }
}

// Reached from pressRow when the local balance is too low and from dispath when a purchase is
// refused, so both end in the same prompt and pop-up.
void CHeadImgShop::coinsShort() {
  prompt("TIPS_JBVU");
  CoinsLackLayer::create(this);
}

void CHeadImgShop::buy(unsigned index) {
  // The reply brings dispath a status but no picture, so the index is noted here before the
  // request goes out.
  pendingBuy_ = static_cast<int>(index);
  CNetDelegate::getInst()->HeadImgBuyReq(catalogue()[index].id);
}

void CHeadImgShop::select(unsigned index) {
  // A slot separate from pendingBuy_, so that a selection and a purchase waiting together do not
  // overwrite each other's index.
  pendingSelect_ = static_cast<int>(index);
  CNetDelegate::getInst()->HeadImgSelectedReq(catalogue()[index].id);
}

void CHeadImgShop::dispath(int type, void* data) {
  // Read before the switch, so data must be null or point to an int for every message type. Null
  // counts as 0, which is success.
  const int status = data != nullptr ? *static_cast<int*>(data) : 0;
  switch (type) {
    case kMsgCatalogue:
      refreshRows();
      // Comes after refreshRows, so the guide opens over rows that are already filled. It is
      // created on each catalogue message for as long as the flag reads false.
      if (!engine::Settings::getInstance().getBool(HeadImgGuideLayer::kFlagKey)) {
        HeadImgGuideLayer::create();
      }
      break;
    case kMsgSelected: {
      GlobalSchedule::refreshDt();
      // Takes the index and clears the slot in one step, before the status is looked at, so a
      // refused request leaves nothing behind for the next reply.
      const int index = std::exchange(pendingSelect_, -1);
      // On a refusal the records stay as they were, so the rows need no rebuild.
      if (status != 0) {
        prompt("TIPS_TXXZSB");
        break;
      }
      // Without a pending request the index is -1. The sign is tested first because the cast would
      // turn -1 into a huge number.
      if (index >= 0 && static_cast<std::size_t>(index) < catalogue().size()) {
        const int id = catalogue()[static_cast<std::size_t>(index)].id;
        CAccountData::instance()->picId = id;
        // A free picture worn is owned from then on, as the server counts it.
        std::vector<int>& owned = CHeadImgData::instance()->ownedIds;
        if (!isOwned(id)) owned.push_back(id);
      }
      refreshRows();
      break;
    }
    case kMsgBought: {
      GlobalSchedule::refreshDt();
      const int index = std::exchange(pendingBuy_, -1);
      const bool known = index >= 0 && static_cast<std::size_t>(index) < catalogue().size();
      if (status != 0) {
        // Prestige short is no reason to sell coins.
        if (known && catalogue()[static_cast<std::size_t>(index)].type == kTypePrestige) {
          prompt("PRESTIGE_NO_ENOUGH");
        } else {
          coinsShort();
        }
        break;
      }
      if (known) {
        const int id = catalogue()[static_cast<std::size_t>(index)].id;
        // The test keeps an id from entering the list twice. Rebuilding the rows below then gives
        // this picture the select button and the owned note.
        if (!isOwned(id)) CHeadImgData::instance()->ownedIds.push_back(id);
      }
      // The reply handling has taken the server's coins and prestige after the purchase.
      CGameDataManager::getInst()->getDataMatchGameInfo()->coins = CAccountData::instance()->coin;
      refreshRows();
      break;
    }
    case kMsgShopClosed:
      // Only the labels are refreshed, as the balance may have changed. Nothing in a row is drawn
      // from the balance, and pressRow reads it afresh.
      refreshLabels();
      onControll();
      break;
    default:
      break;
  }
}

void CHeadImgShop::backCall(engine::Ref*) {
  if (!isControllable()) return;
  CLayerManager* layers = CLayerManager::getInst();
  // This only schedules the removal, so the next line still runs on a live object. The return
  // layer is fixed, whichever screen opened the shop.
  layers->showUI(eLT_HeadImgShop, false);
  layers->showUI(eLT_RankChallenge, true);
}

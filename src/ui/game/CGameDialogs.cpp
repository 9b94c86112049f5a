// The in-game dialogs (see CGameDialogs.h).
#include "ui/game/CGameDialogs.h"

#include <algorithm>

#include "Game/CGameDataManager.h"
#include "Game/DataGamingInfo.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/UIHelpers.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "app/Platform.h"
#include "engine/core/Actions.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "ui/game/CCollectionsManager.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/shop/CoinsLackLayer.h"

namespace {

// These tags share one number space with the tags of the dialogs' other children. The highest of
// those is the word label of CUI02_11 at 40 + 32 = 72, so a new child tag has to stay clear of 97
// to 99.
constexpr int kMaskTag = 99;
constexpr int kDialogMenuTag = 98;
constexpr int kPanelTag = 97;

DataGamingInfo* gamingInfo() { return CGameDataManager::getInst()->getDataGamingInfo(); }

// A null sender or one that is not a node gives −1. Zero could not serve as the miss, since it is
// a real button in CUI02_07, CUI02_06 and CUI02_11.
int tagOf(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  return node != nullptr ? node->getTag() : -1;
}

engine::Sprite* addPanel(engine::Node* dialog, const char* picture) {
  engine::Sprite* panel = engine::Sprite::create(picture);
  panel->setPosition(320, 480);
  dialog->addChild(panel, 0, kPanelTag);
  return panel;
}

engine::LabelAtlas* coinDigits(int value) {
  auto* label = engine::LabelAtlas::create(std::to_string(value), "digit_02.png", 47, 58, '0');
  if (label) {
    label->setAnchorPoint({0.5f, 0.5f});
    label->setScale(0.7f);
  }
  return label;
}

}  // namespace

// --- pause ------------------------------------------------------------------------------------

void resumeFromPause(int hudLayerId) {
  // CGameHud::updateTimer() stands still while either of these two marks is set, so both must be
  // cleared for the clock to count again. CGameHud::pause() sets them together.
  gamingInfo()->isInterrupted = false;
  DataCenter::setBool(kFlagPaused, false);
  CLayerManager* layers = CLayerManager::getInst();
  layers->onControll(hudLayerId);
  layers->onControll(eLT_GameView);
  CSoundManager::getInst()->resumeMusic();
}

bool CUI02_05::init() {
  if (!CBaseUI::init()) return false;
  // The music stops with the dialog's creation and starts again in resumeFromPause(), so a further
  // way to continue the game has to go through that function too.
  CSoundManager::getInst()->pauseMusic();
  addDimMask(this, kMaskTag);
  addPanel(this, "ui02_05_bg.png");
  engine::Menu* menu = engine::Menu::create({menuItemImage(
      "ui02_05_btn_continue.png", "ui02_05_btn_continue_2.png", 320, 480, kContinueTag, false)});
  menu->setPosition(0, 0);
  addChild(menu, 1, kDialogMenuTag);
  setMainMenu(menu);
  return true;
}

void CUI02_05::menuCallBack(engine::Ref* sender) {
  if (tagOf(sender) != kContinueTag) return;
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  // The function called after closeScreen() uses no member of this dialog, so it does not depend
  // on the dialog still being there.
  closeScreen(this, eLT_MatchPause);
  resumeFromPause(eLT_MatchHud);
}

bool CUI02_07::init() {
  if (!CBaseUI::init()) return false;
  CSoundManager::getInst()->pauseMusic();
  addDimMask(this, kMaskTag);
  addPanel(this, "ui02_07_bg.png");
  engine::Menu* menu = engine::Menu::create(
      {menuItemImage("ui02_07_btn_continue.png", "ui02_07_btn_continue_2.png", 320, 600,
                     kContinueTag, false),
       menuItemImage("ui02_07_btn_restart.png", "ui02_07_btn_restart_2.png", 320, 480, kRestartTag,
                     false),
       menuItemImage("ui02_07_btn_menu.png", "ui02_07_btn_menu_2.png", 320, 360, kMenuTag, false)});
  menu->setPosition(0, 0);
  addChild(menu, 1, kDialogMenuTag);
  setMainMenu(menu);
  return true;
}

void CUI02_07::menuCallBack(engine::Ref* sender) {
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  // The continue button has tag 0, and the −1 of tagOf() falls through to the default, so a
  // foreign sender changes nothing.
  switch (tagOf(sender)) {
    case kContinueTag:
      closeScreen(this, eLT_MissionPause);
      resumeFromPause(eLT_MissionHud);
      break;
    case kRestartTag:
      // The flag lives in DataCenter and outlasts this dialog. Left set, it would keep the clock
      // of the next display from counting.
      DataCenter::setBool(kFlagPaused, false);
      CGameManager::getInst()->msgRestartGame();
      break;
    case kMenuTag:
      DataCenter::setBool(kFlagPaused, false);
      CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MissionSelect);
      break;
    default:
      break;
  }
}

// --- relive -------------------------------------------------------------------------------------

bool CUI02_06::matchVariant_ = false;

bool CUI02_06::init() {
  if (!CBaseUI::init()) return false;
  CGameDataManager* data = CGameDataManager::getInst();
  // The member is static and written anew by each init(), so isMatchVariant() answers for the
  // dialog created last without needing a pointer to it.
  matchVariant_ = data->getDataGameStartInfo()->startMode != eSM_SingleMission;
  addDimMask(this, kMaskTag);
  addPanel(this, matchVariant_ ? "ui02_06_bg_relive.png" : "ui02_06_bg_time.png");
  std::vector<engine::MenuItem*> items;
  const DataGamingInfo* game = gamingInfo();
  // A relive has one button and a price that follows from the relives used, while a mission gets
  // three time options and a separate buy button. Both end in buy(), which works from price_ and
  // seconds_ alone.
  if (matchVariant_) {
    // The relives already used (the board counts this offer once the dialog is up).
    reliveCount_ = std::clamp(game->mineRevives, 0, 2);
    items.push_back(menuItemImage("ui02_06_btn_relive.png", "ui02_06_btn_relive_2.png", 320, 300,
                                  kReliveTag, false));
  } else {
    reliveCount_ = game->timeRevives;
    for (int option = 0; option < 3; ++option) {
      // The options stand at x 150, 320 and 490, and their tags 0 to 2 are the indices into
      // kTimePrices and kTimeSeconds, which menuCallBack() relies on.
      engine::MenuItem* item = menuItemImage("ui02_06_used_time.png", "ui02_06_unused_time.png",
                                             150 + option * 170, 500, kOptionTag + option, false);
      if (auto* seconds = engine::Sprite::create(strFormat("ui02_06_second_%02d.png", option))) {
        seconds->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
        item->addChild(seconds, 1, 1);
      }
      if (auto* price = coinDigits(kTimePrices[option])) {
        // The position is relative to the button's lower left corner, so −20 puts the price below
        // the button.
        price->setPosition(item->getContentSize().width / 2, -20);
        item->addChild(price, 1, 2);
      }
      items.push_back(item);
    }
    items.push_back(
        menuItemImage("ui02_06_btn_buy.png", "ui02_06_btn_buy_2.png", 320, 300, kBuyTag, false));
  }
  items.push_back(menuItemImage("ui02_06_btn_coin.png", "ui02_06_btn_coin_2.png", 480, 700,
                                kCoinButtonTag, false));
  items.push_back(menuItemImage("ui02_06_btn_close.png", "ui02_06_btn_close_2.png", 560, 760,
                                kCloseTag, false));
  engine::Menu* menu = engine::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  addChild(menu, 1, kDialogMenuTag);
  setMainMenu(menu);
  auto* coins = coinDigits(data->getDataMatchGameInfo()->coins);
  coins->setPosition(360, 700);
  addChild(coins, 2, kCoinLabelTag);
  // This has to follow the adding of the menu, because selectGoods() finds the option buttons
  // through the menu's tag. Both branches set price_, without which buy() would ask for 0 coins.
  if (matchVariant_) {
    initRespawn(reliveCount_);
  } else {
    selectGoods(kDefaultOption);
  }
  return true;
}

void CUI02_06::initRespawn(int count) {
  // The count is an index into the price table, so it is held to 0 … 2. With two relives used,
  // slots 0 and 1 are drawn spent, slot 2 is free and the price is 350; a count of 5 gives the
  // same.
  reliveCount_ = std::clamp(count, 0, 2);
  price_ = kRelivePrices[reliveCount_];
  // A relive sells no time; dispath() then sends 0 seconds to the game view.
  seconds_ = 0;
  for (int slot = 0; slot < 3; ++slot) {
    // The old mark goes first, so calling this again replaces the three marks instead of stacking
    // new ones on them.
    removeChildByTag(kSlotTag + slot);
    const bool spent = slot < reliveCount_;
    engine::Sprite* mark =
        engine::Sprite::create(spent ? "ui02_06_slot_spent.png" : "ui02_06_slot_free.png");
    mark->setPosition(150 + slot * 170, 500);
    addChild(mark, 1, kSlotTag + slot);
    if (auto* price = coinDigits(kRelivePrices[slot])) {
      price->setPosition(mark->getContentSize().width / 2, -20);
      mark->addChild(price);
    }
    // The slot on offer is the one that pulses, shrinking to 0.9 and growing back to its full
    // size.
    if (slot == reliveCount_) {
      mark->runAction(engine::RepeatForever::create(engine::Sequence::create(
          engine::ScaleTo::create(0.8f, 0.9f), engine::ScaleTo::create(0.3f, 1))));
    }
  }
}

void CUI02_06::selectGoods(int option) {
  // An option out of range keeps the earlier selection with its price and seconds.
  if (option < 0 || option > 2) return;
  option_ = option;
  // Price and seconds are set before the menu is looked up, so they hold even when there are no
  // buttons to redraw. Option 1 means 200 coins for 30 seconds.
  price_ = kTimePrices[option];
  seconds_ = kTimeSeconds[option];
  auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kDialogMenuTag));
  if (menu == nullptr) return;
  for (int each = 0; each < 3; ++each) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kOptionTag + each));
    if (item == nullptr) continue;
    // The chosen option carries the "unused" picture and the two others the "used" one. The
    // pictures are swapped on the normal image, so the choice stays visible after the finger is
    // lifted.
    const char* picture = each == option ? "ui02_06_unused_time.png" : "ui02_06_used_time.png";
    item->setNormalImage(engine::Sprite::create(picture));
  }
}

void CUI02_06::menuCallBack(engine::Ref* sender) {
  // While a payment is under way every button is dead, the close button included. That keeps a
  // second tap from paying twice and keeps the dialog there for the answer. The prices are all
  // above zero, so a positive pendingPrice_ is enough to mark the wait.
  if (!isControllable() || pendingPrice_ > 0) return;
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  const int tag = tagOf(sender);
  switch (tag) {
    case kOptionTag:
    case kOptionTag + 1:
    case kOptionTag + 2:
      if (!matchVariant_) selectGoods(tag - kOptionTag);
      break;
    case kBuyTag:
    case kReliveTag:
      buy();
      break;
    case kCoinButtonTag:
      openCoinShop();
      break;
    case kCloseTag:
      // Turning the offer down sends message 11, a paid purchase message 9, so the game view hears
      // of one or the other.
      CLayerManager::getInst()->dispath(eLT_GameView, 11, nullptr);
      close();
      break;
    default:
      break;
  }
}

void CUI02_06::buy() {
  const int coins = CGameDataManager::getInst()->getDataMatchGameInfo()->coins;
  // A balance equal to the price is enough: 200 coins buy the 200-coin option, 199 open the
  // pop-up.
  if (coins < price_) {
    // The pop-up takes the dialog's input and gives it back on closing, or through the
    // purchase screen's closing message (531).
    lostControll();
    CoinsLackLayer::create(this);
    return;
  }
  // The amounts are frozen before the request goes out. dispath() drops an answer when nothing is
  // pending, and a later selectGoods() or initRespawn() can no longer change what this payment
  // buys. The coins are not taken here but when the answer arrives.
  pendingPrice_ = price_;
  pendingSeconds_ = seconds_;
  CNetDelegate::getInst()->costCoinReq(kMsgPaymentAnswered, price_);
}

void CUI02_06::openCoinShop() {
  // The dialog stays without input until message 531 reaches dispath(), which also redraws the
  // balance.
  lostControll();
  const int kind = PlatformMgr::getInstance().getPlatform()->getAccountType();
  CLayerManager::getInst()->showUI(kind == 6 || kind == 7 ? eLT_FBPay : eLT_CoinsShop, true, 101,
                                   this);
}

void CUI02_06::refreshCoinLabel() {
  if (auto* label = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kCoinLabelTag))) {
    label->setString(std::to_string(CGameDataManager::getInst()->getDataMatchGameInfo()->coins));
  }
}

void CUI02_06::dispath(int type, void* data) {
  // The shop's message comes first because it arrives with no payment pending and would be dropped
  // by the next test.
  if (type == kMsgShopClosed) {
    onControll();
    refreshCoinLabel();
    return;
  }
  if (type != kMsgPaymentAnswered || pendingPrice_ == 0) return;
  const int price = pendingPrice_;
  int seconds = pendingSeconds_;
  // The marks are cleared before the outcome is looked at: after a failure the buttons work again,
  // and a second answer to the same payment is ignored.
  pendingPrice_ = pendingSeconds_ = 0;
  // On a refused payment the dialog stays open and the balance is untouched, so the player can try
  // again or close it.
  if (CCostCoinData::instance()->status != 0) {
    CPromptBoxLayer::instance(CStringManager::getInst()->getString("TIPS_GMSB"),
                              engine::colors::white);
    return;
  }
  DataMatchGameInfo* match = CGameDataManager::getInst()->getDataMatchGameInfo();
  // The price is the one frozen in buy(): 250 coins less 200 leave 50. The lower bound covers a
  // balance that has fallen since the request.
  match->coins = std::max(0, match->coins - price);
  refreshCoinLabel();
  // The pointer is to a local variable, so the receiver has to read the value during the call.
  CLayerManager::getInst()->dispath(eLT_GameView, 9, &seconds);
  close();
}

void CUI02_06::close() { closeScreen(this, eLT_Relive); }

// --- level up and words -----------------------------------------------------------------------

bool CUI02_11::init() {
  if (!CBaseUI::init()) return false;
  // The panel stays empty until dispath() brings message 505 or 506, which decides what is built
  // on it.
  addDimMask(this, 99);
  addPanel(this, "ui02_11_bg.png");
  return true;
}

void CUI02_11::dispath(int type, void* data) {
  const auto* reward = static_cast<const tagReward*>(data);
  // A message without a reward is shown with zero coins, and a level-up then with level 0.
  const int coins = reward != nullptr ? reward->coins : 0;
  if (type == kMsgLevelUp) {
    loadLevelUpUI(reward != nullptr ? reward->level : 0, coins);
  } else if (type == kMsgWordsDone) {
    loadCollectionsUI(coins);
  }
}

void CUI02_11::addOkButton(int tag) {
  // The old menu goes first so that a single OK button remains. Its tag is the only thing that
  // tells menuCallBack() which of the two messages to send on.
  removeChildByTag(kDialogMenuTag);
  engine::Menu* menu = engine::Menu::create(
      {menuItemImage("ui02_11_btn_ok.png", "ui02_11_btn_ok_2.png", 320, 300, tag, false)});
  menu->setPosition(0, 0);
  addChild(menu, 2, kDialogMenuTag);
  setMainMenu(menu);
}

void CUI02_11::loadLevelUpUI(int level, int coins) {
  resetToolLists();
  auto* title = engine::Sprite::create("ui02_11_title_lv.png");
  title->setPosition(320, 700);
  addChild(title, 1, kTitleTag);
  auto* glow = engine::Sprite::create("ui02_11_glow.png");
  glow->setPosition(320, 520);
  addChild(glow, 1, kGlowTag);
  // The glow must already be a child here, since the effect looks it up by its tag.
  levelUpEffect();
  auto* number = engine::LabelAtlas::create(std::to_string(level), "digit_06.png", 47, 58, '0');
  number->setAnchorPoint({0.5f, 0.5f});
  number->setPosition(320, 560);
  addChild(number, 2, kLevelTag);
  auto* reward = coinDigits(coins);
  reward->setPosition(360, 450);
  addChild(reward, 2, kCoinsTag);
  // The text from the string table is itself the format, with the level as its argument. The
  // percent sign is added afterwards, so it is not read as part of that format.
  std::string text = strFormat(CStringManager::getInst()->getString("DJSJTSZ"), level);
  auto* line = engine::LabelTTF::create(text + "%", "Helvetica", 25);
  line->setColor({112, 12, 12});
  line->setPosition(320, 390);
  addChild(line, 2, kTextTag);
  addOkButton(kLevelOkTag);
}

void CUI02_11::levelUpEffect() {
  engine::Node* glow = getChildByTag(kGlowTag);
  if (glow == nullptr) return;
  // Each round places the glow back at this point before it rises by 80; without that it would
  // climb 80 further every 0.9 s. The closing FadeIn of zero length restores the opacity that the
  // fade took away.
  const engine::Vec2 start = glow->getPosition();
  glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Place::create(start), engine::Show::create(),
      engine::Spawn::create(engine::MoveBy::create(0.9f, {0, 80}), engine::FadeOut::create(0.9f)),
      engine::FadeIn::create(0))));
}

void CUI02_11::loadCollectionsUI(int coins) {
  auto* title = engine::Sprite::create("ui02_11_title_co.png");
  title->setPosition(320, 700);
  addChild(title, 1, kTitleTag);
  CCollectionsManager* words = CCollectionsManager::getInst();
  const int count = words->getFontCount();
  const std::string phrase = words->getString();
  auto* glyphs = engine::LabelBMFont::create(phrase, "collect_font.fnt");
  for (int i = 0; i < count; ++i) {
    // The row is centred on x 320 with 37 between tiles: five glyphs stand at 246, 283, 320, 357
    // and 394, four start at 264.5.
    const float x = 320 + (i - (count - 1) / 2.0f) * 37;
    auto* tile = engine::Sprite::create("collection_bg_01.png");
    tile->setPosition(x, 550);
    addChild(tile, 1, kGlyphTag + i);
    if (glyphs != nullptr) {
      if (engine::Sprite* letter = glyphs->getLetter(i)) letter->setPosition(x, 550);
    }
  }
  if (glyphs != nullptr) {
    // The letters were given the dialog's coordinates, so their label has to sit at the origin
    // with its anchor in the corner. Any offset would move the letters off their tiles.
    glyphs->setPosition(0, 0);
    glyphs->setAnchorPoint({0, 0});
    addChild(glyphs, 2, kGlyphTag + CCollectionsManager::kMaxGlyphs);
  }
  auto* reward = coinDigits(coins);
  reward->setPosition(360, 450);
  addChild(reward, 2, kCoinsTag);
  addOkButton(kWordsOkTag);
}

void CUI02_11::menuCallBack(engine::Ref* sender) {
  // The tag is read before the dialog closes, because the sender belongs to its menu. It then
  // selects which message, 505 or 506, goes back to the settlement, this time without data.
  const int tag = tagOf(sender);
  if (tag != kLevelOkTag && tag != kWordsOkTag) return;
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  closeScreen(this, eLT_LevelUp);
  CLayerManager::getInst()->dispath(eLT_ScoreCount,
                                    tag == kLevelOkTag ? kMsgLevelUp : kMsgWordsDone, nullptr);
}

// --- the water target ---------------------------------------------------------------------------

bool CUI02_13::init() {
  if (!CBaseUI::init()) return false;
  // The node has no picture; its size spans the 640 by 960 layout, so a touch anywhere in it
  // counts as a target.
  setContentSize({640, 960});
  return true;
}

void CUI02_13::touchDown(engine::Vec2 point) {
  // The point is passed by address and is valid during this call only. The catcher stays open
  // after the touch until message 14 closes it.
  CLayerManager::getInst()->dispath(eLT_GameView, kMsgTargetPicked, &point);
}

void CUI02_13::dispath(int type, void* data) {
  if (type == kMsgClose) closeScreen(this, eLT_WaterAim);
}

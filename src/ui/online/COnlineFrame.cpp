// The shared frame of the online bottom-bar screens (see COnlineFrame.h).
#include "ui/online/COnlineFrame.h"

#include "Game/CGameDataManager.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/CBaseUI.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "app/Platform.h"
#include "engine/core/Actions.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "ui/online/CRankChallengeMenu.h"
#include "ui/online/CRankChallengeRewardGet.h"
#include "ui/online/CVitalityGet.h"
#include "ui/online/OnlineUiHelpers.h"
#include "ui/shop/CCoinsShop.h"

namespace {

// Builds and runs the controls that online screens have in common, as children of a host screen.
// build creates them under fixed tags, and fillPlayer, rebuildVitality and refreshBadges later
// find or replace them by those tags, so build has to come first. The ways to other layers show
// the target and then hide the host, holding a reference to it meanwhile. A vitality purchase runs
// through offerVitality, buyVitality and vitalityBought, joined by purchaseIndex_, which fixes the
// price. The free functions serve the screens with texts, prompts and pop-up cleanup.
constexpr const char* kBottomPictures[5][2] = {
    {"tianbang_btn1.png", "tianbang_btn2.png"},
    {"xuansl_btn1.png", "xuansl_btn2.png"},
    {"rankChallenge_wlms1.png", "rankChallenge_wlms2.png"},
    {"rankChallenge_gkjc1.png", "rankChallenge_gkjc2.png"},
    {"rankchallenge_shop.png", "rankchallenge_shop1.png"},
};
// Index into kBottomPictures and kBottomLayers, and also the tag build gives that button;
// refreshBadges finds the button by it, so reordering the bar means changing this too.
constexpr int kOneVsOneButton = 2;
// Channels with the publisher's offer wall.
bool hasOfferWall(int channel) { return channel == 2010001 || channel == 1010001; }

Platform* platform() { return PlatformMgr::getInstance().getPlatform(); }

// A "tips_Num.png" badge with `count` at `at` on `parent`, or none for 0.
void setBadge(engine::Node* parent, int count, engine::Vec2 at) {
  // refreshBadges passes null when the bottom bar or its button is not found.
  if (parent == nullptr) return;
  // The old badge goes before the count is looked at, so a parent carries at most one badge and a
  // count of 0 simply clears it.
  if (parent->getChildByTag(COnlineFrame::kBadgeTag) != nullptr)
    parent->removeChildByTag(COnlineFrame::kBadgeTag);
  if (count <= 0) return;
  auto* badge = engine::Sprite::create("tips_Num.png");
  badge->setPosition(at);
  auto* number = engine::LabelTTF::create(std::to_string(count), "Helvetica", 26);
  number->setPosition(20, 25);
  badge->addChild(number);
  parent->addChild(badge, 10, COnlineFrame::kBadgeTag);
}

}  // namespace

// Replaces the first "%d" only; a text without one comes back unchanged and the number is dropped.
std::string textWithNumber(const char* key, long long value) {
  std::string text = onlineText(key);
  const std::size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

void promptKey(const char* key) { CPromptBoxLayer::instance(onlineText(key), {255, 255, 255}); }

// -1 covers both a null sender and one that is not a node, so callers can switch on the result and
// let it fall to their default case.
int senderTag(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  return node != nullptr ? node->getTag() : -1;
}

// Each kind of pop-up is a single shared instance that may currently answer another screen, so it
// is freed only when its delegate is this one. The cross casts reach the other delegate interfaces
// of the same screen object.
void closePopUps(CRankChallengeMenuDelegate* screen) {
  CRankChallengeMenu* menu = CRankChallengeMenu::current();
  if (menu != nullptr && menu->getDelegate() == screen) CRankChallengeMenu::freeInstance();
  CVitalityGet* purchase = CVitalityGet::current();
  if (purchase != nullptr && purchase->getDelegate() == dynamic_cast<CVitalityGetDelegate*>(screen))
    CVitalityGet::freeInstance();
  CRankChallengeRewardGet* award = CRankChallengeRewardGet::current();
  if (award != nullptr &&
      award->getDelegate() == dynamic_cast<CRankChallengeRewardGetDelegate*>(screen))
    CRankChallengeRewardGet::freeInstance();
}

// The same ownership tests as closePopUps, but the pop-up stays where it is and just loses its
// delegate. It has to run while the screen's own destructor is executing: once that has ended, the
// dynamic casts no longer see the full screen type.
void forgetPopUps(CRankChallengeMenuDelegate* screen) {
  CRankChallengeMenu* menu = CRankChallengeMenu::current();
  if (menu != nullptr && menu->getDelegate() == screen) menu->setDelegate(nullptr);
  CVitalityGet* purchase = CVitalityGet::current();
  if (purchase != nullptr && purchase->getDelegate() == dynamic_cast<CVitalityGetDelegate*>(screen))
    purchase->setDelegate(nullptr);
  CRankChallengeRewardGet* award = CRankChallengeRewardGet::current();
  if (award != nullptr &&
      award->getDelegate() == dynamic_cast<CRankChallengeRewardGetDelegate*>(screen))
    award->setDelegate(nullptr);
}

// Expected once per host. The labels start with placeholder values until fillPlayer runs, and the
// host pointer is kept without a reference, since the host owns the frame.
void COnlineFrame::build(CBaseUI* host, int ownLayer, int sideFrames) {
  host_ = host;
  ownLayer_ = ownLayer;
  auto* nick = engine::LabelTTF::create("", "Helvetica", 32);
  nick->setPosition(202, 906);
  host->addChild(nick, 5, kNickTag);
  auto* levelBack = engine::Sprite::create("rankChallenge_lvbg.png");
  levelBack->setPosition(103, 876);
  host->addChild(levelBack, 5);
  auto* level = engine::LabelAtlas::create("0", "digit_03.png", 47, 58, '0');
  level->setScale(0.25f);
  level->setAnchorPoint({0.5f, 0.5f});
  level->setPosition(101, 875);
  host->addChild(level, 6, kLevelTag);
  auto* bar = engine::ProgressTimer::create(engine::Sprite::create("rankChallenge_bar.png"));
  bar->setType(engine::ProgressTimer::Type::Bar);
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(0);
  bar->setPosition(161, 871);
  host->addChild(bar, 5, kBarTag);
  auto* percent = engine::LabelTTF::create("0%", "Helvetica", 20);
  percent->setPosition(159, 870);
  host->addChild(percent, 6, kPercentTag);
  auto* coins = engine::LabelTTF::create("0", "Helvetica", 34);
  coins->setPosition(497, 923);
  host->addChild(coins, 5, kCoinLabelTag);

  auto* coinButton = engine::MenuItemImage::create("coinCharge1.png", "coinCharge2.png",
                                                   [this](engine::Ref*) { openCoinShop(); });
  coinButton->setPosition(600, 923);
  coinButton->setTag(kCoinButtonTag);
  // The head button joins this same menu later, in fillPlayer, which is why the menu is kept in a
  // member.
  panelMenu_ = engine::Menu::create({coinButton});
  panelMenu_->setPosition(0, 0);
  host->addChild(panelMenu_, 7, kPanelMenuTag);

  std::vector<engine::MenuItem*> bottom;
  for (int j = 0; j < 5; ++j) {
    auto* item = engine::MenuItemImage::create(kBottomPictures[j][0], kBottomPictures[j][1],
                                               [this, j](engine::Ref*) { openBottom(j); });
    // Buttons stand 125 apart: button 0 at x 77, button 2 at 327, button 4 at 577.
    item->setPosition(77 + 125.0f * static_cast<float>(j), 65);
    item->setTag(j);
    // The host's own layer is already showing, so its button is dead; a layer that is not in
    // kBottomLayers leaves all five active.
    if (kBottomLayers[j] == ownLayer) item->setEnabled(false);
    bottom.push_back(item);
  }
  auto* bottomMenu = engine::Menu::createWithArray(bottom);
  bottomMenu->setPosition(0, 0);
  host->addChild(bottomMenu, 7, kBottomMenuTag);

  auto* side = engine::MenuItemImage::create("side_an2.png", "side_an2.png",
                                             [this](engine::Ref*) { toggleSideMenu(); });
  side->setPosition(17, 480);
  side->setTag(kSideButtonTag);
  std::vector<std::string> frames;
  // The frame names run from menuSlider_0.png to one below sideFrames; 10 gives 0 to 9.
  for (int i = 0; i < sideFrames; ++i) frames.push_back(strFormat("menuSlider_%d.png", i));
  if (engine::Sprite* arrow = createAni(frames, "menuSlider.plist", 0.1f, 0, true)) {
    arrow->setScale(0.6f);
    arrow->setPosition(side->getContentSize().width / 2, side->getContentSize().height / 2);
    side->addChild(arrow, 1);
  }
  auto* sideMenu = engine::Menu::create({side});
  sideMenu->setPosition(0, 0);
  // Just above the mask, which toggleSideMenu adds at 99999, so the button can still be pressed to
  // close the menu.
  host->addChild(sideMenu, 100000);
  sideButton_ = side;
}

// Can be called again with each new record: labels are overwritten in place, while the head button
// is replaced because its picture is fixed at creation. expPre is used directly as a percentage,
// so 45 fills 45 of 100 and reads "45%".
void COnlineFrame::fillPlayer(const std::string& nick, int level, int expPre, int coins,
                              int picId) {
  if (auto* label = dynamic_cast<engine::LabelTTF*>(host_->getChildByTag(kNickTag)))
    label->setString(nick);
  if (auto* label = dynamic_cast<engine::LabelAtlas*>(host_->getChildByTag(kLevelTag)))
    label->setString(std::to_string(level));
  if (auto* bar = dynamic_cast<engine::ProgressTimer*>(host_->getChildByTag(kBarTag)))
    bar->setPercentage(static_cast<float>(expPre));
  if (auto* label = dynamic_cast<engine::LabelTTF*>(host_->getChildByTag(kPercentTag)))
    label->setString(std::to_string(expPre) + "%");
  setCoins(coins);
  if (panelMenu_->getChildByTag(kHeadTag) != nullptr) panelMenu_->removeChildByTag(kHeadTag);
  auto* head =
      engine::MenuItemSprite::create(headSprite(picId), headSprite(picId), nullptr,
                                     [this](engine::Ref*) { openFromScreen(eLT_PersonalInfo); });
  // Without a head picture the panel simply has no head button; the old one is already gone.
  if (head == nullptr) return;
  head->setScale(0.6f);
  head->setPosition(71, 900);
  head->setTag(kHeadTag);
  if (auto* frame = engine::Sprite::create("collection_bg_01.png")) {
    frame->setPosition(head->getContentSize().width / 2, head->getContentSize().height / 2);
    head->addChild(frame, 1);
  }
  panelMenu_->addChild(head);
}

// Changes the label alone; applyCoins is the one that also updates the stored balances.
void COnlineFrame::setCoins(int coins) {
  if (auto* label = dynamic_cast<engine::LabelTTF*>(host_->getChildByTag(kCoinLabelTag)))
    label->setString(std::to_string(coins));
}

void COnlineFrame::rebuildVitality(int vitality, int seconds, engine::Vec2 row,
                                   CTimeManagerDelegate* delegate) {
  // Both go first, even when no new countdown follows, so that a timer from an earlier call cannot
  // stay on the host and run out a second time.
  if (host_->getChildByTag(kVitalityRowTag) != nullptr) host_->removeChildByTag(kVitalityRowTag);
  if (host_->getChildByTag(kCountdownTag) != nullptr) host_->removeChildByTag(kCountdownTag);
  const int shown = GlobalSchedule::clampVitality(vitality);
  auto* icons = engine::Node::create();
  icons->setPosition(row);
  for (int i = 0; i < shown; ++i) {
    auto* icon = engine::Sprite::create("rankChallenge_x.png");
    // Offsets are relative to the row: three points stand at 0, 36 and 72.
    icon->setPosition(36.0f * static_cast<float>(i), 0);
    icons->addChild(icon);
  }
  host_->addChild(icons, 5, kVitalityRowTag);
  // A full row has nothing to wait for. With vitality 3 and 120 seconds a countdown is added; with
  // vitality 5, or with 0 seconds, the icons stand alone.
  if (seconds <= 0 || shown >= GlobalSchedule::kVitalityMax) return;
  CTimeManager* countdown = CTimeManager::instance(delegate, static_cast<float>(seconds), 0);
  countdown->setPosition(518, 850);
  host_->addChild(countdown, 10, kCountdownTag);
}

void COnlineFrame::refreshBadges() {
  // The side-menu badge stays away while the menu is open.
  setBadge(sideButton_, sideClosed_ ? CTipsNumData::instance()->pending : 0, {5, 110});
  engine::Node* bottom = host_->getChildByTag(kBottomMenuTag);
  setBadge(bottom != nullptr ? bottom->getChildByTag(kOneVsOneButton) : nullptr,
           CNetGameTipsNumData::instance()->count, {22, 32});
}

// The button stays disabled until the slide ends, and the check at the top turns away calls in
// between, so sideClosed_ and the button's position cannot drift apart.
void COnlineFrame::toggleSideMenu() {
  auto* button = dynamic_cast<engine::MenuItemImage*>(sideButton_);
  if (button == nullptr || !button->isEnabled()) return;
  const bool opening = sideClosed_;
  button->setEnabled(false);
  CRankChallengeMenu* menu =
      CRankChallengeMenu::instance(dynamic_cast<CRankChallengeMenuDelegate*>(host_));
  if (menu != nullptr) menu->slide(opening);
  if (opening) {
    button->setNormalPicture("side_an1.png");
    button->setSelectedPicture("side_an1.png");
    auto* mask = engine::ColorLayer::create({0, 0, 0, 100});
    // Dims the host underneath the side button.
    host_->addChild(mask, 99999, kMaskTag);
  } else {
    button->setNormalPicture("side_an2.png");
    button->setSelectedPicture("side_an2.png");
    if (host_->getChildByTag(kMaskTag) != nullptr) host_->removeChildByTag(kMaskTag);
  }
  // Flipped before the animation starts, since refreshBadges reads it in the closing callback:
  // after opening it leaves the badge off, after closing it puts the badge back.
  sideClosed_ = !sideClosed_;
  // Takes the badge off for the length of the slide, in either direction.
  setBadge(sideButton_, 0, {});
  // Equal and opposite moves: from x 17 the button goes to 367 and comes back to 17.
  const float delta = opening ? kSideMenuSlide : -kSideMenuSlide;
  sideButton_->runAction(engine::Sequence::create(
      engine::MoveBy::create(CRankChallengeMenu::kSlideSeconds, {delta, 0}),
      engine::CallFunc::create([this, button] {
        refreshBadges();
        button->setEnabled(true);
      })));
}

void COnlineFrame::openBottom(int index) {
  if (!host_->isControllable()) return;
  // Hiding a screen can release it, and this frame is a member of that screen; the reference keeps
  // both alive until the function returns.
  engine::RefPtr<CBaseUI> keep(host_);
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(kBottomLayers[index], true);
  layers->showUI(ownLayer_, false);
}

// The return layer and the person have to be set before showUI, so that the new layer finds them
// when it is shown. queryById is -1 only during that call and goes back to 0 right after.
void COnlineFrame::openFromScreen(int layer) {
  engine::RefPtr<CBaseUI> keep(host_);
  CLayerJumpBackData::instance()->layerId = ownLayer_;
  CCurrPerSonalData* person = CCurrPerSonalData::instance();
  person->person = std::to_string(CAccountData::instance()->acctId);
  person->queryById = -1;
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(layer, true);
  person->queryById = 0;
  layers->showUI(ownLayer_, false);
}

void COnlineFrame::openCoinShop() {
  if (!host_->isControllable()) return;
  engine::RefPtr<CBaseUI> keep(host_);
  CLayerJumpBackData::instance()->layerId = ownLayer_;
  CCoinsShop::openFromCoinButton(ownLayer_);
}

// Rises by a fixed step: with a base of 100 and a step of 50, n = 0 costs 100 and n = 2 costs 200.
int COnlineFrame::vitalityPrice(int n) {
  CStringManager* strings = CStringManager::getInst();
  return strings->getInt("GMTLXHJB1") + n * strings->getInt("GMTLXHJB");
}

void COnlineFrame::offerVitality(int count, CVitalityGetDelegate* delegate) {
  if (count < 0) {
    promptKey("TIPS_HQTLCSSB");
    return;
  }
  // Kept because buyVitality and vitalityBought work out the price again from it. A count of 1
  // gives index 0, the base price.
  purchaseIndex_ = count - 1;
  CVitalityGet::instance(delegate, vitalityPrice(purchaseIndex_), purchaseIndex_);
}

void COnlineFrame::buyVitality() {
  const int coins = CAccountData::instance()->coin;
  // The second test sends a player with no coins to the shop even if the price is 0.
  if (coins >= getPurchasePrice() && coins > 0) {
    // Only the request goes out here; coins and vitality stay as they are until vitalityBought
    // gets the answer.
    CNetDelegate::getInst()->vitalityBuyReq();
    return;
  }
  openCoinShop();
  promptKey("TIPS_JBVU");
}

bool COnlineFrame::vitalityBought(int status) {
  if (status != 0) {
    promptKey("TIPS_GMSB");
    return false;
  }
  // The server's balance when its reply says it: the price it charged may not be the one offered.
  const CCostCoinData* paid = CCostCoinData::instance();
  // Without a reported balance, 500 coins and a price of 200 leave 300.
  applyCoins(paid->coinReported ? paid->coin : CAccountData::instance()->coin - getPurchasePrice());
  // The point is added to what the buying screen's own record holds.
  const int held = ownLayer_ == eLT_RewardOrder ? CRewardOrderData::instance()->vitality
                                                : CRankChallengeData::instance()->vitality;
  // Clamped because the record may already be full: 5 plus 1 stays 5.
  const int vitality = GlobalSchedule::clampVitality(held + 1);
  CRankChallengeData::instance()->vitality = vitality;
  CRewardOrderData::instance()->vitality = vitality;
  return true;
}

// The balance is held in four places that different screens read, so all of them change together
// with the label.
void COnlineFrame::applyCoins(int coins) {
  CAccountData::instance()->coin = coins;
  CRankChallengeData::instance()->coin = coins;
  CRewardOrderData::instance()->coin = coins;
  CGameDataManager::getInst()->getDataMatchGameInfo()->coins = coins;
  setCoins(coins);
}

void COnlineFrame::openFromSideMenu(int id) {
  // Not a layer number, so it is handled before the id can reach showUI. The host stays on screen
  // in this case.
  if (id == CRankChallengeMenu::kOfferWallId) {
    if (hasOfferWall(platform()->getChannelType())) {
      platform()->showIntegralWall(true);
      setAdPending(true);
    } else {
      promptKey("TIPS_GNWKQ");
    }
    return;
  }
  // The shop has its own way in, which does not set the person that openFromScreen notes.
  if (id == eLT_CoinsShop) {
    openCoinShop();
    return;
  }
  openFromScreen(id);
}

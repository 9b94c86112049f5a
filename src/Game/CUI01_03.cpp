// The mission map (see CUI01_03.h).
#include "Game/CUI01_03.h"

#include <algorithm>

#include "Game/CGameDataManager.h"
#include "Game/DataMissionLockInfo.h"
#include "Public/CCButton.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/UIHelpers.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "app/Platform.h"
#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Touch.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "net/NetSettings.h"

// Builds the five-page mission map on two layers and turns drags into page changes. init places
// the fixed pictures and the mode buttons; loadUI adds missions, padlocks and stars from the saved
// progress and picks the opening page. The x of contentLayer is the leading position: touches and
// turnToPage move it, and update derives the background from it. paging blocks drags while a page
// slides, and dragging_ marks a touch that onTouchesBegan accepted. Taps are told apart by node
// tag in menuCallBack and funCall.
bool CUI01_03::m_isFromGuide = false;

namespace {

constexpr int kPraiseChannels[] = {1010001, 2010001};
// The furthest the map may be dragged: half a page before the first, past the last.
constexpr float kDragRight = 320;
// With five pages this is -2780, which is 220 beyond the last page's resting place at -2560. The
// term grows by 320 a page while a page is 640 wide, so a different kPageCount needs this limit
// worked out again.
constexpr float kDragLeft = -320.0f * (CUI01_03::kPageCount + 1) - 860;

// Shrinks to nine tenths of the given scale in 0.8 s and returns in 0.3 s. ScaleTo sets absolute
// sizes, so the argument must be the node's normal scale or its size changes for good.
engine::Action* pulseForever(float scale) {
  return engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(0.8f, 0.9f * scale), engine::ScaleTo::create(0.3f, scale)));
}

// The moves are relative, so the two offsets must cancel out; otherwise the node would drift a
// little further with every round.
engine::Action* bobForever() {
  return engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveBy::create(1.8f, {0, 5}), engine::MoveBy::create(1, {0, -5})));
}

engine::Sprite* place(engine::Node* parent, const char* picture, float x, float y, int z = 0,
                      int tag = -1) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  sprite->setPosition(x, y);
  parent->addChild(sprite, z, tag);
  return sprite;
}

}  // namespace

CArrow* CArrow::create() {
  CArrow* arrow = engine::createObject<CArrow>();
  return arrow && arrow->initWithFile("ui01_03_arrow.png") ? arrow : nullptr;
}

// Only a highest unlocked index from 2 to 7 locks the modes: 1 and 8 both leave them open. The
// answer is worked out anew on each call, so the progress must be loaded before the first one.
bool CUI01_03::modesLocked() const {
  const int unlocked = CGameDataManager::getInst()->getDataMissionLockInfo()->getMaxUnlockIdx();
  return unlocked >= 2 && unlocked <= 7;
}

// Picks the page holding the last open mission before the first locked one, so the limits follow
// the page breaks in kMissionAt. For firstLocked 10 that is mission index 9 at x 1150, on page 1.
// With nothing locked the map opens on page 0. Moving missions between pages means changing these
// limits too.
int CUI01_03::openingPage(int firstLocked) {
  if (firstLocked < 0 || firstLocked <= 3) return 0;
  if (firstLocked <= 10) return 1;
  if (firstLocked <= 17) return 2;
  if (firstLocked <= 24) return 3;
  return 4;
}

bool CUI01_03::init() {
  if (!CBaseUI::init()) return false;
  backgroundLayer = engine::Layer::create();
  addChild(backgroundLayer, 0);
  contentLayer = engine::Layer::create();
  addChild(contentLayer, 1);

  for (int p = 0; p < kPageCount; ++p) {
    place(backgroundLayer, "ui01_03_bg_03.png", 320 + kPageWidth * p, 480);
  }
  place(backgroundLayer, "rainbow.png", 800, 180);
  const std::pair<const char*, float> titles[] = {{"ui01_03_font_01.png", 320},
                                                  {"ui01_03_font_02.png", 960},
                                                  {"ui01_03_font_03.png", 1600},
                                                  {"ui01_03_font_01.png", 2240},
                                                  {"ui01_03_font_03.png", 2880}};
  for (const auto& [picture, x] : titles) place(contentLayer, picture, x, 83);
  place(contentLayer, "mission_mgf.png", 320, 582);
  place(contentLayer, "mission_gk.png", 93, 192);
  place(contentLayer, "ui01_03_trick_01.png", 960, 492);
  place(contentLayer, "ui01_03_trick_01.png", 1600, 550);
  place(contentLayer, "mission_zk01.png", 1600, 212);
  place(contentLayer, "ui01_03_trick_03.png", 2240, 383);
  place(contentLayer, "mission_zk02.png", 2880, 427);

  // The mission progress decides the locks, so it is read first.
  CGameDataManager::getInst()->getDataMissionLockInfo()->load();
  modeButton(kModeRank, "mission_tb1.png", "mission_tb2.png", 187, 840);
  modeButton(kModeOrders, "mission_xsl1.png", "mission_xsl2.png", 503, 800);
  modeButton(kModeTutorial, "mission_xsyd.png", nullptr, 90, 666);
  modeButton(kModeMatch, "mission_net1.png", "mission_net2.png", 550, 666);
  if (modesLocked()) {
    engine::Sprite* notice = place(contentLayer, "mission_lock.png", 320, 480, 2, kLockNoticeTag);
    auto* text = engine::LabelTTF::create(CStringManager::getInst()->getString("TGDGKCNKQ"),
                                          "Helvetica", 32);
    text->setColor(engine::colors::white);
    text->setPosition(notice->getContentSize().width / 2, notice->getContentSize().height / 2);
    notice->addChild(text);
  }

  // Starts at 1 because the first page has no back button. Each picture and menu gets its page
  // number added to its tag, which is how showBackButtons finds them.
  for (int k = 1; k < kPageCount; ++k) {
    engine::Sprite* picture =
        place(contentLayer, "ui01_03_btn_back_bg.png", kPageWidth * k, 960, 1, kBackPictureTag + k);
    picture->setAnchorPoint({0, 1});
    engine::Menu* back = engine::Menu::create({menuItemImage(
        "gk_backBtn1.png", "gk_backBtn2.png", kPageWidth * k + 91, 919, kBackTag, false)});
    back->setPosition(0, 0);
    contentLayer->addChild(back, 1, kBackMenuTag + k);
  }

  // The arrows belong to the screen and not to contentLayer, so they stay in place while the map
  // slides beneath them.
  leftArrow = CArrow::create();
  leftArrow->setPosition(36, 480);
  addChild(leftArrow, 5);
  rightArrow = CArrow::create();
  rightArrow->setPosition(604, 480);
  rightArrow->setFlipX(true);
  addChild(rightArrow, 5);
  leftArrow->runAction(pulseForever(1));
  rightArrow->runAction(pulseForever(1));

  engine::Menu* missions = engine::Menu::create();
  missions->setPosition(0, 0);
  contentLayer->addChild(missions, 3, kMissionMenuTag);
  // loadUI fetches this menu through getMainMenu to add the mission buttons, so it must be set
  // before that call.
  setMainMenu(missions);
  loadUI();

  if (m_isFromGuide) {
    m_isFromGuide = false;
    const int channel = PlatformMgr::getInstance().getPlatform()->getChannelType();
    // The flag is already cleared at this point, so on a channel outside the list it is used up
    // without a dialog.
    if (std::ranges::find(kPraiseChannels, channel) != std::end(kPraiseChannels)) {
      showPraiseDialog();
    }
  }
  return true;
}

CCButton* CUI01_03::modeButton(int mode, const char* normal, const char* locked, float x, float y) {
  // A null locked picture means the button never looks locked, as for the tutorial.
  const bool lockedLook = locked != nullptr && modesLocked();
  const char* picture = lockedLook ? locked : normal;
  // A locked button keeps the same callback; funCall answers the tap with a prompt instead of
  // opening the mode.
  CCButton* button = getButton([this](engine::Ref* sender) { funCall(sender); }, picture, "",
                               nullptr, "", "", -128);
  button->setPosition(x, y);
  if (lockedLook) {
    // Pressed in: the locked picture, a little smaller when touched.
    engine::Sprite* pressed = engine::Sprite::create(locked);
    pressed->setScale(0.9f);
    button->setImageForState(pressed, CCButton::kStatePressed);
    button->setState(CCButton::kStatePressed);
  }
  // The mode doubles as the button's tag, and funCall reads it back to choose the screen.
  contentLayer->addChild(button, 1, mode);
  return button;
}

void CUI01_03::loadUI() {
  const DataMissionLockInfo* progress = CGameDataManager::getInst()->getDataMissionLockInfo();
  engine::Menu* missions = getMainMenu();
  int firstLocked = -1;
  for (int i = 0; i < kMissionCount; ++i) {
    const int value = progress->getMissionValue(i);
    const engine::Vec2 at{kMissionAt[i][0], kMissionAt[i][1]};
    // A value of -1 means locked; any other is the number of stars earned. firstLocked keeps only
    // the first such index and stays -1 when every mission is open.
    if (value == -1) {
      if (firstLocked < 0) firstLocked = i;
      place(contentLayer, "ui01_03_mission_bg_lock.png", at.x, at.y, 2);
      // Earlier padlocks are drawn over later ones where they overlap: z falls from 32 for index 0
      // to 2 for index 30.
      engine::Sprite* padlock =
          place(contentLayer, "ui01_03_lock.png", at.x, at.y + 120, 32 - i, kPadlockTag + i);
      padlock->runAction(bobForever());
    } else {
      // The tag is the index plus one, which keeps 0 free for kBackTag; menuCallBack subtracts the
      // one again.
      engine::MenuItem* item =
          menuItemImage("ui01_03_mission_bg_unlock.png", "ui01_03_mission_bg_unlock.png", at.x,
                        at.y, i + 1, false);
      missions->addChild(item);
      const engine::Vec2 stars[3] = {{-25, 90}, {25, 90}, {0, 130}};
      // Stars fill left, right, then top, so a value of 2 shows the lower pair, and values above 3
      // still show three. Tags are unique per star: mission index 4, star 2 gets 200 + 12 + 2 =
      // 214, and the highest, 292, stays below kNumberTag.
      for (int star = 0; star < std::min(value, 3); ++star) {
        engine::Sprite* sprite = place(contentLayer, "ui01_03_star.png", at.x + stars[star].x,
                                       at.y + stars[star].y, 4, kStarTag + i * 3 + star);
        sprite->runAction(pulseForever(1));
      }
    }
    auto* number = engine::LabelAtlas::create(std::to_string(i + 1), "digit_01.png", 16, 20, '0');
    number->setAnchorPoint({0.5f, 0.5f});
    number->setPosition(at.x, at.y - 20);
    contentLayer->addChild(number, 10, kNumberTag + i);
  }
  // Through the clock seam, as every wall-clock read: a replay sets the time it was recorded at.
  srand48(static_cast<long>(engine::Clock::now()));
  pageCount = kPageCount;
  currentPage = 0;
  paging = false;
  // The cloud draws its height from lrand48, so it must start after the seeding above for a replay
  // to show the same one. The generator is shared by the whole process, so later draws such as
  // those of CProbability continue from this seed as well.
  startCloud();
  scheduleUpdate();
  place(this, "ui01_03_btn_back_bg_01.png", 565, 905, 10);
  CCButton* help = getButton([this](engine::Ref* sender) { helpDocCall(sender); },
                             "ui01_03_btn_02.png", "ui01_03_btn_03.png", nullptr, "", "", -128);
  help->setPosition(584, 917);
  addChild(help, 15, kHelpButtonTag);

  currentPage = openingPage(firstLocked);
  contentLayer->setPositionX(-kPageWidth * currentPage);
  // Places the background at once; otherwise it would stand at its old offset until the first
  // scheduled update and then jump.
  update(0);
  updateArrows();
}

void CUI01_03::show(bool flag) {
  CBaseUI::show(flag);
  if (flag || getParent() == nullptr) return;
  // Rebuilt on every visit; its own callback may be on the stack, so it goes next frame.
  setTag(-1);
  // The captured reference keeps the screen alive until the lambda has run. The action runs on the
  // parent because the node being removed should not also be the one carrying the action.
  engine::RefPtr<CUI01_03> self(this);
  getParent()->runAction(engine::CallFunc::create([self] { self->removeFromParent(); }));
}

void CUI01_03::onEnter() {
  CBaseUI::onEnter();
  showAdById(1);
}

void CUI01_03::onExit() {
  hideAdByType(0);
  CBaseUI::onExit();
}

void CUI01_03::update(float dt) {
  // The background covers 0.66 of the map's distance, so a page turn of 640 shifts it by 422.4 and
  // gives an impression of depth. The offset of -320 leaves room for dragging right: with the map
  // at 320 the layer stands at -108.8, still left of zero.
  backgroundLayer->setPositionX(contentLayer->getPositionX() * 0.66f - 320);
}

void CUI01_03::updateArrows() {
  leftArrow->setVisible(currentPage != 0);
  rightArrow->setVisible(currentPage + 1 != pageCount);
}

void CUI01_03::startCloud() {
  backgroundLayer->removeChildByTag(kCloudTag);
  engine::Sprite* cloud = engine::Sprite::create("ui01_03_cloud.png");
  const engine::Size size = cloud->getContentSize();
  // The low 15 bits divided by 32767 give a fraction from 0 to 1, both ends included. A cloud 100
  // high therefore starts between y 480 and y 860, in the upper half of a 960-high screen.
  const float r = static_cast<float>(lrand48() & 32767) / 32767;
  cloud->setPosition(-size.width, 480 + r * (960 - size.height - 480));
  backgroundLayer->addChild(cloud, 1, kCloudTag);
  // Crosses 2432 units at 120 a second, about 20 s. The last step calls startCloud again, which
  // removes this cloud by its tag before adding the next, so they don't pile up.
  cloud->runAction(engine::Sequence::create(engine::MoveBy::create(2432.0f / 120, {2432, 0}),
                                            engine::CallFunc::create([this] { startCloud(); })));
}

void CUI01_03::showBackButtons(bool visible) {
  for (int k = 1; k < kPageCount; ++k) {
    if (engine::Node* picture = contentLayer->getChildByTag(kBackPictureTag + k)) {
      picture->setVisible(visible);
    }
    if (engine::Node* menu = contentLayer->getChildByTag(kBackMenuTag + k)) {
      menu->setVisible(visible);
    }
  }
}

void CUI01_03::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
  // A touch refused here leaves dragging_ false, so its later moves and its end don't shift the
  // map.
  if (paging || touches.empty() || !isControllable()) return;
  dragging_ = true;
  touchStart = touches.front()->getLocation();
  showBackButtons(false);
}

void CUI01_03::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
  if (paging || !dragging_ || touches.empty()) return;
  // Adds the finger's travel to the resting place of the current page: 100 to the left on page 2
  // gives -100 - 1280 = -1380.
  const float x = touches.front()->getLocation().x - touchStart.x - kPageWidth * currentPage;
  contentLayer->setPositionX(std::clamp(x, kDragLeft, kDragRight));
}

void CUI01_03::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
  // Comes before the early return, so the back buttons reappear even when the touch was not
  // accepted as a drag.
  showBackButtons(true);
  if (paging || !dragging_ || touches.empty()) return;
  dragging_ = false;
  const float distance = touches.front()->getLocation().x - touchStart.x;
  int page = currentPage;
  // The limit is strict and a drag turns one page at most: -200 on page 1 leads to page 2, while
  // exactly -160 stays, and so does -600 on the last page.
  if (distance > kPageTurnDistance && currentPage > 0) --page;
  if (distance < -kPageTurnDistance && currentPage < pageCount - 1) ++page;
  // Called even when the page hasn't changed, because the slide is also what brings a short drag
  // back to rest.
  turnToPage(page);
}

void CUI01_03::turnToPage(int page) {
  currentPage = page;
  // Stays set until the slide has ended, so a new drag can't compete with the running action for
  // the layer's position. The arrows change only then too.
  paging = true;
  contentLayer->runAction(engine::Sequence::create(
      engine::EaseOut::create(engine::MoveTo::create(0.2f, {-kPageWidth * currentPage, 0}), 0.5f),
      engine::CallFunc::create([this] {
        updateArrows();
        paging = false;
      })));
}

void CUI01_03::lockedPrompt() {
  CPromptBoxLayer::instance(CStringManager::getInst()->getString("TIPS_TGGKCKQ"),
                            engine::colors::white);
}

void CUI01_03::menuCallBack(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (node == nullptr) return;
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  const int tag = node->getTag();
  if (tag == kBackTag) {
    backCall(sender);
    return;
  }
  // Accepts mission buttons only, whose tags run from 1 to 31.
  if (tag < 1 || tag > kMissionCount) return;
  DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
  start->startMode = eSM_SingleMission;
  // Must be stored before the start message: CSingleGameView builds its map file name from this
  // index, so tag 5 stores 4 and leads to mission05.dat.
  start->missionIndex = tag - 1;
  CGameManager::getInst()->msgStartGame();
}

void CUI01_03::backCall(engine::Ref* sender) {
  // Going back leads to the rank challenge, one of the lockable modes, so it is refused under the
  // same condition as the mode buttons.
  if (modesLocked()) {
    lockedPrompt();
    return;
  }
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(eLT_RankChallenge, true);
  layers->showUI(eLT_MissionSelect, false);
}

void CUI01_03::funCall(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (node == nullptr) return;
  const int mode = node->getTag();
  CLayerManager* layers = CLayerManager::getInst();
  // Handled ahead of the lock test, so the tutorial stays reachable while the other modes are
  // locked.
  if (mode == kModeTutorial) {
    DataCenter::setBool(kFlagTutorialDue, true);
    layers->showUI(eLT_MissionSelect, false);
    CGameManager::getInst()->changeState(CGameManager::eGS_Menu, -1);
    return;
  }
  if (modesLocked()) {
    lockedPrompt();
    return;
  }
  // Anything other than rank and orders falls through to the match lobby, so a new mode needs its
  // own case here.
  const int target = mode == kModeRank     ? eLT_RankChallenge
                     : mode == kModeOrders ? eLT_RewardOrder
                                           : eLT_MatchLobby;
  layers->showUI(target, true);
  layers->showUI(eLT_MissionSelect, false);
}

void CUI01_03::helpDocCall(engine::Ref* sender) {
  CLayerJumpBackData::instance()->layerId = eLT_MissionSelect;
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(eLT_Help, true);
  layers->showUI(eLT_MissionSelect, false);
}

void CUI01_03::showPraiseDialog() {
  const auto& done = CTaskRewardData::instance()->done;
  // The size is tested first because entry 7 exists only in a list of eight or more. A shorter
  // list counts as not done, and the dialog is shown.
  if (done.size() >= 8 && done[7].count > 0) return;
  CSysTipsLayer::instance(this, CStringManager::getInst()->getString("PRAISE_TIPS1"), 1);
}

void CUI01_03::sysTipsDelegate(unsigned tag) {
  // Only tag 0 opens the page and requests the reward; every other answer ends here.
  if (tag != 0) return;
  PlatformMgr::getInstance().getPlatform()->openURL(NetSettings::get().fanPageAddress, false);
  CNetDelegate::getInst()->requestSetPraiseReward();
}

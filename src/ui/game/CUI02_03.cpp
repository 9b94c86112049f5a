// The mission result screen (see CUI02_03.h).
#include "ui/game/CUI02_03.h"

#include <algorithm>

#include "Game/CGameDataManager.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMissionLockInfo.h"
#include "Public/UIHelpers.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/ui/Animation.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/CNetDelegate.h"
#include "ui/game/GameUiHelpers.h"

// Settles a finished mission in init and then shows a win or a loss. Init reads the result and the
// score from the shared game data, stores the progress, reports to the server and builds one of
// two layouts. On a win the buttons stay hidden and control is off until the stars have been lit
// and showBtnAni gives both back. menuCallBack then restarts the game or changes the state.
// requestFlag is static and so outlives the screen: init clears it, and the online-mode button
// sets it.
bool CUI02_03::requestFlag = false;

namespace {
constexpr int kMaskTag = 99;
constexpr int kButtonsMenuTag = 98;
constexpr float kStarAt[3][2] = {{200, 640}, {320, 670}, {440, 640}};
// Start of each star in seconds. A frame lasts 0.05, so the left star with its 12 frames runs from
// 0.1 to 0.7 and is done before the middle one starts at 0.85.
constexpr float kStarDelay[3] = {0.1f, 0.85f, 1.35f};
}  // namespace

bool CUI02_03::init() {
  if (!CBaseUI::init()) return false;
  CGameDataManager* data = CGameDataManager::getInst();
  DataGamingInfo* game = data->getDataGamingInfo();
  game->isFinished = true;
  requestFlag = false;
  addDimMask(this, kMaskTag);
  const int mission = data->getDataGameStartInfo()->missionIndex;
  DataMissionLockInfo* progress = data->getDataMissionLockInfo();
  CNetDelegate* net = CNetDelegate::getInst();
  // Results 1 and 2 both count as a win. The field is overwritten with the star count below, so
  // this test has to come first.
  passed_ = game->result == 1 || game->result == 2;
  if (passed_) {
    CSoundManager::getInst()->playSound(CSoundManager::eST_Win);
    stars_ = progress->getStarJuge(mission, game->score);
    game->result = stars_;
    // A replay with fewer stars cannot lower the stored value: with 3 stored and 1 won now, 3
    // stays. The server gets this best together with the new score.
    const int best = std::max(progress->getMissionValue(mission), stars_);
    progress->setMissionValue(mission, best);
    progress->unLockNextMission(mission);
    progress->save();
    // The mission index counts from zero and the number sent from one, so index 0 goes out as 1.
    net->requestSetPassLevel(mission + 1, game->score, best, game->timeLeft);
    loadSuccessUI(stars_);
    // Only the win branch empties the tool lists; after a loss this screen leaves them as they
    // are.
    resetToolLists();
    const int unlocked = progress->getMaxUnlockIdx();
    // The online-mode button is left out while the highest unlocked index is 2 to 7, both
    // included.
    if (unlocked < 2 || unlocked > 7) showNetModelButton();
  } else {
    // A loss is reported with score 0 and the stars stored earlier; a negative stored value goes
    // out as 0.
    net->requestSetPassLevel(mission + 1, 0, std::max(0, progress->getMissionValue(mission)),
                             game->timeLeft);
    loadFailedUI();
    if (mission > 9) showAdById(3);
  }
  return true;
}

// The menu sits at 0, 0 so that the item positions are screen positions. loadSuccessUI finds it
// again by kButtonsMenuTag to hide it, so this must run before that lookup.
void CUI02_03::addButtons(bool success) {
  std::vector<engine::MenuItem*> items;
  const float y = 250;
  if (success) {
    items = {
        menuItemImage("ui02_03_btn_retry.png", "ui02_03_btn_retry_2.png", 170, y, kRetryTag, false),
        menuItemImage("ui02_03_btn_menu.png", "ui02_03_btn_menu_2.png", 320, y, kMenuTag, false),
        menuItemImage("ui02_03_btn_next.png", "ui02_03_btn_next_2.png", 470, y, kNextTag, false)};
  } else {
    items = {
        menuItemImage("ui02_03_btn_retry.png", "ui02_03_btn_retry_2.png", 220, y, kRetryTag, false),
        menuItemImage("ui02_03_btn_menu.png", "ui02_03_btn_menu_2.png", 420, y, kMenuTag, false)};
  }
  engine::Menu* menu = engine::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  addChild(menu, 3, kButtonsMenuTag);
  setMainMenu(menu);
}

void CUI02_03::lightStar(int index, float delay) {
  static constexpr const char* kFrames[3] = {"ui02_03_star_left_00%02d.png",
                                             "ui02_03_star_middle_00%02d.png",
                                             "ui02_03_star_right_00%02d.png"};
  engine::Node* star = getChildByTag(kStarTag + index);
  // The left star is animated with 12 pictures and the other two with 8. kStarDelay and kDone are
  // timed for these counts, so change them together.
  const int frames = index == 0 ? 12 : 8;
  star->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                           frameAnimation(kFrames[index], 1, frames, 0.05f)));
}

void CUI02_03::loadSuccessUI(int stars) {
  auto* glow = engine::Sprite::create("ui02_03_glow.png");
  glow->setPosition(320, 620);
  addChild(glow, 0, kGlowTag);
  glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(7, 360)));
  auto* pipe = engine::Sprite::create("ui02_03_pipe.png");
  pipe->setPosition(320, 520);
  addChild(pipe, 1, kPipeTag);
  for (int i = 0; i < 3; ++i) {
    auto* outline = engine::Sprite::create("ui02_03_star_bg.png");
    outline->setPosition(kStarAt[i][0], kStarAt[i][1]);
    addChild(outline, 2, kStarTag + i);
  }
  auto* score = engine::LabelBMFont::create(
      std::to_string(CGameDataManager::getInst()->getDataGamingInfo()->score),
      "singleGameResult.fnt");
  score->setPosition(320, 400);
  addChild(score, 2, kScoreTag);
  // The clamp keeps the indexes into kStarDelay and kDone in range, whatever star count is passed
  // in.
  const int lit = std::clamp(stars, 0, 3);
  for (int i = 0; i < lit; ++i) lightStar(i, kStarDelay[i]);
  addButtons(true);
  getChildByTag(kButtonsMenuTag)->setVisible(false);
  lostControll();
  // Wait before the buttons appear, by the number of lit stars. With three, the last star ends at
  // 1.35 + 8 * 0.05 = 1.75 and the buttons follow at 1.85; with none they come after 0.1.
  static constexpr float kDone[4] = {0.1f, 0.85f, 1.35f, 1.85f};
  runAction(engine::Sequence::create(engine::DelayTime::create(kDone[lit]),
                                     engine::CallFunc::create([this] { showBtnAni(); })));
}

// Ends the wait that loadSuccessUI began. It has to undo both the hidden menu and the lostControll
// call, because menuCallBack drops presses while control is off.
void CUI02_03::showBtnAni() {
  if (engine::Node* glow = getChildByTag(kGlowTag)) glow->setScale(1.5f);
  if (engine::Node* pipe = getChildByTag(kPipeTag)) {
    pipe->runAction(frameAnimation("ui02_03_effect1_%02d.png", 1, 16, 1.0f / 12));
  }
  if (engine::Node* menu = getChildByTag(kButtonsMenuTag)) menu->setVisible(true);
  onControll();
}

void CUI02_03::loadFailedUI() {
  auto* wind = engine::Sprite::create("ui02_03_effect1_01.png");
  wind->setPosition(320, 620);
  wind->setVisible(false);
  addChild(wind, 1, kWindTag);
  // One gust plays 16 pictures at 12 a second, about 1.3 seconds, and then stays hidden for 3
  // seconds before the next.
  wind->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Show::create(), frameAnimation("ui02_03_effect1_%02d.png", 1, 16, 1.0f / 12),
      engine::Hide::create(), engine::DelayTime::create(3))));
  for (int i = 0; i < 3; ++i) {
    auto* word = engine::Sprite::create(strFormat("ui02_03_word_%02d.png", i + 1));
    word->setPosition(200 + i * 120, 480);
    word->setScale(0);
    addChild(word, 2, kWordTag + i);
    // The words pop in one after another, starting at 0.1, 0.5 and 0.9 seconds; each grows past
    // its size to 1.2 and settles at 1.
    word->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f + i * 0.4f),
                                             engine::ScaleTo::create(0.3f, 1.2f),
                                             engine::ScaleTo::create(0.1f, 1)));
  }
  addButtons(false);
}

void CUI02_03::showNetModelButton() {
  engine::MenuItem* item = menuItemImage("enterNetModelBtn1.png", "enterNetModelBtn1.png", 320,
                                         -105, kNetModelTag, false);
  // This item gets a callback of its own, which is why menuCallBack has no case for kNetModelTag.
  item->setCallback([this](engine::Ref* sender) { enterNetModelBtnCall(sender); });
  engine::Menu* menu = engine::Menu::create({item});
  menu->setPosition(0, 0);
  addChild(menu, 4, kNetModelMenuTag);
  // The button starts below the screen at y -105 and slides up by 210 to rest at y 105, slowing
  // down towards the end.
  item->runAction(engine::EaseOut::create(engine::MoveBy::create(0.3f, {0, 210}), 2));
  if (auto* flash = createAni(
          [] {
            std::vector<std::string> names;
            for (int i = 0; i <= 12; ++i) names.push_back(strFormat("netModelBtnFlash_%d.png", i));
            return names;
          }(),
          "", 0.1f, 0, true)) {
    flash->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
    item->addChild(flash, 1);
  }
  std::vector<std::string> twinkle;
  for (int i = 0; i <= 16; ++i) twinkle.push_back(strFormat("netmodelBtnStar_%d.png", i));
  for (int i = 0; i < 10; ++i) {
    if (auto* star = createAni(twinkle, "", 0.1f, 0, true)) {
      // The added and subtracted offsets cancel out, so the stars land between 0 and 338 across
      // and 0 and 64 up, in the button's own coordinates.
      star->setPosition(150 + static_cast<float>(drand48()) * 338 - 150,
                        105 + static_cast<float>(drand48()) * 64 - 105);
      item->addChild(star, 2);
    }
  }
}

void CUI02_03::enterNetModelBtnCall(engine::Ref* sender) {
  // Set before the state change, so that the flag is already up when the menu opens.
  requestFlag = true;
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_RankChallenge);
}

void CUI02_03::menuCallBack(engine::Ref* sender) {
  if (!isControllable()) return;
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (node == nullptr) return;
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  CGameManager* manager = CGameManager::getInst();
  DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
  switch (node->getTag()) {
    case kRetryTag:
      manager->msgRestartGame();
      break;
    case kMenuTag:
      manager->changeState(CGameManager::eGS_Menu, eLT_MissionSelect);
      break;
    case kNextTag:
      // Index 29 still moves on to 30; from index 30 the test fails and the rank challenge opens
      // instead.
      if (start->missionIndex + 1 <= 30) {
        start->missionIndex += 1;
        start->startMode = eSM_SingleMission;
        manager->msgRestartGame();
      } else {
        manager->changeState(CGameManager::eGS_Menu, eLT_RankChallenge);
      }
      break;
    default:
      break;
  }
}

// The game loading screen (see CGameLoadingUI.h).
#include "ui/game/CGameLoadingUI.h"

#include <cstdlib>

#include "Public/UIHelpers.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "engine/core/Actions.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFrame.h"
#include "engine/ui/Texture.h"
#include "net/MatchRecords.h"
#include "ui/game/GameUiHelpers.h"

namespace {
// The sheets of each step.
constexpr const char* kSheets[CGameLoadingUI::kSteps][2] = {
    {"gaming_ui_01.plist", "gaming_ui_02.plist"},
    {"style01.plist", "effect_02.plist"},
    {"tutorial.plist", nullptr},
};
}  // namespace

// Builds the picture, the bar and the tip, then starts the chain that does the rest:
// updateProgress fills the bar, loadPictures loads the sheets of step_, and loadNext either begins
// another round or ends in loadResEnd. bar_ must exist before updateProgress runs an action on it.
bool CGameLoadingUI::init() {
  if (!CBaseUI::init()) return false;
  CSoundManager::getInst()->stopMusic();
  engine::TextureCache::getInstance().removeUnusedTextures();
  auto* background = engine::Sprite::create("loading_bg.png");
  background->setPosition(320, 480);
  addChild(background, 0, kBackgroundTag);
  bar_ = engine::ProgressTimer::create(engine::Sprite::create("loading_bar.png"));
  bar_->setType(engine::ProgressTimer::Type::Bar);
  // A midpoint at the left edge and a change along x alone make the bar grow from left to right.
  bar_->setMidpoint({0, 0.5f});
  bar_->setBarChangeRate({1, 0});
  bar_->setPercentage(0);
  bar_->setPosition(320, 200);
  addChild(bar_, 1, kBarTag);
  std::vector<std::string> frames;
  for (int i = 1; i <= 13; ++i) frames.push_back(strFormat("loading01_00%02d.png", i));
  if (engine::Sprite* running = createAni(frames, "", 1.0f / 12, 0, true)) {
    running->setPosition(320, 300);
    addChild(running, 1, kAnimationTag);
  }
  showTips();
  updateProgress();
  return true;
}

void CGameLoadingUI::showTips() {
  CStringManager* strings = CStringManager::getInst();
  const int count = std::atoi(strings->getString("Tishi_Num"));
  CProgressData* progress = CProgressData::instance();
  unsigned index = progress->tipIndex;
  // A count text that is not a number reads as 0, and a stored index may lie beyond the count;
  // both fall back to the first tip. The keys count from one: index 4 shows Tishi_05, and with
  // five tips the index kept for next time is 0.
  if (count <= 0 || index >= static_cast<unsigned>(count)) index = 0;
  const std::string key = strFormat("Tishi_%02u", index + 1);
  auto* tip = engine::LabelBMFont::create(strings->getString(key.c_str()), "tishi.fnt", 560);
  if (tip != nullptr) {
    tip->setScale(0.6f);
    tip->setPosition(320, 120);
    addChild(tip, 2, kTipTag);
  }
  progress->tipIndex = count > 0 && index + 1 < static_cast<unsigned>(count) ? index + 1 : 0;
}

void CGameLoadingUI::updateProgress() {
  // The three steps aim at about 33, 67 and 100 percent. The sheets of a step load after the bar
  // has reached its mark, not while it moves.
  const float percent = (step_ + 1) * 100.0f / kSteps;
  bar_->runAction(engine::Sequence::create(engine::ProgressTo::create(kStepSeconds, percent),
                                           engine::CallFunc::create([this] { loadPictures(); })));
}

void CGameLoadingUI::loadPictures() {
  // step_ picks the row of kSheets, so it must be below kSteps here; loadNext checks that before
  // it starts another round.
  for (const char* sheet : kSheets[step_]) {
    if (sheet != nullptr) engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
  }
  runAction(engine::Sequence::create(engine::DelayTime::create(kPauseSeconds),
                                     engine::CallFunc::create([this] { loadNext(); })));
}

void CGameLoadingUI::loadNext() {
  ++step_;
  if (step_ < kSteps) {
    updateProgress();
  } else {
    loadResEnd();
  }
}

void CGameLoadingUI::loadResEnd() {
  // This reference keeps the object alive until the method returns, whatever the closing releases.
  engine::RefPtr<CGameLoadingUI> keep(this);
  closeScreen(this, eLT_GameLoading);
  CGameManager::getInst()->msgDispath(-1, nullptr);
}

// Small pieces the in-game screens share (see GameUiHelpers.h).
#include "ui/game/GameUiHelpers.h"

#include "Game/CGameDataManager.h"
#include "Game/DataGameParamer.h"
#include "Public/UIHelpers.h"
#include "app/CBaseUI.h"
#include "app/CLayerManager.h"
#include "engine/core/Actions.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Sprite.h"

// Builds animations from numbered pictures, dims what lies behind a dialog, empties the tool lists
// and closes screens in two stages. frameAnimation formats its pattern once for each number from
// first to last, so the pattern needs exactly one integer conversion. closeScreen first hides the
// layer through the manager, and removeAtNextFrame then detaches the node later, which lets a
// screen close itself.
engine::Animate* frameAnimation(const std::string& pattern, int first, int last, float frameDelay) {
  engine::Animation* animation = engine::Animation::create();
  animation->setDelayPerUnit(frameDelay);
  for (int i = first; i <= last; ++i) {
    animation->addSpriteFrameWithFileName(strFormat(pattern.c_str(), i));
  }
  return engine::Animate::create(animation);
}

engine::Node* addDimMask(engine::Node* dialog, int tag) {
  engine::Sprite* mask = engine::Sprite::create("ui_mask.png");
  const engine::Size size = mask->getContentSize();
  mask->setPosition(320, 480);
  // A picture without a size keeps its scale, which avoids a division by zero; one of 64 by 96
  // would be scaled by 10 both ways.
  if (size.width > 0 && size.height > 0) {
    mask->setScaleX(640 / size.width);
    mask->setScaleY(960 / size.height);
  }
  mask->setOpacity(128);
  dialog->addChild(mask, -1, tag);
  return mask;
}

void closeScreen(CBaseUI* screen, int layerId) {
  CLayerManager::getInst()->showUI(layerId, false);
  removeAtNextFrame(screen);
}

void removeAtNextFrame(engine::Node* node) {
  engine::Node* parent = node->getParent();
  if (parent == nullptr) return;
  // Out of the manager's sight at once, so that showing the id again builds a fresh screen.
  node->setTag(-1);
  node->setVisible(false);
  // The captured reference keeps the node alive until the action on its parent has run.
  engine::RefPtr<engine::Node> self(node);
  parent->runAction(engine::CallFunc::create([self] { self->removeFromParent(); }));
}

void resetToolLists() {
  DataGameParamer* parameters = CGameDataManager::getInst()->getDataGameParamer();
  parameters->setCarryPropVec({}, 0);
  parameters->setFreePropVec({});
}

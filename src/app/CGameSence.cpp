// CGameSence: the scene layer base (see CGameSence.h).
#include "app/CGameSence.h"

#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CLogicNetSeam.h"
#include "engine/ui/LabelTTF.h"

// A layer withdraws itself both when it leaves the stage and when it is destroyed, so one that
// never got on stage is forgotten too.
CGameSence::~CGameSence() { unregisterAsCurrent(); }

bool CGameSence::init() { return engine::Layer::init(); }

void CGameSence::registerAsCurrent() { CLayerManager::getInst()->setCurSence(this); }

void CGameSence::unregisterAsCurrent() {
  // A newer scene may have registered already; resetting without this test would drop its
  // registration.
  if (CLayerManager::getInst()->getCurSence() == this) CLayerManager::getInst()->reset();
  CGameManager::forgetScene(this);
}

void CGameSence::onExit() {
  engine::Layer::onExit();
  unregisterAsCurrent();
}

engine::Node* CGameSence::versionLabel() {
  CLogicNetSeam* net = CLogicNetSeam::get();
  auto* label = engine::LabelTTF::create(net ? net->clientVersionForShow() : "", "Arial", 30);
  label->setColor(engine::colors::black);
  label->setAnchorPoint({0, 0.5f});
  label->setPosition(10, 20);
  return label;
}

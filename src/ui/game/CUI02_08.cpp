// The word overlay (see CUI02_08.h).
#include "ui/game/CUI02_08.h"

#include "Game/CNodeView.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/Sprite.h"
#include "ui/game/CCollectionsManager.h"

// Lays the phrase out as a row of tiles with the letters on top and animates a word item when it
// is gained. CCollectionsManager holds which glyphs are collected, and the overlay draws that
// state. dispath records the glyph first and then starts the flight; glyphArrived repaints the
// tiles on landing and slides the overlay out. show puts it back in place for the next item.
bool CUI02_08::init() {
  if (!CBaseUI::init()) return false;
  // The board below keeps its touches: the overlay only shows.
  setTouchEnabled(false);
  CCollectionsManager* words = CCollectionsManager::getInst();
  const int count = words->getFontCount();
  for (int i = 0; i < count; ++i) {
    auto* tile = engine::Sprite::create("collection_bg_02.png");
    tile->setPosition(glyphPosition(i));
    addChild(tile, 0, kTileTag + i);
  }
  glyphs_ = engine::LabelBMFont::create(words->getString(), "collect_font.fnt");
  if (glyphs_ != nullptr) {
    // With anchor and position at the origin the label's coordinates equal the overlay's, so
    // glyphPosition serves the letters as well as the tiles.
    glyphs_->setAnchorPoint({0, 0});
    glyphs_->setPosition(0, 0);
    addChild(glyphs_, 1, kGlyphsTag);
    for (int i = 0; i < count; ++i) {
      if (engine::Sprite* letter = glyphs_->getLetter(i)) letter->setPosition(glyphPosition(i));
    }
  }
  refreshTiles();
  return true;
}

// Centres the row on x 320: with 5 glyphs, index 0 lies at 320 - 2 * 37 = 246 and index 4 at 394.
engine::Vec2 CUI02_08::glyphPosition(int index) const {
  const int count = CCollectionsManager::getInst()->getFontCount();
  return {320 + (static_cast<float>(index) - (count - 1) / 2.0f) * kGlyphStep, kRowY};
}

void CUI02_08::show(bool flag) {
  CBaseUI::show(flag);
  if (flag) {
    // glyphArrived leaves the overlay moved up, so a new showing stops any slide under way and
    // returns it to the origin.
    stopAllActions();
    setPosition(0, 0);
  }
}

void CUI02_08::refreshTiles() {
  CCollectionsManager* words = CCollectionsManager::getInst();
  for (int i = 0; i < words->getFontCount(); ++i) {
    if (auto* tile = dynamic_cast<engine::Sprite*>(getChildByTag(kTileTag + i))) {
      tile->setTexture(words->isCurCollected(i) ? "collection_bg_01.png" : "collection_bg_02.png");
    }
  }
}

void CUI02_08::dispath(int type, void* data) {
  if (type != kMsgWordItem) return;
  CCollectionsManager* words = CCollectionsManager::getInst();
  const int index = words->getFontIndex();
  // A negative index means there is no glyph to gain: nothing flies and the overlay closes at
  // once.
  if (index < 0) {
    CLayerManager::getInst()->showUI(eLT_WordOverlay, false);
    return;
  }
  words->gainFont(index);
  const engine::Vec2 from =
      data != nullptr ? static_cast<tagItemGainInfo*>(data)->position : engine::Vec2{320, 480};
  auto* flight = engine::Sprite::create("collection_bg_01.png");
  flight->setPosition(from);
  addChild(flight, 2, kFlightTag);
  flight->runAction(
      engine::Sequence::create(engine::MoveTo::create(0.5f, glyphPosition(index)),
                               engine::CallFunc::create([this, index] { glyphArrived(index); }),
                               engine::RemoveSelf::create()));
}

void CUI02_08::glyphArrived(int index) {
  CSoundManager::getInst()->playSound(CSoundManager::eST_PickWord);
  // Without a label or a letter for this index, the tile itself pulses instead.
  engine::Node* glyph = glyphs_ != nullptr ? glyphs_->getLetter(index) : nullptr;
  if (glyph == nullptr) glyph = getChildByTag(kTileTag + index);
  if (glyph != nullptr) {
    glyph->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.6f),
                                              engine::ScaleTo::create(0.1f, 1)));
  }
  refreshTiles();
  // Moving up by 320 takes the row from y 768 to 1088, above the 960 high design area, before the
  // layer is hidden.
  runAction(engine::Sequence::create(
      engine::DelayTime::create(1.4f), engine::MoveBy::create(0.5f, {0, 320}),
      engine::CallFunc::create([] { CLayerManager::getInst()->showUI(eLT_WordOverlay, false); })));
}

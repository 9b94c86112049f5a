// CBaseNode: the sprite that shows one board cell. The board view creates one per cell on its
// board layer; the sprite draws the cell's face and plays the cell's animations, marking the cell
// busy in the board model while the rules must wait for one, then running the view's callback.
// Overlays that must not be clipped by the cell (dust, the mine's flower, the judging creature)
// go on the clip layer, the parent of the board layer.
#pragma once

#include <functional>

#include "Game/CBaseNodeEffect.h"
#include "Game/tagCoordinate.h"
#include "Game/tagNodeData.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

class CBaseNode : public engine::Sprite {
 public:
  // A completion callback of the view; it receives the sprite whose animation ended.
  using Callback = std::function<void(CBaseNode*)>;

  // A sprite for `cell`, added to `parent` with z-order `zOrder`. Null for a null cell.
  static CBaseNode* create(tagNodeData* cell, engine::Node* parent, int zOrder);
  virtual bool initWithParam(tagNodeData* cell);

  // The resting face: a prop's icon (water props ripple for ever), otherwise grass.
  void showDefault();
  // The face the map editor shows: what the cell holds, not what a player would see.
  void display(tagNodeData* cell);
  // The open face, at once or after the dust of digging.
  void open(bool animated);
  void openWidthDelay(float delay);
  // Back to a plain open cell (a consumed prop becomes ground or its digit).
  void removeInvalid();

  void sign(bool animated);
  void cancelSign();
  // The three judgements of a sign; each holds the cell busy until `callback` is due. A sign
  // judged again while its creature still plays cuts the first judgement short, whose callback
  // then runs at once: no callback is ever dropped. The correct sign's delay is accepted for the
  // callers' sake and not used.
  void correctSign(Callback callback, float delay);
  void wrongSign(Callback callback);
  void stepMine(Callback callback);

  // The mine's flower and the judging creature, made once on the clip layer.
  void createPiranha();
  void piranhaIdle();
  void createMushroom();
  void mushroomIdle();

  // Floor obstacle: the crack grows on `parent` (the clip layer), then the break shows the item.
  void crack(engine::Node* parent);
  void breakUp(engine::Node* parent);
  void gainItem(tagNodeData* cell);
  void printItem(eNodeItemType type);
  void printXingXing();

  void digitTips();
  void mineTips_01();
  void mineTips_02();
  void fade();
  void darkness();
  void lightup();

  // An animation holds the cell busy: its completion callback is still due.
  bool isHeldBusy() const { return busyHolds_ > 0; }

  static const char* getPropIcon(eNodePropType type);
  void delayAction(float dt);

  int faceType = eNT_Empty;
  tagCoordinate coordinate;
  int itemType = eNIT_None;
  int propType = eNPT_None;
  int digit = 0;
  engine::Sprite* flagSprite = nullptr;
  engine::Sprite* crackSprite = nullptr;
  CItemSprite* itemSprite = nullptr;
  // On the clip layer, which owns them; retained so that they outlive the cell in any order.
  engine::RefPtr<engine::Sprite> flowerSprite;
  engine::RefPtr<engine::Sprite> mushroomSprite;
  engine::RefPtr<CDirectionSprite> directionSprite;
  Callback wrongSignCallback;
  Callback correctSignCallback;
  Callback stepMineCallback;

  ~CBaseNode() override;

 private:
  friend class CBusyHold;
  // Busy holds may overlap (a sign still shrinking when its row is judged): the cell is busy
  // while at least one runs.
  void holdBusy();
  void releaseBusy();
  void markCell(bool busy);
  // The parent of the board layer; the cell itself while it has no such grandparent.
  engine::Node* clipLayer() const;
  // Where the point `offset` (board units) from the cell's centre lies in `target`'s space.
  engine::Vec2 positionIn(const engine::Node* target, engine::Vec2 offset) const;
  engine::Vec2 onClipLayer(engine::Vec2 offset) const { return positionIn(clipLayer(), offset); }
  void setFace(const char* frameName);
  void showOpenFace();
  void removeOverlay(engine::Sprite*& overlay);
  void removeDirection();
  void showItem(int type);
  void runPending(Callback& pending);
  void cutShort(engine::Sprite* creature);
  bool crackFlipped_ = false;
  int busyHolds_ = 0;
};

// The teaching effects of the tutorial: small nodes that CShieldLayer creates once, keeps hidden
// and shows or stops on the script's command. Demonstrations loop a gesture on a cell, pointers
// invite the player to repeat it, blinks and markers draw the eye, and CMaskLayer darkens the
// screen around a window.
#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine
#include "Game/CBaseNode.h"

// The animations of the effects: frames "format" % 1 … count, 1/16 s each unless given.
namespace tutorial_frames {
inline constexpr float kFrameSeconds = 1.0f / 16;
engine::Action* loop(const char* format, int count, float delay = kFrameSeconds);
engine::FiniteTimeAction* once(const char* format, int count, float delay = kFrameSeconds);
}  // namespace tutorial_frames

// The darkness over the window with a hole: a render target the size of the window.
class CMaskLayer : public engine::Node {
 public:
  static CMaskLayer* create() { return engine::createObject<CMaskLayer>(); }
  bool init() override;
  // Clears to black at `opacity` (0 … 1) and, when scale > 0, cuts "mask_frame.png" scaled by
  // `scale` out of it at `point`.
  void updateFrame(engine::Vec2 point, float opacity, float scale);
  // The same with a rectangular window: `hole` scaled by `scale` about its centre.
  void updateRect(const engine::Rect& hole, float opacity, float scale);
  engine::RenderTexture* getTarget() const { return target_; }

 private:
  engine::RenderTexture* target_ = nullptr;
};

// A finger sliding over a cell, the crack of the dug grass, and again.
class TutorialDigGrassShow : public engine::Node {
 public:
  static TutorialDigGrassShow* create() { return engine::createObject<TutorialDigGrassShow>(); }
  bool init() override;
  void playEffect(CBaseNode* cell);
  void stopEffect();

 private:
  void playOnce();
  // Held while shown: a scroll may drop the board's sprite before the script stops the effect.
  engine::RefPtr<CBaseNode> cell_;
  engine::Sprite* arrow_ = nullptr;
  engine::Sprite* finger_ = nullptr;
  engine::Sprite* crack_ = nullptr;
};

// A hand pressing a cell under a ripple, then a flag dropping on it, and again.
class TutorialSignMineShow : public engine::Node {
 public:
  static TutorialSignMineShow* create() { return engine::createObject<TutorialSignMineShow>(); }
  bool init() override;
  void playEffect(engine::Vec2 point);
  void stopEffect();

 private:
  void playOnce();
  engine::Vec2 point_;
  engine::Sprite* ripple_ = nullptr;
  engine::Sprite* hand_ = nullptr;
  engine::Sprite* flag_ = nullptr;
};

// The tap pointer: a looping ripple under a looping hand. Serves as sign-mine and digit pointer.
class TutorialSignMinePoint : public engine::Node {
 public:
  static TutorialSignMinePoint* create() { return engine::createObject<TutorialSignMinePoint>(); }
  bool init() override;
  void playEffect(engine::Vec2 point);
  void stopEffect();

 private:
  engine::Sprite* ripple_ = nullptr;
  engine::Sprite* hand_ = nullptr;
};

// The slide pointer: an arrow and a finger sliding along it. The dig-grass pointer and the
// tortoise pointer differ only in their arrow picture and offsets.
class TutorialDigGrassPoint : public engine::Node {
 public:
  static TutorialDigGrassPoint* create() { return engine::createObject<TutorialDigGrassPoint>(); }
  bool init() override;
  void playEffect(engine::Vec2 point);
  void stopEffect();

 protected:
  struct Offsets {
    const char* arrow;
    engine::Vec2 arrowAt, fingerFrom, fingerTo;
  };
  virtual Offsets offsets() const;
  engine::Sprite* arrow_ = nullptr;
  engine::Sprite* finger_ = nullptr;
};

class TutorialTortoise : public TutorialDigGrassPoint {
 public:
  static TutorialTortoise* create() { return engine::createObject<TutorialTortoise>(); }

 protected:
  Offsets offsets() const override;
};

// An arrow one cell away from a cell, bobbing towards it (directions 1 below, 2 above,
// 3 right, 4 left).
class TutorialArrow : public engine::Node {
 public:
  static TutorialArrow* create() { return engine::createObject<TutorialArrow>(); }
  bool init() override;
  void playEffect(engine::Vec2 point, int direction, float cellWidth);
  void stopEffect();
  engine::Sprite* getArrow() const { return arrow_; }

 private:
  engine::Sprite* arrow_ = nullptr;
};

// A character's head with a speech bubble holding a text picture, on the left or the right.
class TutorialShowLeftDialog : public engine::Node {
 public:
  static TutorialShowLeftDialog* create() { return engine::createObject<TutorialShowLeftDialog>(); }
  bool init() override;
  void playEffect(const std::string& textFrame, engine::Vec2 point);
  void stopEffect() { setVisible(false); }
  engine::Sprite* getText() const { return text_; }

 protected:
  virtual bool isRight() const { return false; }
  engine::Sprite* head_ = nullptr;
  engine::Sprite* bubble_ = nullptr;
  engine::Sprite* text_ = nullptr;  // created on first use
};

class TutorialShowRightDialog : public TutorialShowLeftDialog {
 public:
  static TutorialShowRightDialog* create() {
    return engine::createObject<TutorialShowRightDialog>();
  }

 protected:
  bool isRight() const override { return true; }
};

// A picture blinking once every 0.5 s at a point, for ever (the tortoise blink, safe-cell blinks).
class TutorialTortoiseBlink : public engine::Node {
 public:
  static TutorialTortoiseBlink* create(
      const std::string& picture = "style01_result_02_02_0010.png");
  bool init(const std::string& picture);
  using engine::Node::init;
  void playEffect(engine::Vec2 point);
  void stopEffect();

 private:
  engine::Sprite* picture_ = nullptr;
};

// Every second the cell plays its digit hint, until stopped.
class TutorialDigitBlink : public engine::Node {
 public:
  static TutorialDigitBlink* create() { return engine::createObject<TutorialDigitBlink>(); }
  void playEffect(CBaseNode* cell);
  void stopEffect();
  CBaseNode* getCell() const { return cell_.get(); }

 private:
  engine::RefPtr<CBaseNode> cell_;  // held while shown, as above
};

// The grass of a cell and a bare-ground picture beside it swap visibility every 0.3 s.
class TutorialSpriteBlink : public engine::Node {
 public:
  static TutorialSpriteBlink* create() { return engine::createObject<TutorialSpriteBlink>(); }
  void playEffect(CBaseNode* cell);
  void stopEffect();
  engine::Sprite* getGround() const { return ground_; }

 private:
  engine::RefPtr<CBaseNode> cell_;    // held while shown, as above
  engine::Sprite* ground_ = nullptr;  // a child of the board beside the cell while blinking
};

// A looping ripple marking a cell.
class TutorialHighLightTips : public engine::Node {
 public:
  static TutorialHighLightTips* create() { return engine::createObject<TutorialHighLightTips>(); }
  bool init() override;
  void playEffect(engine::Vec2 point);
  void stopEffect();
};

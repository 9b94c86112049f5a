// CShieldLayer: the layer the tutorial view lays over the game. It takes every touch first and
// passes on only the gesture being taught, inside the operate area, as a tap, long press or
// slide to the view; and it carries every teaching effect the script shows (tip panel, mask,
// story, cartoon, dialogs, arrow, demonstrations, pointers, blinks, highlight markers).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "net/EventIds.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Scale9Sprite;
class Sprite;
class Dictionary;
}  // namespace engine
class CBaseNode;
class CCButton;
class CMaskLayer;
class CTutorialView;
class TutorialArrow;
class TutorialDigGrassPoint;
class TutorialDigGrassShow;
class TutorialDigitBlink;
class TutorialHighLightTips;
class TutorialShowLeftDialog;
class TutorialSignMinePoint;
class TutorialSignMineShow;
class TutorialSpriteBlink;
class TutorialTortoise;
class TutorialTortoiseBlink;

class CShieldLayer : public engine::Layer {
 public:
  static constexpr int kTouchPriority = -129;
  static constexpr int kButtonPriority = -130;
  static constexpr float kTapSlop = 5;
  static constexpr float kSlideDistance = 45;
  static constexpr float kLongPressSeconds = 0.25f;
  static constexpr int kStorySteps = 100;
  static constexpr float kStoryStepSeconds = 0.075f;
  // Tags of the shield's own nodes, for the view and for tests.
  enum Tag : int {
    kTagTips = 1,
    kTagMask,
    kTagStory,
    kTagCartoon,
    kTagFrame,
    kTagSkip,
    kTagAgain,
    kTagOver,
    kTagSafeBlinks,
  };

  static CShieldLayer* create(CTutorialView* view, bool firstRun);
  bool init(CTutorialView* view, bool firstRun);
  using engine::Layer::init;
  ~CShieldLayer() override;

  // --- touches ---
  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void onTouchCancelled(engine::Touch* touch) override;
  void setOperateArea(engine::Vec2 point, engine::Size size);
  void clearOperateArea() { operateArea_ = {}; }
  const engine::Rect& getOperateArea() const { return operateArea_; }

  // --- tip panel ---
  void showTips(int textId, engine::Vec2 from, engine::Vec2 to, float seconds, bool tapLine);
  void hideTips();
  // Whether the panel is shown and has arrived where it was moving to.
  bool tipsArrived() const;
  void tipsActionDone();

  // --- mask, story, cartoon ---
  void showMask(engine::Vec2 point, float opacity, float scale);
  void hideMask();
  void showStory(int textId);
  void hideStory();
  bool isStoryRunning() const { return storyRunning_; }
  // Shows the whole story at once and tells the view it is complete.
  void storyActionDone();
  void showCartoon(int number);
  void hideCartoon();

  // --- demonstrations and pointers ---
  void playDigGrassShow(CBaseNode* cell);
  void stopDigGrassShow();
  void playSignMineShow(engine::Vec2 point);
  void stopSignMineShow();
  // A pointer takes over from the demonstrations: the player now repeats the gesture.
  void showDigGrassPoint(engine::Vec2 point, float cellWidth);
  void showSignMinePoint(engine::Vec2 point, float cellWidth);
  void showmTortosePoint(engine::Vec2 point, float cellWidth);
  void showDigitPoint(engine::Vec2 point, float cellWidth);
  // Each also closes the operate area: no touch reaches the board until the next one opens.
  void hideDigGrassPoint();
  void hideSignMinePoint();
  void hideTortosePoint();
  void hideDigitPoint();

  // --- arrow, dialogs, blinks, markers ---
  void showArrow(engine::Vec2 point, int direction, float cellWidth);
  void hideArrow();
  void showDialog(int side, const std::string& frame, engine::Vec2 point);
  void hideDialog(int side);
  void showTortoiseBlink(engine::Vec2 point);
  void hideTortoiseBlink();
  void showDigitBlink(CBaseNode* cell);
  void hideDigitBlink();
  void showGrassBlink(CBaseNode* cell);
  void hideGrassBlink();
  void showSingleGrassSafeBlink(engine::Vec2 point);
  void hideAllGrassSafeBlink();
  void pushHighLightTips(engine::Vec2 point);
  void popHightLightTips();
  std::size_t highLightCount() const { return highLights_.size(); }
  TutorialHighLightTips* oldestHighLight() const;

  // The again and over buttons at the end of the first-run tutorial.
  void showNewHandOverUI();
  // Stops the effects that touch the board's cells and forgets the view (it is going).
  void detach();

  // --- read back by the view and tests ---
  engine::Scale9Sprite* getTips() const { return tips_; }
  engine::LabelTTF* getTipsText() const { return tipsText_; }
  engine::LabelTTF* getTapLine() const { return tapLine_; }
  engine::LabelBMFont* getStory() const { return story_; }
  int getStoryStep() const { return storyStep_; }
  engine::Sprite* getCartoon() const { return cartoon_; }
  CMaskLayer* getMask() const { return mask_; }
  TutorialSignMinePoint* getSignMinePoint() const { return signMinePoint_; }
  TutorialSignMinePoint* getDigitPoint() const { return digitPoint_; }
  TutorialDigGrassPoint* getDigGrassPoint() const { return digGrassPoint_; }
  TutorialTortoise* getTortoisePoint() const { return tortoisePoint_; }
  TutorialArrow* getArrow() const { return arrow_; }
  engine::Node* getSafeBlinks() const { return safeBlinks_; }
  // The text of "str%02d" (id) of the story file.
  std::string storyText(int textId);

 private:
  void revealNextGlyph();
  void stopDemonstrations();
  void longPressFired();
  void addButton(const char* normal, const char* hover, engine::Vec2 at, int tag, int event);

  CTutorialView* view_ = nullptr;  // the view that owns this shield through the scene
  engine::Rect operateArea_;
  // The touch being classified: where it began, whether it left the 5-point slop, and whether it
  // already became a long press.
  int trackedTouch_ = -1;
  engine::Vec2 touchStart_;
  bool touchMoved_ = false;
  bool longFired_ = false;

  engine::Scale9Sprite* tips_ = nullptr;
  engine::LabelTTF* tipsText_ = nullptr;
  engine::LabelTTF* tapLine_ = nullptr;
  engine::RefPtr<engine::Dictionary> storyTexts_;
  CMaskLayer* mask_ = nullptr;
  engine::LabelBMFont* story_ = nullptr;
  int storyStep_ = 0;
  bool storyRunning_ = false;
  engine::Sprite* cartoon_ = nullptr;

  TutorialDigGrassShow* digGrassShow_ = nullptr;
  TutorialDigGrassPoint* digGrassPoint_ = nullptr;
  TutorialSignMineShow* signMineShow_ = nullptr;
  TutorialSignMinePoint* signMinePoint_ = nullptr;
  TutorialTortoise* tortoisePoint_ = nullptr;
  TutorialSignMinePoint* digitPoint_ = nullptr;
  TutorialArrow* arrow_ = nullptr;
  TutorialShowLeftDialog* leftDialog_ = nullptr;
  TutorialShowLeftDialog* rightDialog_ = nullptr;
  TutorialTortoiseBlink* tortoiseBlink_ = nullptr;
  TutorialDigitBlink* digitBlink_ = nullptr;
  TutorialSpriteBlink* grassBlink_ = nullptr;
  engine::Node* safeBlinks_ = nullptr;
  std::deque<TutorialHighLightTips*> highLights_;  // children of the shield, oldest first
};

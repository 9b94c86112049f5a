// CBaseUI: the base of every screen. A layer that takes all touches at once and turns a single
// finger into exactly one gesture (short press, long press or slide), reports pinches, answers
// the back and menu keys, and gives its main menu up while another screen has control.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "net/EventCenter.h"

namespace engine {
class Menu;
class MenuItem;
class LabelTTF;
class LabelAtlas;
class Slider;
}  // namespace engine

class CBaseUI : public engine::Layer, public Handler {
 public:
  // A finger that moves further than this from where it went down makes a slide.
  static constexpr float kMoveThreshold = 45;
  // A finger held still this long makes a long press.
  static constexpr float kLongPressSeconds = 0.25f;

  CBaseUI() = default;
  static CBaseUI* create() { return engine::createObject<CBaseUI>(); }
  bool init() override;

  // --- the screen's virtual operations -------------------------------------------------
  // Visibility together with the back and menu keys.
  virtual void show(bool flag);
  virtual void menuCallBack(engine::Ref* sender) {}
  virtual void sliderAction(engine::Ref* sender, unsigned event) {}
  virtual void shortTouch(engine::Vec2 point) {}
  virtual void longTouch(engine::Vec2 point) {}
  virtual void touchMove(engine::Vec2 current, engine::Vec2 previous) {}
  virtual void touchDown(engine::Vec2 point) {}
  virtual void touchUp(engine::Vec2 point) {}
  virtual void touchSlide(engine::Vec2 start, engine::Vec2 end) {}
  // True when the two fingers move apart, false when they come together.
  virtual void touchesExpand(bool apart) {}
  virtual void longTouchUpdate(float dt);
  virtual void backCall(engine::Ref* sender) {}
  virtual void menuCall(engine::Ref* sender) {}
  virtual void dispath(int type, void* data) {}
  virtual CBaseUI* getDispathDegalete() { return dispatchDelegate_; }
  virtual void setDispathDegalete(CBaseUI* delegate) { dispatchDelegate_ = delegate; }
  virtual int getDispathLayerID() { return dispatchLayerId_; }
  virtual void setDispathLayerID(int id) { dispatchLayerId_ = id; }
  virtual engine::Menu* getMainMenu() { return mainMenu_; }
  virtual void lostControll();
  virtual void onControll();
  // The application came back from the background (the screens that show the vitality
  // countdown refresh it).
  virtual void enterForeground() {}

  // --- builders offered to screens (each returns the new control; the screen places it) ---
  // Pictures are frame names of loaded sheets when `fromSheet`, else picture files.
  engine::MenuItem* menuItemImage(const std::string& normal, const std::string& selected, float x,
                                  float y, int tag, bool fromSheet);
  // A bitmap-font caption over a picture item.
  engine::MenuItem* fontItemImage(const std::string& normal, const std::string& selected,
                                  const std::string& text, const std::string& fontFile, float x,
                                  float y, int tag, bool fromSheet);
  engine::MenuItem* menuCtl(const std::string& text, float x, float y, int tag);
  engine::LabelTTF* labelCtl(const std::string& text);
  engine::LabelAtlas* labelAtlas(const std::string& text, const std::string& charMapFile,
                                 unsigned itemWidth, unsigned itemHeight, unsigned startChar);
  engine::Slider* sliderCtl(float minimum, float maximum, float value);

  void setMainMenu(engine::Menu* menu) { mainMenu_ = menu; }
  bool isControllable() const { return controllable_; }

  // --- engine callbacks ----------------------------------------------------------------
  void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
  void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override;
  void onBackKey() override;
  void onMenuKey() override;

 protected:
  CBaseUI* dispatchDelegate_ = nullptr;  // the screen that opened this one, not owned
  int dispatchLayerId_ = 0;
  engine::Menu* mainMenu_ = nullptr;  // a child of the screen, not retained here
  engine::Vec2 touchStart_;
  bool longFired_ = false;
  bool moved_ = false;
  int pinchDistance_ = -1;
  bool controllable_ = true;

 private:
  struct Finger {
    int id;
    engine::Vec2 location;
  };
  // How many fingers are on the screen once this event is counted; the engine may hand the
  // fingers of one event over separately, so the count is kept here.
  std::size_t fingersDown() const { return fingers_.size(); }
  void trackDown(const std::vector<engine::Touch*>& touches);
  void trackMove(const std::vector<engine::Touch*>& touches);
  void trackUp(const std::vector<engine::Touch*>& touches);
  void cancelLongPress();

  std::vector<Finger> fingers_;
  // True from a one-finger began under control to its end: moves and ends of a finger that
  // went down while the screen had no control (or beside another finger) are no gesture.
  bool gestureActive_ = false;
};

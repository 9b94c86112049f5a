// Menu: a full-screen node holding menu items that takes touches as a targeted, swallowing
// handler at its touch priority (-128 unless set). A touch that begins on an enabled, visible
// item selects it; dragging off unselects it and dragging onto an item selects that one; lifting
// the finger over the selected item activates it. Disabled items and touches beside every item
// are not claimed, so they reach the handlers beneath.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class Menu : public Node, public TargetedTouchDelegate {
 protected:
  Menu() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static constexpr int kDefaultTouchPriority = -128;

  static Menu* create();
  static Menu* create(std::initializer_list<MenuItem*> items);
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  bool init() override;

  void setTouchPriority(int priority) { touches_.setPriority(priority); }
  int getTouchPriority() const { return touches_.getPriority(); }
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // The item being pressed, or null.
  MenuItem* getSelectedItem() const { return selected_.get(); }

  // Lines the items up through the menu's origin, centred, `padding` apart.
  void alignItemsVertically(float padding = 5);
  void alignItemsHorizontally(float padding = 5);

  void onEnter() override;
  void onExit() override;

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

 protected:
  // The pressed item, removed, is no longer pressed.
  void onChildRemoved(Node* child) override;

 private:
  MenuItem* itemAt(Vec2 worldPoint) const;

  TouchRegistration touches_{this, nullptr, kDefaultTouchPriority, true};
  bool enabled_ = true;
  bool tracking_ = false;
  int trackedTouch_ = -1;
  RefPtr<MenuItem> selected_;
};

}  // namespace engine

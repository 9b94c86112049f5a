// Menu: touch tracking over menu items.
#include "engine/ui/Menu.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace engine {

// Follows one touch at a time and keeps the item under it selected. onTouchBegan claims the touch
// and stores its id, and the later handlers ignore other ids. itemAt finds the topmost item that
// can be pressed, and only onTouchEnded activates it. Touches are received between onEnter and
// onExit.
Menu* Menu::create() { return createObject<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
  return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  Menu* menu = createObject<Menu>();
  if (!menu) return nullptr;
  for (MenuItem* item : items)
    if (item) menu->addChild(item);
  return menu;
}

bool Menu::init() {
  if (!Node::init()) return false;
  // Positions of items are screen positions while the menu stays at the origin.
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance().getWinSize());
  return true;
}

void Menu::setEnabled(bool enabled) {
  enabled_ = enabled;
  // tracking_ stays set, so a touch in progress is still followed, but it selects and activates
  // nothing while the menu is disabled.
  if (!enabled && selected_) {
    selected_->unselected();
    selected_.reset();
  }
}

void Menu::onEnter() {
  Node::onEnter();
  touches_.setActive(true);
}

void Menu::onExit() {
  touches_.setActive(false);
  if (selected_) {
    selected_->unselected();
    selected_.reset();
  }
  // Without this, a touch cut short by leaving would make onTouchBegan refuse every later one.
  tracking_ = false;
  Node::onExit();
}

void Menu::onChildRemoved(Node* child) {
  // The reference is dropped without calling unselected; the touch stays tracked and can still
  // move onto another item.
  if (selected_.get() == child) selected_.reset();
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
  const std::vector<Node*>& children = getChildren();
  // The item drawn last is on top and wins.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint))
      return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
  // A second finger is refused while the first is tracked.
  if (tracking_ || !enabled_ || !isRunning() || !isShownAt(touch->getLocation())) return false;
  MenuItem* item = itemAt(touch->getLocation());
  if (!item) return false;
  selected_ = item;
  item->selected();
  tracking_ = true;
  trackedTouch_ = touch->getId();
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (!tracking_ || touch->getId() != trackedTouch_) return;
  MenuItem* item = enabled_ ? itemAt(touch->getLocation()) : nullptr;
  // Also covers null against null, so moving inside one item or outside all of them changes
  // nothing.
  if (item == selected_.get()) return;
  if (selected_) selected_->unselected();
  selected_ = item;
  if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch) {
  if (!tracking_ || touch->getId() != trackedTouch_) return;
  tracking_ = false;
  // Activation may close the screen that holds the menu.
  RefPtr<Menu> keep(this);
  RefPtr<MenuItem> item = selected_;
  // Cleared before activate, so the callback finds a menu with no press in progress.
  selected_.reset();
  if (item) {
    item->unselected();
    // The finger may lift elsewhere without a move reported in between.
    if (enabled_ && itemAt(touch->getLocation()) == item.get()) item->activate();
  }
}

void Menu::onTouchCancelled(Touch* touch) {
  if (!tracking_ || touch->getId() != trackedTouch_) return;
  tracking_ = false;
  if (selected_) selected_->unselected();
  selected_.reset();
}

void Menu::alignItemsVertically(float padding) {
  const std::vector<Node*>& children = getChildren();
  // Starting at -padding cancels the one gap too many that the loop adds. Three items 20 high with
  // padding 5 give 70, so y starts at 35 and the centres land at 25, 0 and -25.
  float height = -padding;
  for (Node* child : children)
    height += child->getContentSize().height * child->getScaleY() + padding;
  float y = height / 2;
  for (Node* child : children) {
    float h = child->getContentSize().height * child->getScaleY();
    child->setPosition(0, y - h / 2);
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontally(float padding) {
  const std::vector<Node*>& children = getChildren();
  // Widths 40 and 60 with padding 10 give 110, so x starts at -55 and the centres land at -35 and
  // 25.
  float width = -padding;
  for (Node* child : children)
    width += child->getContentSize().width * child->getScaleX() + padding;
  float x = -width / 2;
  for (Node* child : children) {
    float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(x + w / 2, 0);
    x += w + padding;
  }
}

}  // namespace engine

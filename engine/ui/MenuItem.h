// MenuItem and its kinds: things a Menu lets the player press. An item only holds its look and
// its callback; the Menu decides from the touches when it is selected and activated.
//   MenuItemSprite shows one of three nodes (normal, selected, disabled) by state;
//   MenuItemImage makes those nodes from picture files or sheet frame names;
//   MenuItemLabel wraps a label that grows while pressed; MenuItemFont makes the label.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {

class Sprite;
using MenuCallback = std::function<void(Ref* sender)>;

class MenuItem : public Node {
 protected:
  MenuItem() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static MenuItem* create(MenuCallback callback = {});
  bool init() override;
  bool initWithCallback(MenuCallback callback);

  // Calls the callback with the item as sender, when the item is enabled.
  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }
  void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
  // True when `worldPoint` falls on the item's content rectangle (in its own space, so scale
  // and rotation count).
  bool containsWorldPoint(Vec2 worldPoint) const;

 private:
  MenuCallback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
 protected:
  MenuItemSprite() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  // Any image may be null but the normal one; a missing selected (disabled) image shows the
  // normal one while selected (disabled).
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                MenuCallback callback = {});
  bool initWithNodes(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selected_; }
  Node* getDisabledImage() const { return disabled_; }
  // The image on show for the present state.
  Node* getShownImage() const;

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  void onChildRemoved(Node* child) override;

 private:
  void replaceImage(Node*& slot, Node* image);
  void updateImages();
  Node* normal_ = nullptr;  // children of the item, forgotten when removed

  Node* selected_ = nullptr;
  Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
 protected:
  MenuItemImage() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  // Picture files; an empty name means no image for that state.
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               MenuCallback callback = {});
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, MenuCallback callback = {});
  // Sheet frame names (frames of loaded sheets).
  static MenuItemImage* createWithFrameNames(const std::string& normalFrame,
                                             const std::string& selectedFrame,
                                             const std::string& disabledFrame = "",
                                             MenuCallback callback = {});
  bool initWithNames(const std::string& normal, const std::string& selected,
                     const std::string& disabled, bool frames, MenuCallback callback);

  void setNormalPicture(const std::string& file);
  void setSelectedPicture(const std::string& file);
  void setDisabledPicture(const std::string& file);
  void setNormalFrameName(const std::string& frame);
  void setSelectedFrameName(const std::string& frame);
  void setDisabledFrameName(const std::string& frame);
};

class MenuItemLabel : public MenuItem {
 protected:
  MenuItemLabel() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static MenuItemLabel* create(Node* label, MenuCallback callback = {});
  bool initWithLabel(Node* label, MenuCallback callback);
  Node* getLabel() const { return label_; }
  void setLabel(Node* label);
  void setDisabledColor(Color3B color) { disabledColor_ = color; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  void onChildRemoved(Node* child) override;

 private:
  Node* label_ = nullptr;  // child, forgotten when removed
  float originalScale_ = 1;
  Color3B enabledColor_ = colors::white;
  Color3B disabledColor_{126, 126, 126};
};

class MenuItemFont : public MenuItemLabel {
 protected:
  MenuItemFont() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static MenuItemFont* create(const std::string& text, const std::string& fontName = "Arial",
                              float fontSize = 24, MenuCallback callback = {});
};

}  // namespace engine

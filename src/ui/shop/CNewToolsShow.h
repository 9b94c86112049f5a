// CNewToolsShow: the pop-up of the strengthen screen (CUI01_07) that presents the tools just
// unlocked, one at a time: the tool's icon, name and what it does. It swallows every touch;
// its OK button moves to the next tool, and after the last one it closes and tells the
// strengthen screen (message 535), whose first-time guide may then run.
#pragma once

#include <vector>

#include "engine/core/Scene.h"

class CNewToolsShow : public engine::Layer {
 public:
  static constexpr int kZOrder = 1988;
  // Above the screen's menus and its guide.
  static constexpr int kTouchPriority = -310;
  static constexpr int kMsgClosed = 535;
  enum { kBackgroundTag = 1, kNameTag = 2, kTextTag = 3, kIconTag = 4, kOkTag = 5 };

  // `toolIds`: the tools to present, in order; an empty list gives no pop-up (null).
  static CNewToolsShow* create(std::vector<int> toolIds) {
    return engine::createObject<CNewToolsShow>(std::move(toolIds));
  }
  using engine::Layer::init;
  bool init(std::vector<int> toolIds);

  // The tool shown (an index into the list given).
  std::size_t getCurrent() const { return current_; }
  // Shows the next tool, or closes after the last.
  void next();

  bool onTouchBegan(engine::Touch* touch) override { return true; }

 private:
  void showTool();
  std::vector<int> toolIds_;
  std::size_t current_ = 0;
  engine::Node* background_ = nullptr;  // a child
  bool closed_ = false;
};

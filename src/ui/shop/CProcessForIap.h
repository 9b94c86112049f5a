// CProcessForIap: the purchase progress overlay. A dimmed window with one line that says how far
// a purchase has come; it swallows every touch until the purchase controller closes it, and a
// new screen shown through the layer manager closes it too.
#pragma once

#include <string>

#include "engine/core/Scene.h"

class CProcessForIap : public engine::ColorLayer {
 public:
  static constexpr int kZOrder = 1989;
  static constexpr int kTouchPriority = -1128;
  static constexpr int kLabelTag = 1236;

  // Opens the overlay on the running scene (nothing without one) or, when open, only changes
  // its text. Returns the open overlay or null.
  static CProcessForIap* instance(const std::string& text);
  static void freeInstance();
  static CProcessForIap* current();
  // Closes the overlay `seconds` from now unless it is opened again before then.
  static void freeInstanceAfter(float seconds);

  CProcessForIap() = default;
  ~CProcessForIap() override;
  using engine::ColorLayer::init;
  bool init() override;
  bool onTouchBegan(engine::Touch* touch) override { return true; }

  std::string getText() const;
  void setText(const std::string& text);
};

// CSysTipsLayer: a question with two buttons over a darkened screen (style 0: yes / no;
// style 1: the rating request). A button tells the delegate its tag (0 or 1) and closes the
// question.
#pragma once

#include <string>

#include "engine/core/Scene.h"

namespace engine {
class LabelTTF;
}
class CCButton;

class CSysTipsDelegate {
 public:
  virtual ~CSysTipsDelegate() = default;
  virtual void sysTipsDelegate(unsigned buttonTag) = 0;
};

class CSysTipsLayer : public engine::ColorLayer {
 public:
  static constexpr int kZOrder = 10241023;
  static constexpr int kTouchPriority = -10241023;

  // Opens the question on the running scene. While one is open only its text and delegate
  // change: the answer goes to the latest caller.
  static CSysTipsLayer* instance(CSysTipsDelegate* delegate, const std::string& text,
                                 int style = 0);
  static void freeInstance();
  static CSysTipsLayer* current();

  CSysTipsLayer() = default;
  ~CSysTipsLayer() override;
  using engine::ColorLayer::init;
  bool init(CSysTipsDelegate* delegate, const std::string& text, int style);
  bool onTouchBegan(engine::Touch* touch) override { return true; }
  void onEnter() override;

  const std::string& getText() const;
  CSysTipsDelegate* getDelegate() const { return delegate_; }
  CCButton* getButton(unsigned tag) const;

 private:
  void answer(unsigned tag);

  CSysTipsDelegate* delegate_ = nullptr;  // not owned
  engine::LabelTTF* text_ = nullptr;
  CCButton* buttons_[2] = {nullptr, nullptr};
};

// CCTipsLayer: a tip with one OK button over everything (the update notice of the version
// check). OK closes it; a tip raised in update mode then opens the download address and ends
// the application.
#pragma once

#include <string>

#include "engine/core/Scene.h"

namespace engine {
class LabelTTF;
}
class CCButton;

class CCTipsLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 1024102422;
  static constexpr int kTouchPriority = -1024102422;

  // Opens the tip on the running scene, or only replaces the text of the open one.
  static CCTipsLayer* instance(const std::string& text, bool update);
  static void freeInstance();
  static CCTipsLayer* current();

  CCTipsLayer() = default;
  ~CCTipsLayer() override;
  using engine::Layer::init;
  bool init(const std::string& text, bool update);
  bool onTouchBegan(engine::Touch* touch) override { return true; }
  void onEnter() override;

  const std::string& getText() const;
  bool isUpdate() const { return update_; }
  CCButton* getOkButton() const { return okButton_; }

 private:
  void okPressed();

  engine::LabelTTF* text_ = nullptr;  // children of the layer
  CCButton* okButton_ = nullptr;
  bool update_ = false;
};

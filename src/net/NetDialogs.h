// NetDialogs: the two modal dialogs of a failed exchange. CExceptionLayer reports it with one
// button (which ends the process while a network failure is fatal, before the first login);
// CReConnectLayer offers a retry of the one request that failed and a close button.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Scene.h"

namespace engine {
class LabelTTF;
}
class CCButton;

class CExceptionLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 10241024;
  static constexpr int kTouchPriority = -10241024;

  // Opens the dialog on the running scene; while it is open only the text and the exit flag
  // change. Null when no scene runs.
  static CExceptionLayer* instance(const std::string& text, bool exitOnClose);
  static void freeInstance();
  static CExceptionLayer* current();

  CExceptionLayer() = default;
  ~CExceptionLayer() override;
  using engine::Layer::init;
  bool init(const std::string& text, bool exitOnClose);
  bool onTouchBegan(engine::Touch* touch) override { return true; }
  void onEnter() override;

  const std::string& getText() const;
  bool exitsOnClose() const { return exitOnClose_; }
  CCButton* getButton() const { return button_; }

 private:
  void close();
  engine::LabelTTF* text_ = nullptr;
  CCButton* button_ = nullptr;
  bool exitOnClose_ = false;
};

class CReConnectLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 10241023;
  static constexpr int kTouchPriority = -10241023;
  static constexpr int kRetryTag = 0;
  static constexpr int kCloseTag = 1;
  // Retry kinds: the score screen's match end (-1) and head-picture total (-2), and the
  // version check of the start-up scene.
  static constexpr int kRetryMatchEnd = -1;
  static constexpr int kRetryHeadAdd = -2;
  static constexpr int kRetryVersionCheck = -3;

  // Opens the dialog (or, when open, replaces its text, retry kind and exit flag).
  static CReConnectLayer* instance(const std::string& text, int retryKind, bool exitOnClose);
  static void freeInstance();
  static CReConnectLayer* current();
  // What the retry button does for `retryKind`; the screen that can resend registers it.
  static void setRetryHandler(int retryKind, std::function<void()> handler);

  CReConnectLayer() = default;
  ~CReConnectLayer() override;
  using engine::Layer::init;
  bool init(const std::string& text, int retryKind, bool exitOnClose);
  bool onTouchBegan(engine::Touch* touch) override { return true; }
  void onEnter() override;

  const std::string& getText() const;
  int getRetryKind() const { return retryKind_; }
  CCButton* getButton(int tag) const;

 private:
  void retry();
  void close();
  engine::LabelTTF* text_ = nullptr;
  CCButton* buttons_[2] = {nullptr, nullptr};
  int retryKind_ = 0;
  bool exitOnClose_ = false;
};

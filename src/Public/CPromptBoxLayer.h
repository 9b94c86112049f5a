// CPromptBoxLayer: floating one-line prompts over the running scene. Each call adds a box that
// rises 40 points and fades; prompts in quick succession stack and rise together, and as each
// box's sequence ends the oldest box still shown is hidden. It takes no touches. A state change
// and every screen shown through the layer manager close it.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Scene.h"

class CPromptBoxLayer : public engine::Layer {
 public:
  static constexpr int kZOrder = 19870;

  // Adds one prompt, opening the layer on the running scene when absent; null with no scene.
  static CPromptBoxLayer* instance(const std::string& text, engine::Color3B colour);
  static void freeInstance();
  static CPromptBoxLayer* current();

  CPromptBoxLayer() = default;
  ~CPromptBoxLayer() override;
  bool init() override { return engine::Layer::init(); }

  // The boxes and labels in the order they were added (hidden ones included until pruned).
  struct Entry {
    engine::Node* box;  // children of the layer
    engine::Node* label;
  };
  const std::deque<Entry>& entries() const { return entries_; }

 private:
  void addPrompt(const std::string& text, engine::Color3B colour);
  void hideOldest();

  std::deque<Entry> entries_;
};

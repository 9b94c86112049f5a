// CRankChallengeMenu: the side menu of the online bottom-bar screens. One instance on the running
// scene that slides in from the left with the screen's side-menu button and goes once it has slid
// back; its entries hand their id to the screen that opened it, and two switches turn sound
// effects and music on and off.
#pragma once

#include "engine/core/Scene.h"

class CCButton;

class CRankChallengeMenuDelegate {
 public:
  virtual ~CRankChallengeMenuDelegate() = default;
  // An entry was chosen: a layer id, or kOfferWallId.
  virtual void rankChallengeMenuDelegate(int id) = 0;
  // A touch beside the open panel: the screen closes the menu as its own button would.
  virtual void sideMenuButtonPressed() = 0;
};

class CRankChallengeMenu : public engine::Layer {
 public:
  static constexpr int kZOrder = 1980;
  static constexpr int kTouchPriority = -128;
  static constexpr int kPanelTag = 1230;
  static constexpr int kOfferWallId = 24;
  static constexpr int kSoundSwitchTag = 1;
  static constexpr int kMusicSwitchTag = 2;
  static constexpr float kSlideSeconds = 0.2f;
  static constexpr float kPanelOutX = -175;

  // The menu on the running scene (created on the first call) reporting to `delegate`.
  static CRankChallengeMenu* instance(CRankChallengeMenuDelegate* delegate);
  static void freeInstance();
  static CRankChallengeMenu* current();
  ~CRankChallengeMenu() override;

  using engine::Layer::init;
  bool init(CRankChallengeMenuDelegate* delegate);
  void onEnter() override;
  bool onTouchBegan(engine::Touch* touch) override;
  // Slides the panel in or out; out, the menu goes once it stands still.
  void slide(bool open);
  CRankChallengeMenuDelegate* getDelegate() const { return delegate_; }
  void setDelegate(CRankChallengeMenuDelegate* delegate) { delegate_ = delegate; }
  // The entry button of `id` (a layer id or kOfferWallId), or null.
  CCButton* getEntry(int id) const;
  engine::Node* getPanel() const { return panel_; }

 private:
  void choose(int id);
  void toggle(int which);
  void refreshSwitches();
  CRankChallengeMenuDelegate* delegate_ = nullptr;  // the screen that opened it, not owned
  engine::Node* panel_ = nullptr;                   // a child
};

// CCreateRoleUI: the role creation screen (layer 3). After the story cartoon the new player
// chooses one of two head pictures and a nickname (typed, or rolled with the dice from the
// server's suggestions); a nickname the server accepts leads into the first-run tutorial.
#pragma once

#include <string>

#include "app/CBaseUI.h"

class CCButton;
class GraySprite;

class CCreateRoleUI : public CBaseUI {
 public:
  enum Tag {
    kPanelTag = 10,
    kHeadTag = 20,   // 20, 21: pictures 1000 and 1001
    kCheckTag = 30,  // 30, 31: their check boxes, inside the panel
    kNickBoxTag = 40,
    kDiceTag = 41,
    kConfirmTag = 42,
    kCartoonTag = 50,
  };
  static constexpr int kFirstPicture = 1000;
  static constexpr int kSecondPicture = 1001;

  static CCreateRoleUI* create() { return engine::createObject<CCreateRoleUI>(); }
  bool init() override;
  void handleEvents(int eventId, void* data) override;
  void backCall(engine::Ref* sender) override;
  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void onTouchCancelled(engine::Touch* touch) override;

  // The cartoon ended: the screen is built and a first nickname requested.
  void onCartoonOver();

  int getChosenPicture() const { return chosenPicture_; }
  bool isBuilt() const { return built_; }

 private:
  void choosePicture(int picture, bool pressed);
  void onDice();
  void onConfirm();

  std::string nickname_;
  int chosenPicture_ = kFirstPicture;
  bool built_ = false;
};

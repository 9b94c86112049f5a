// CUI01_05: the new-match screen (layer 8). A random opponent chosen by the server, or a friend
// named in the edit box; the created match opens on the match screen, a refusal is told.
// While a creation is on its way the buttons take no touch, so one tap makes one match.
#pragma once

#include <string>

#include "app/CBaseUI.h"

namespace engine {
class EditBox;
}

class CUI01_05 : public CBaseUI {
 public:
  static constexpr int kBackTag = 100;
  static constexpr int kRandomTag = 101;
  static constexpr int kFriendTag = 102;
  static constexpr int kNickBoxTag = 103;
  static constexpr int kMenuTag = 104;
  static constexpr int kMaskTag = 105;
  static constexpr int kMsgCreated = -1;
  static constexpr int kMsgPlayAgain = 2000;
  static constexpr unsigned kNickLength = 8;

  static CUI01_05* create() { return engine::createObject<CUI01_05>(); }
  bool init() override;
  void show(bool flag) override;
  void dispath(int type, void* data) override;
  void menuCallBack(engine::Ref* sender) override;
  void backCall(engine::Ref* sender) override;

  void createRandom();
  // Creates a match against the player with nickname `nick`; false when nothing was sent.
  bool createWithFriend(const std::string& nick);
  bool isWaiting() const { return waiting_; }
  engine::EditBox* getNickBox() const { return nickBox_; }

 private:
  void wait(bool waiting);
  void created(int status);

  engine::EditBox* nickBox_ = nullptr;  // a child
  bool randomMatch_ = false;
  bool waiting_ = false;
};

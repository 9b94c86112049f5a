// OpinionsBoard: the feedback board (layer 39): one text box whose text goes to the operators.
// An empty text is not sent, nor a text within ten seconds of the last one sent; the box is
// emptied after every press of the send button.
#pragma once

#include "app/CBaseUI.h"

namespace engine {
class EditBox;
}

class OpinionsBoard : public CBaseUI {
 public:
  static constexpr int kBackTag = 1;
  static constexpr int kSendTag = 2;
  static constexpr int kBoxTag = 3;
  static constexpr int kMsgSent = 1073;
  static constexpr long long kMinSecondsBetweenSends = 10;

  static OpinionsBoard* create() { return engine::createObject<OpinionsBoard>(); }
  bool init() override;
  void dispath(int type, void* data) override;
  void menuCallBack(engine::Ref* sender) override;
  void backCall(engine::Ref* sender) override;

  void send();
  engine::EditBox* getBox() const { return box_; }

 private:
  engine::EditBox* box_ = nullptr;
  bool sentBefore_ = false;
  long long lastSent_ = 0;
};

// CMsgBoard: the message board of one one-against-one match (layer 13): the messages of both
// players in a list, the player's own on the left and the opponent's on the right, and a box to
// write a new one. A message goes through the name filter before it is sent, and is added to
// the list as it was sent once the server has taken it.
#pragma once

#include <string>

#include "app/CBaseUI.h"
#include "engine/ui/ListView.h"

namespace engine {
class EditBox;
class LabelTTF;
}  // namespace engine

class CMsgBoard : public CBaseUI, public engine::ListViewDelegate {
 public:
  static constexpr int kBackTag = 1;
  static constexpr int kSendTag = 2;
  static constexpr int kBoxTag = 3;
  static constexpr int kListTag = 4;
  static constexpr int kTitleTag = 1356;
  // Inside a row.
  static constexpr int kHeadTag = 1;
  static constexpr int kBubbleTag = 2;
  static constexpr int kTextTag = 3;
  static constexpr int kMsgList = 1010;
  static constexpr int kMsgSent = 1011;

  static CMsgBoard* create() { return engine::createObject<CMsgBoard>(); }
  bool init() override;
  void show(bool flag) override;
  void dispath(int type, void* data) override;
  void menuCallBack(engine::Ref* sender) override;
  void backCall(engine::Ref* sender) override;

  unsigned numberOfRowsInListView(engine::ListView* list) override;
  void fillRowInListView(engine::ListView* list, unsigned row,
                         engine::TableViewCell* cell) override;

  void send();
  engine::EditBox* getBox() const { return box_; }
  engine::ListView* getListView() const { return view_; }

 private:
  void showList();
  void messageSent(int status);
  void scrollToLast();

  engine::EditBox* box_ = nullptr;
  engine::LabelTTF* title_ = nullptr;
  engine::ListView* view_ = nullptr;  // a child once the list has arrived
  std::string kept_;                  // the text on its way, as it was sent
  std::string typed_;                 // the same as it was typed, before the filter
  // One message at a time: the reply names no text, so a second one sent before the first was
  // answered would be added with the wrong text.
  bool sending_ = false;
};

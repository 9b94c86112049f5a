// CPlaceholderUI: the stand-in for a screen whose own code has not been written yet. It shows
// its class name in the middle of the design area and swallows nothing, so the screens around
// it can be shown, hidden and addressed by id as usual.
#pragma once

#include <string>

#include "app/CBaseUI.h"

class CPlaceholderUI : public CBaseUI {
 public:
  static CPlaceholderUI* create(const std::string& screenName);
  bool init(const std::string& screenName);
  const std::string& getScreenName() const { return screenName_; }
  // The last layer message received (tests look at it).
  int getLastMessage() const { return lastMessage_; }
  void dispath(int type, void* data) override { lastMessage_ = type; }

 private:
  std::string screenName_;
  int lastMessage_ = 0;
};

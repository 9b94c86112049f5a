// DesktopPlatform: the platform of the desktop host. No platform account or store: the login
// screens of the game do the work. Account type and channel default to 0 and 1000001 and can be
// changed with the settings "platformAccountType" / "platformChannelType" or the environment
// variables GAME_ACCOUNT_TYPE / GAME_CHANNEL_TYPE (the environment wins). With GAME_LANGUAGE
// "Traditional" and no channel given, the channel is the publisher's 1010001, since the game
// chooses its language folder by channel.
#pragma once

#include <functional>

#include "app/Platform.h"

class DesktopPlatform : public Platform {
 public:
  DesktopPlatform();
  DesktopPlatform(int accountType, int channelType);

  // What ending the application means for the host (stop its frame loop); without it the
  // process exits.
  void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }

  int getAccountType() override { return accountType_; }
  int getChannelType() override { return channelType_; }
  void login(Callback done) override;
  bool isLogined() override { return true; }
  void appExit() override;
  void openURL(const std::string& url, bool exitAfter) override;
  void printLog(const std::string& text) override;

 private:
  int accountType_ = 0;
  int channelType_ = kDefaultChannel;
  std::function<void()> exitHandler_;
};

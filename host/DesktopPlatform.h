// DesktopPlatform: the platform of the desktop host, installed by the host before the game
// launches. No platform account or store: the login screens of the game do the work. Account
// type and channel come from the command line (--account-type, --channel), else from the
// settings "platformAccountType" / "platformChannelType", else 0 and 1000001. With --language
// Traditional and no channel given, the channel is the publisher's 1010001, since the game
// chooses its language folder by channel.
#pragma once

#include <functional>

#include "app/Platform.h"
#include "host/HostOptions.h"

namespace host {

class DesktopPlatform : public Platform {
 public:
  explicit DesktopPlatform(const HostOptions& options);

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

}  // namespace host

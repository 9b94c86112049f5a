// DesktopPlatform: the platform of the desktop host, installed by the host before the game
// launches. No platform account or store: the login screens of the game do the work. Account
// type and channel come from the command line (--account-type, --channel), else from the
// settings "platformAccountType" / "platformChannelType", else 0 (on the publisher channels the
// kind their login screen chose) and 1000001. With --language Traditional and no channel given,
// the channel is the publisher's 1010001, since the game chooses its language folder by channel.
// Its Facebook login is the stand-in server's simulated social provider; its store purchases
// are the server's simulated store (a receipt signed by the server's key), and the payment
// pages it opens on the server's simulated provider are paid there as a player would press the
// page's pay button, after which the game comes back to the foreground (event 50).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Platform.h"
#include "host/HostOptions.h"

namespace host {

class DesktopPlatform : public Platform {
 public:
  explicit DesktopPlatform(const HostOptions& options);

  // What ending the application means for the host (stop its frame loop); without it the
  // process exits.
  void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }

  // With no kind given, the publisher channels take the kind their login screen chose
  // (data-centre integer 15: 7 or 8 for e-mail accounts, 6 or 5 for Facebook).
  int getAccountType() override;
  int getChannelType() override { return channelType_; }
  void login(Callback done) override;
  bool isLogined() override { return true; }
  void appExit() override;
  void openURL(const std::string& url, bool exitAfter) override;
  void printLog(const std::string& text) override;
  // Logs in with the simulated social account of the settings at the stand-in server's
  // provider; its access token becomes the session of the logins that follow, and the game
  // hears of the end through event 39. A refusal is logged and posts nothing.
  void fbLogin() override;
  std::string getfbUID() override { return social_->uid; }
  std::string getSessionId() override { return social_->token; }
  void buyAsyn(int orderId, const std::string& orderNumber, const std::string& product,
               const std::string& name, const std::string& secondName, float coins, int count,
               BuyCallback done) override;
  void googlePlayBuy(const std::string& productId, const std::string& orderNumber,
                     GooglePlayCallback done) override;

 private:
  std::optional<int> accountType_;
  int channelType_ = kDefaultChannel;
  std::function<void()> exitHandler_;
  // Shared with a social login under way, which may end after the platform is gone.
  struct SocialAccount {
    std::string uid;
    std::string token;
  };
  std::shared_ptr<SocialAccount> social_ = std::make_shared<SocialAccount>();
};

}  // namespace host

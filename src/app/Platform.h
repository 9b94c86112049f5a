// Platform: the one door from the game core to the application around it (account and channel,
// platform login and toolbar, store purchases, sharing, web pages, advertisements, exiting).
// The base class answers with harmless defaults; the Android start-up installs SubPlatform and
// the desktop host its own (host/DesktopPlatform.h) through PlatformMgr.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// The channel every platform reports unless it says otherwise.
inline constexpr int kDefaultChannel = 1000001;
// The publisher's two channels: its own login screen, the "Traditional" language folder,
// advertisements and the extra task entries.
inline constexpr int kPublisherChannel = 1010001;
inline constexpr int kPublisherChannel2 = 2010001;

// True for the publisher's channels.
constexpr bool isPublisherChannel(int channelType) {
  return channelType == kPublisherChannel || channelType == kPublisherChannel2;
}

// The outcome of a store purchase handed back to the buyer (the purchase controller): 0 paid;
// elsewhere 1 cancelled, 2 no connection, 3 refused by the store's server, 4 failed (on the
// App Store path 1 failed, 2 bought before, 3 queued).
struct tagBuyResult {
  int resultCode = 0;
  std::string receipt;  // the store's signed receipt of a paid purchase; empty when none
};

// The outcome of a Google Play purchase: the purchase data the server checks (request 1068).
struct tagGooglePlayResult {
  int resultCode = 0;  // 0 paid, anything else not
  std::string productId;
  std::string purchaseToken;
  std::string originalJson;
  std::string signature;
};

class Platform {
 public:
  using Callback = std::function<void()>;
  using BuyCallback = std::function<void(const tagBuyResult&)>;
  using GooglePlayCallback = std::function<void(const tagGooglePlayResult&)>;

  virtual ~Platform() = default;

  virtual int getAccountType() { return 0; }
  virtual int getChannelType() { return kDefaultChannel; }
  // Starts the platform's own initialisation; `done` runs when it has finished. False means
  // there is nothing to wait for and `done` will never run.
  virtual bool init(Callback done) { return false; }
  virtual void showToolbar(bool show) {}
  // Logs in on the platform; `done` runs when the login has finished.
  virtual void login(Callback done) {}
  // The next three register what runs when the platform logs the player out, leaves its own
  // screens, or pauses the game.
  virtual void logout(Callback onLogout) {}
  virtual void pauseCallback(Callback onPause) {}
  virtual void pause() {}
  virtual void leavePlatformUI(Callback onLeave) {}
  virtual void switchAccount() {}
  virtual void enterAccountManager() {}
  virtual void recharge() {}
  // Buys `count` of the goods whose id is the decimal text `product` for the order; `coins` is
  // the order's coin count, shown by a store that lists it. `done` gets the result, on any
  // thread; a platform that hands the purchase to its own side may never call it.
  virtual void buyAsyn(int orderId, const std::string& orderNumber, const std::string& product,
                       const std::string& name, const std::string& secondName, float coins,
                       int count, BuyCallback done) {}
  virtual void share(const std::string& text, const std::string& image, const std::string& url) {}
  virtual bool isLogined() { return false; }
  virtual std::string getLoginUin() { return {}; }
  virtual std::string getAccount() { return {}; }
  virtual std::string getPassword() { return {}; }
  virtual std::string getSessionId() { return {}; }
  virtual std::string getNickName() { return {}; }
  virtual std::string getProductVersion() { return {}; }
  virtual bool isPlayMusic() { return false; }
  // Tells the platform the player's nickname (analytics user id).
  virtual void initUmsGetUID(const std::string& nickname) {}
  // Buys the store product for the order; `done` gets the purchase data (on any thread).
  virtual void googlePlayBuy(const std::string& productId, const std::string& orderNumber,
                             GooglePlayCallback done) {}
  // Ends the application.
  virtual void appExit();
  virtual void fbLogin() {}
  virtual std::string getfbUID() { return {}; }
  virtual bool bIsGooglePlayReady() { return true; }
  virtual void showAD(bool flag) {}
  virtual void hideAD(int type) {}
  virtual void showFullAD(bool flag) {}
  virtual void loadFullAD() {}
  virtual void showIntegralWall(bool flag) {}
  virtual void printLog(const std::string& text) {}
  // Opens `url`; with `exitAfter` the application then ends.
  virtual void openURL(const std::string& url, bool exitAfter);
  // Fills `buffer` from the system's cryptographically secure random source (passwords are
  // drawn from it, never from the game's lrand48); false when the source failed.
  virtual bool secureRandom(void* buffer, std::size_t size);
};

// Holds the installed platform; until one is installed, the do-nothing base.
class PlatformMgr {
 public:
  static PlatformMgr& getInstance();
  // Installs `platform`, deleting the previous one (null puts the base back).
  void setPlatform(std::unique_ptr<Platform> platform);
  Platform* getPlatform();

 private:
  PlatformMgr() = default;
  std::unique_ptr<Platform> platform_;
};

// SubPlatform: the Android platform. It answers account and channel for the Android build and
// reaches the application's Java side through static methods of its main class (JniBridge).
// The account, password and session arrive through the natives of the Java class javaNative.
#pragma once

#include <string>

#include "app/Platform.h"

class SubPlatform : public Platform {
 public:
  int getAccountType() override { return 2; }
  int getChannelType() override { return 1007001; }
  std::string getProductVersion() override { return {}; }
  // Each asks the Java side, which answers at once through a native; the text last received
  // is returned.
  std::string getAccount() override;
  std::string getPassword() override;
  std::string getSessionId() override;
  void openURL(const std::string& url, bool exitAfter) override;
  // The Java side starts the purchase; the completion is never called on this build.
  void buyAsyn(int orderId, const std::string& orderNumber, const std::string& product,
               const std::string& name, const std::string& secondName, float coins, int count,
               BuyCallback done) override;
  void share(const std::string& text, const std::string& image, const std::string& url) override;
  void appExit() override;

  // Called by the natives.
  static void receiveAccount(const std::string& text);
  static void receivePassword(const std::string& text);
  static void receiveSessionId(const std::string& text);
};

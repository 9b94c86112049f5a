// CLogicNetSeam: what the shell asks of the network layer, and nothing more: the version check
// of the logic scene, the login with the platform account after it, the version text shown on
// the start screens, and forgetting the outstanding requests when the state changes. The network
// layer installs its implementation at start-up; until then each call is logged and skipped (the
// game then waits on the logic scene).
#pragma once

#include <memory>
#include <string>

class CLogicNetSeam {
 public:
  virtual ~CLogicNetSeam() = default;

  // Sends the version-check request; its reply posts event 1.
  virtual void checkVersion(int accountType, int channelType) = 0;
  // Compares the platform account with the login stored on the device and sends the login
  // request (same account) or the registration request (another one).
  virtual void loginWithPlatformAccount() = 0;
  // The client version as shown on the logo and logic screens.
  virtual std::string clientVersionForShow() = 0;
  // Forgets every outstanding request (a state change leaves their screens behind).
  virtual void clearOutstandingRequests() = 0;

  static void install(std::unique_ptr<CLogicNetSeam> seam);
  // Null until the network layer has installed itself.
  static CLogicNetSeam* get();
};

// NetTestSupport: the headless engine with a running scene and the network settings pointed at
// a loopback HTTPS server, and waiting in real time for replies while the frames go on.
#pragma once

#include <functional>
#include <string>

#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

namespace net_test {

class NetHarness {
 public:
  // Boots the engine with an empty running scene and points the client at `host:port` with the
  // CA bundle `authority`; call before the first request of the process.
  NetHarness(const std::string& address, const std::string& authority);

  // Runs frames until `condition` holds or `seconds` of real time have passed.
  bool waitFor(const std::function<bool()>& condition, double seconds = 30);
  // Runs frames until every exchange has completed and its reply was handled.
  bool settle(double seconds = 30);

  testing_support::EngineHarness engine;
  testing_support::LogCapture log;
};

}  // namespace net_test

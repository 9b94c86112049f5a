// NetTestSupport: see NetTestSupport.h.
#include "tests/net/NetTestSupport.h"

#include <chrono>
#include <thread>

#include "app/AppDelegate.h"
#include "engine/core/Scene.h"
#include "engine/io/HttpClient.h"
#include "net/CClientNet.h"
#include "net/CNetDelegate.h"
#include "net/NetSettings.h"

namespace net_test {

NetHarness::NetHarness(const std::string& address, const std::string& authority) {
  testing_support::BootOptions options;
  options.searchPaths = AppDelegate::searchPaths("Simple");
  engine.boot(options);
  engine.run(engine::Scene::create());
  NetSettings& settings = NetSettings::edit();
  settings.serverAddress = address;
  settings.caFile = authority;
  engine::HttpClient::getInstance().setCertificateAuthority(authority);
  CNetDelegate::getInst()->setIpAddr("https://" + address + "/api");
}

bool NetHarness::waitFor(const std::function<bool()>& condition, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine.stepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool NetHarness::settle(double seconds) {
  return waitFor([] { return CClientNet::getInst()->inFlight() == 0; }, seconds);
}

}  // namespace net_test

// NetTestSupport: see NetTestSupport.h.
#include "tests/net/NetTestSupport.h"

#include "app/AppDelegate.h"
#include "engine/core/Scene.h"
#include "engine/io/HttpClient.h"
#include "net/CClientNet.h"
#include "net/CNetDelegate.h"
#include "net/NetSettings.h"

namespace net_test {

// Boots the engine first, then gives the address to the settings and CNetDelegate, and the
// authority to the settings and the HTTP client, so that requests and certificate checks agree on
// one server. Waiting goes through waitFor, and settle is waitFor on CClientNet having nothing in
// flight.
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
  return engine.stepUntilInRealTime(condition, seconds);
}

bool NetHarness::settle(double seconds) {
  return waitFor([] { return CClientNet::getInst()->inFlight() == 0; }, seconds);
}

}  // namespace net_test

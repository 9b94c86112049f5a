// ServerTestSupport: see ServerTestSupport.h.
#include "tests/server/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace server_test {

int startGameServer(testing_support::ChildProcess& process, const std::string& dataDir,
                    const std::string& logPath, int port,
                    const std::vector<std::string>& environment) {
  process.start({GAME_SERVER_PATH, "--data", dataDir, "--port", std::to_string(port), "--quiet"},
                logPath, environment);
  // The banner, "game-server: https://127.0.0.1:PORT/api (CA ...)", comes once the port is
  // bound and the certificates are written; the port is read from it, since one chosen here and
  // passed on would race with every other test binding ports meanwhile.
  const std::string banner = testing_support::waitForLine(logPath, "game-server: https://", 120);
  const size_t colon = banner.rfind(':', banner.find("/api"));
  if (colon == std::string::npos) {
    ADD_FAILURE() << "game-server did not start:\n" << testing_support::readFile(logPath);
    return 0;
  }
  return std::atoi(banner.c_str() + colon + 1);
}

std::unique_ptr<httplib::SSLClient> verifiedClient(int port, const std::string& authorityPath) {
  auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
  c->set_ca_cert_path(authorityPath.c_str());
  c->enable_server_certificate_verification(true);
  c->set_keep_alive(true);
  c->set_tcp_nodelay(true);
  c->set_connection_timeout(60);
  c->set_read_timeout(60);
  c->set_write_timeout(60);
  return c;
}

}  // namespace server_test

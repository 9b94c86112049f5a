// ServerTestSupport: see ServerTestSupport.h.
#include "tests/server/ServerTestSupport.h"

namespace server_test {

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

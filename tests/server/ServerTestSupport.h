// ServerTestSupport: what the tests of one server process and of several share besides the
// ledger check (tests/support/server/LedgerCheck.h): a client that verifies the server against
// its CA.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>

namespace server_test {

// A keep-alive client of 127.0.0.1:`port` with generous limits: the tests run beside hundreds
// of others on few cores, and a limit a starved process can reach turns into a lost request the
// test would blame on the server.
std::unique_ptr<httplib::SSLClient> verifiedClient(int port, const std::string& authorityPath);

}  // namespace server_test

// ServerTestSupport: what the tests of one server process and of several share besides the
// ledger check (tests/support/server/LedgerCheck.h): the game-server program started as a child
// process, and a client that verifies the server against its CA.
#pragma once

#include "tests/support/ChildProcess.h"

#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

namespace server_test {

// A keep-alive client of 127.0.0.1:`port` with generous limits: the tests run beside hundreds
// of others on few cores, and a limit a starved process can reach turns into a lost request the
// test would blame on the server.
// Starts the game-server program on the data folder (on `port`, 0 for one it picks), its output
// appended to `logPath` (a file of its own: an earlier banner in it would be taken for this
// one's); returns the port its banner names once it serves, 0 when it did not
// start (the failure is added to the test with the log).
int startGameServer(testing_support::ChildProcess& process, const std::string& dataDir,
                    const std::string& logPath, int port = 0,
                    const std::vector<std::string>& environment = {});

std::unique_ptr<httplib::SSLClient> verifiedClient(int port, const std::string& authorityPath);

}  // namespace server_test

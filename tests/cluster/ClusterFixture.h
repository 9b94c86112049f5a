// ClusterFixture: the game server as it runs past one machine, here on one: game-server programs
// sharing one PostgreSQL database (a fresh one per test on the throwaway test server), HAProxy in
// front with health checks as scripts/cluster sets it up, and clients that speak to the balancer
// or to one process directly. Where HAProxy or PostgreSQL is missing the tests skip with a
// message, except under CI=true, where they fail. After each test the ledger must sum.
#pragma once

#include "server/Storage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace cluster_test {

struct Player {
  std::string acct;
  std::string token;
  int64_t id = 0;
};

class ClusterFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts `count` game-server programs and HAProxy in front of them; returns once HAProxy
  // counts every one of them up. `settings_` may be changed before.
  void startCluster(int count);
  // Starts program `index` (again on its former port once it has had one), with extra
  // environment entries; returns its port, 0 when it did not come up.
  int startServer(size_t index, const std::vector<std::string>& environment = {});
  void killServer(size_t index) { servers_.at(index)->process.kill(); }
  int serverPort(size_t index) const { return servers_.at(index)->port; }
  int balancerPort() const { return balancerPort_; }

  // What HAProxy's statistics say of program `index`: its state ("UP", "DOWN", ...) and the
  // number of sessions it has been sent.
  struct Backend {
    std::string state;
    int64_t sessions = -1;
  };
  Backend backend(size_t index);
  bool waitForBackend(size_t index, const std::string& state, double seconds);

  // A client of `port` (the balancer's unless given), verified against the cluster's CA.
  std::unique_ptr<httplib::SSLClient> client(int port = 0) const;
  // POST to "/api" + path; an object with "status" -1 when the exchange or the JSON failed.
  nlohmann::json post(const std::string& path, const std::string& body,
                      const std::string& token = "", int port = 0) const;
  nlohmann::json post(httplib::SSLClient& client, const std::string& path, const std::string& body,
                      const std::string& token = "") const;
  // Registers and logs in through the balancer.
  Player newPlayer(const std::string& acct);
  // A signed match-end body as the client sends it; `coin` (signed, ignored by the server)
  // tells games with the same figures apart.
  std::string matchEndBody(int64_t matchId, int64_t mark, int64_t lines, int type,
                           int64_t coin = 0) const;

  // The test's own look at the database; `sql` is a literal (statements are cached by address).
  int64_t scalar(const char* sql, int64_t value = 0);
  int64_t scalar(const char* sql, const std::string& value);
  void expectLedgerConsistent();

  nlohmann::json settings_;  // written into the data folder's settings.json at the first start
  std::string database_;
  std::string data_;  // the data folder every program shares (keys, certificates, uploads)
  testing_support::TempDir folder_;

 private:
  struct Server {
    testing_support::ChildProcess process;
    int port = 0;
  };
  std::string adminAddress_;
  std::vector<std::unique_ptr<Server>> servers_;
  testing_support::ChildProcess haproxy_;
  int balancerPort_ = 0;
  std::unique_ptr<server::Storage> storage_;
};

// Runs `count` copies of `work(i)` on threads of their own, all released at once.
void runTogether(int count, const std::function<void(int)>& work);

}  // namespace cluster_test

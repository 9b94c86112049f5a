// ServerFixture: a game server in a fresh data folder, started in-process on a free loopback
// port, and a client that speaks the protocol as the request catalogue writes it: raw form
// bodies, the header lines "User-Agent", "PromotionId", "Token", over HTTPS verified against the
// server's own CA. After each test the coin ledger must sum to every balance. The same tests run
// on SQLite and, in the "postgres." run, each on a fresh database of a throwaway PostgreSQL.
#pragma once

#include "server/GameServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace server_test {

struct Player {
  std::string acct;
  std::string password;
  std::string token;
  int64_t id = 0;
};

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts (or restarts) the server on the fixture's folder; settings may be adjusted first.
  void startServer(std::function<void(server::Settings&)> adjust = {});

  // POST a raw body to "/api" + path, with the token line when given. Returns the parsed reply
  // (an object with "status" -1 when the exchange or the JSON failed).
  nlohmann::json post(const std::string& path, const std::string& body,
                      const std::string& token = "");
  httplib::Result rawPost(const std::string& path, const std::string& body,
                          const std::string& token = "",
                          const std::string& contentType = "application/x-www-form-urlencoded");
  std::unique_ptr<httplib::SSLClient> client(const std::string& host = "127.0.0.1");

  // Registers, logs in and names an account; the password is random-free for readability.
  Player newPlayer(const std::string& acct, const std::string& nick = "");
  int64_t coins(const Player& player);
  // The ledger check: for every account the deltas sum to the balance and the last row's
  // balance is the balance.
  void expectLedgerConsistent();
  int64_t scalar(const char* sql, int64_t value = 0);

  // The signing salt of the client's development settings, which the server's default matches.
  static constexpr const char* kClientSalt = "tfy19salt";
  // The match-end body as the client builds it, with its check value from the salt (the
  // client's unless `salt` is given).
  std::string matchEndBody(
      int64_t matchId, int64_t mark, int64_t lines, int64_t mushrooms, int type,
      const std::string& tail = "&tool_id=", int64_t coin = 0, int64_t characterNum = 0,
      const std::string& salt = "",
      const std::string& characters = "&character_id=0&character_show=0") const;

  // The test's own PostgreSQL database when the run targets PostgreSQL (GAME_TEST_POSTGRES names
  // the file with the throwaway server's address); empty on SQLite.
  std::string database_;
  std::string adminAddress_;
  testing_support::TempDir folder_;
  std::unique_ptr<server::GameServer> server_;
};

}  // namespace server_test

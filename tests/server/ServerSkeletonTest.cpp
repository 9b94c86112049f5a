// Tests of the program skeleton: certificates, settings file, database set-up, body limits,
// malformed bodies and the request log.
#include "tests/server/ServerFixture.h"

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace server_test {

using ServerSkeleton = ServerFixture;

TEST_F(ServerSkeleton, CertificateVerifiesForLocalhostAndLoopbackAddress) {
  for (const char* host : {"localhost", "127.0.0.1"}) {
    auto c = client(host);
    auto result = c->Post("/api/game/check_version", "version=v1.06.001&platform_id=1&channel_id=1",
                          "application/x-www-form-urlencoded");
    ASSERT_TRUE(result) << host << ": " << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
  }
  // A client that does not trust the local authority is refused.
  httplib::SSLClient stranger("127.0.0.1", server_->port());
  stranger.enable_server_certificate_verification(true);
  stranger.set_ca_cert_path("/nonexistent-ca.pem");
  EXPECT_FALSE(stranger.Post("/api/game/check_version", "version=v1", "text/plain"));
}

TEST_F(ServerSkeleton, FirstStartWritesSettingsWithKeysAndKeepsThemOnRestart) {
  const std::string path = folder_.path() + "data/settings.json";
  std::ifstream in(path);
  const auto first = nlohmann::json::parse(in);
  EXPECT_EQ(first["sign_salt"].get<std::string>().size(), 9u);
  EXPECT_EQ(first["store_key"].get<std::string>().size(), 64u);
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  startServer();
  EXPECT_EQ(server_->settings().storeKey, first["store_key"].get<std::string>());
}

TEST_F(ServerSkeleton, DatabaseUsesWriteAheadLogForeignKeysAndLatestSchema) {
  server::Storage::Lease connection = server_->storage().acquire();
  EXPECT_EQ(connection->schemaVersion(), server::latestSchemaVersion());
  if (connection->backend() != server::Backend::sqlite) return;
  auto mode = connection->prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode.step());
  EXPECT_EQ(mode.text(0), "wal");
  auto keys = connection->prepare("PRAGMA foreign_keys");
  ASSERT_TRUE(keys.step());
  EXPECT_EQ(keys.integer(0), 1);
}

TEST_F(ServerSkeleton, MalformedBodiesAnswerFailureAndChangeNothing) {
  const Player player = newPlayer("malformed");
  const int64_t before = coins(player);
  struct Case {
    const char* path;
    std::string body;
  } cases[] = {
      {"/game/paycoin", "transcode=abc&coins=100"},
      {"/game/paycoin", "transcode=1001"},
      {"/game/paycoin", "transcode=1001&coins=1e3"},
      {"/game/paycoin", "transcode=1001&coins=99999999999999999999999"},
      {"/game/paycoin", "transcode=1001&coins=-100"},
      {"/game/paycoin", "&&&==&"},
      {"/game/paycoin", std::string("transcode=1001\0&coins=100", 24)},
      {"/game/match_end", "match_id=1'; DROP TABLE accounts; --"},
      {"/user/setuserinfo", "nick=a'or'1'='1&pic_id=1000 OR 1=1"},
      {"/user/query_by_acct", "acct=' OR '1'='1"},
      {"/pic/buy_pic", "pic_id=%ZZ"},
      {"/game/match_msg_send", "match_id=1&msg="},
      {"/mail/mail_to_gm", "content=%00%01"},
  };
  for (const Case& c : cases) {
    auto reply = post(c.path, c.body, player.token);
    EXPECT_NE(reply["status"], 0) << c.path << " " << c.body << " -> " << reply.dump();
    EXPECT_NE(reply["status"], -1) << c.path;
  }
  EXPECT_EQ(coins(player), before);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM accounts"), 1);
}

TEST_F(ServerSkeleton, OversizedBodyIsRefusedBeforeAnyWork) {
  const Player player = newPlayer("big");
  const std::string body = "content=" + std::string(20000, 'x');
  auto result = rawPost("/mail/mail_to_gm", body, player.token);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 413);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM feedback"), 0);
  // The same size in a content type the HTTP library does not parse is bounded as well.
  auto plain = rawPost("/mail/mail_to_gm", body, player.token, "text/plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->status, 413);
}

TEST_F(ServerSkeleton, UnknownPathAnswersJsonFailure) {
  auto result = rawPost("/no/such/path", " ");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 404);
  EXPECT_EQ(nlohmann::json::parse(result->body)["status"], 2);
}

TEST_F(ServerSkeleton, LogLineNamesPathAndStatusButNoSecret) {
  server_.reset();
  server::GameServer::Options options;
  options.dataDir = folder_.path() + "logged";
  options.adjust = [](server::Settings& s) { s.passwordIterations = 1000; };
  server_ = std::make_unique<server::GameServer>(options);
  ASSERT_TRUE(server_->start());
  testing::internal::CaptureStderr();
  post("/user/reg",
       "dev_id=0123456789&acct=logme&password=SecretPw123&plat_id=0&version=v&"
       "platform=Linux&channel_id=1");
  auto login = post("/user/login", "acct=logme&password=SecretPw123&plat_id=0&uin=&session=");
  post("/pay/pay_notify_mycard_ingame", "order_number=x&cardno=CARD4242&cardpwd=CardSecret",
       login.value("token", ""));
  server_->stop();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("/api/user/login -> 200 status=0"), std::string::npos) << log;
  EXPECT_EQ(log.find("SecretPw123"), std::string::npos);
  EXPECT_EQ(log.find("CardSecret"), std::string::npos);
  EXPECT_EQ(log.find("CARD4242"), std::string::npos);
  EXPECT_EQ(log.find(login.value("token", "no token")), std::string::npos);
}

}  // namespace server_test

namespace server_test {

// The database's conflicts as a request meets them: a run that conflicts is rolled back and run
// again; one still conflicting after every run is answered HTTP 503 with Retry-After (the client
// offers to send it again), not a status that would drop a game's result. A connection lost
// before the commit runs the request once more on a new connection.
TEST_F(ServerSkeleton, ConflictsAndALostConnectionRunTheRequestAgainOrAnswerTryLater) {
  struct Case {
    const char* what;
    int failingRuns;
    bool lost;  // the failing runs lose the connection instead of conflicting
    int httpStatus, runs;
  };
  const Case cases[] = {{"conflicts twice, then passes", 2, false, 200, 3},
                        {"conflicts on every run", 100, false, 503, 3},
                        {"loses its connection once", 1, true, 200, 2},
                        {"loses its connection twice", 2, true, 503, 2}};
  server::GameServer::Options options;
  options.dataDir = folder_.path() + "conflicts";
  options.database = database_;
  options.quiet = true;
  options.conflictAttempts = 3;
  server::GameServer busy(options);
  for (const Case& c : cases) {
    int runs = 0;
    httplib::Request request;
    request.path = "/api/game/check_version";
    httplib::Response response;
    testing::internal::CaptureStderr();
    busy.serve(
        request, response, server::Auth::none,
        [&](server::Call& call) -> nlohmann::json {
          // Each run sees a working connection, a new one after a loss.
          server::Statement probe = call.db.prepare("SELECT COUNT(*) FROM accounts");
          EXPECT_TRUE(probe.step()) << c.what;
          if (++runs > c.failingRuns) return {{"status", 0}};
          if (c.lost) throw server::StorageLost("connection ended");
          throw server::StorageConflict("held by another");
        },
        8192);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(runs, c.runs) << c.what;
    EXPECT_EQ(response.status, c.httpStatus) << c.what;
    if (c.httpStatus == 503) {
      EXPECT_EQ(response.get_header_value("Retry-After"), "1") << c.what;
      EXPECT_NE(log.find(c.lost ? "connection lost" : "still conflicting after 3 runs"),
                std::string::npos)
          << c.what << ": " << log;
    }
  }
  EXPECT_EQ(busy.conflictCounts().exhausted, 1u);
  EXPECT_EQ(busy.conflictCounts().retries, 4u);
}

// PostgreSQL ends the server's sessions (a restart, an administrator): the pool's connections are
// broken, and no request after that may fail for it.
TEST_F(ServerSkeleton, ConnectionsTheDatabaseEndedAreReplaced) {
  if (database_.empty()) GTEST_SKIP() << "a SQLite file has no server that could end a session";
  const Player player = newPlayer("rejoin");
  // Several connections in the pool: requests side by side.
  std::vector<std::thread> side;
  for (int i = 0; i < 4; ++i)
    side.emplace_back([&] { post("/game/get_first_play", "nil", player.token); });
  for (auto& thread : side) thread.join();
  const std::string name = database_.substr(database_.rfind('/') + 1);
  server::runOnce(
      adminAddress_,
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name + "'");
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(post("/game/get_first_play", "nil", player.token).value("status", -1), 0) << i;
  EXPECT_EQ(post("/user/set_first_play", "nil", player.token).value("status", -1), 0);
}

}  // namespace server_test

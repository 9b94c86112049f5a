// ServerFixture: see ServerFixture.h.
#include "tests/server/ServerFixture.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "tests/support/server/LedgerCheck.h"

namespace server_test {
namespace {

// The check value is computed here straight from the library, not with the server's own routine,
// so that a fault there cannot agree with itself; SignedMatchEndKnownAnswer pins both.
std::string md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  // Fills in length, which is 16 for MD5. The buffer is larger because it is sized for the longest
  // digest the library can produce.
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < length; ++i) {
    // High half first, in lower case, so the byte 0xAF becomes "af" and the whole digest 32
    // characters.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace

// Chooses the storage for the test and starts the server. Without the environment variable
// database_ stays empty and the server gets only its data folder. With it, the server runs against
// a PostgreSQL database made for this test.
void ServerFixture::SetUp() {
  if (const char* addressFile = std::getenv("GAME_TEST_POSTGRES")) {
    std::ifstream in(addressFile);
    // The variable names a file that holds the address. A missing file and an empty first line
    // both leave the address empty and are handled alike.
    std::getline(in, adminAddress_);
    if (adminAddress_.empty()) {
      const char* ci = std::getenv("CI");
      // On the build server a missing database fails the test, so that the PostgreSQL run cannot
      // drop out unnoticed. Elsewhere the test is skipped. Both ways leave SetUp at once, with no
      // server started.
      if (ci && std::string(ci) == "true")
        FAIL() << "no PostgreSQL test server (" << addressFile
               << " is missing); see scripts/postgres";
      GTEST_SKIP() << "PostgreSQL is not available here; the PostgreSQL run is skipped";
    }
    // One database per test, so that tests running side by side never meet.
    const std::string name = "t" + std::to_string(::getpid()) + "_" +
                             std::to_string(reinterpret_cast<uintptr_t>(this) % 100000);
    // The name is made from the process number and part of the object's address, so it can come up
    // again after a run that ended early. Dropping it first lets the CREATE succeed.
    server::runOnce(adminAddress_, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    server::runOnce(adminAddress_, "CREATE DATABASE " + name);
    // Keeps everything up to the last slash and puts the new name after it: "a/b/main" becomes
    // "a/b/t12_345".
    database_ = adminAddress_.substr(0, adminAddress_.rfind('/') + 1) + name;
  }
  startServer();
}

// The order matters: the ledger check needs the running server's storage, and the server must be
// gone before its database is dropped. After a skipped or failed SetUp there is no server, hence
// the test for null.
void ServerFixture::TearDown() {
  if (server_) expectLedgerConsistent();
  server_.reset();
  if (!database_.empty()) {
    const std::string name = database_.substr(database_.rfind('/') + 1);
    server::runOnce(adminAddress_, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
  }
}

// A test may call this again to run with other settings. The old server is destroyed first, since
// the new one uses the same data folder and the same database.
void ServerFixture::startServer(std::function<void(server::Settings&)> adjust) {
  server_.reset();
  server::GameServer::Options options;
  options.dataDir = folder_.path() + "data";
  options.database = database_;
  options.quiet = true;
  // Takes a copy of adjust, because the function is stored in the options and must not refer to
  // the parameter. The test's own changes come last and so win over the two defaults set here.
  options.adjust = [adjust](server::Settings& settings) {
    settings.passwordIterations = 1000;            // fast tests; the default is far higher
    settings.accountCreationsPerAddress = 100000;  // every test client comes from loopback
    if (adjust) adjust(settings);
  };
  server_ = std::make_unique<server::GameServer>(options);
  ASSERT_TRUE(server_->start());
}

std::unique_ptr<httplib::SSLClient> ServerFixture::client(const std::string& host) {
  auto c = std::make_unique<httplib::SSLClient>(host, server_->port());
  // Trusts the authority the server itself provides, so the connection is really verified, without
  // switching the certificate check off. The host asked for must therefore be one that the
  // certificate covers.
  c->set_ca_cert_path(server_->authorityPath().c_str());
  c->enable_server_certificate_verification(true);
  c->set_tcp_nodelay(true);
  // Generous limits: the tests run beside hundreds of others on few cores, and a limit that a
  // starved process can reach turns into a lost request the test would blame on the server.
  c->set_connection_timeout(60);
  c->set_read_timeout(60);
  c->set_write_timeout(60);
  return c;
}

// Opens a new connection for each request, so the token header is the only thing that ties
// requests to a player. An empty token sends no such header at all. The result is empty when no
// reply arrived.
httplib::Result ServerFixture::rawPost(const std::string& path, const std::string& body,
                                       const std::string& token, const std::string& contentType) {
  auto c = client();
  httplib::Headers headers = {{"User-Agent", "CLIENT(v1.06.001;Linux640x960;find 5;1.0)"},
                              {"PromotionId", "0000000001"},
                              {"version", "v1.06.001"},
                              {"platid", "0"},
                              {"channelid", "1000001"}};
  if (!token.empty()) headers.emplace("Token", token);
  return c->Post(("/api" + path).c_str(), headers, body, contentType.c_str());
}

nlohmann::json ServerFixture::post(const std::string& path, const std::string& body,
                                   const std::string& token) {
  auto result = rawPost(path, body, token);
  if (!result) return {{"status", -1}, {"error", "transport"}};
  // With false as the last argument a broken text does not throw but gives a discarded value,
  // which is not an object and so becomes the status -1 below.
  auto reply = nlohmann::json::parse(result->body, nullptr, false);
  if (!reply.is_object() || !reply.contains("status")) return {{"status", -1}, {"error", "json"}};
  return reply;
}

// Registers, logs in and then sets the nick, in that order, because the last step needs the token
// from the login. Without a nick the first 8 characters of the account name are used. The values
// go into the body unencoded, so they must not contain an ampersand.
Player ServerFixture::newPlayer(const std::string& acct, const std::string& nick) {
  Player player{acct, "pw-" + acct, "", 0};
  auto reg =
      post("/user/reg", "dev_id=0123456789&acct=" + acct + "&password=" + player.password +
                            "&plat_id=0&version=v1.06.001&platform=Linux&channel_id=1000001");
  EXPECT_EQ(reg["status"], 0) << reg.dump();
  auto login = post("/user/login",
                    "acct=" + acct + "&password=" + player.password + "&plat_id=0&uin=&session=");
  EXPECT_EQ(login["status"], 0) << login.dump();
  player.token = login.value("token", "");
  player.id = login["user_detail"].value("acct_id", 0);
  auto named =
      post("/user/setuserinfo",
           "nick=" + (nick.empty() ? acct.substr(0, 8) : nick) + "&pic_id=1000", player.token);
  EXPECT_EQ(named["status"], 0) << named.dump();
  return player;
}

int64_t ServerFixture::coins(const Player& player) {
  // A reply without a coin member gives -1, so a failed request cannot pass for an empty purse.
  return post("/user/get_user_coin", " ", player.token).value("coin", -1);
}

// Runs a query directly on the server's storage and returns the first column of the first row, or
// -1 when there is no row. It supports one placeholder at most. The statement is declared after
// the lease and so is destroyed before the connection goes back.
int64_t ServerFixture::scalar(const char* sql, int64_t value) {
  server::Storage::Lease connection = server_->storage().acquire();
  server::Statement statement = connection->prepare(sql);
  // The value is bound only when the text contains a question mark, so queries without a
  // placeholder can leave the argument out.
  if (std::string(sql).find('?') != std::string::npos) statement.bind(value);
  return statement.step() ? statement.integer(0) : -1;
}

void ServerFixture::expectLedgerConsistent() {
  testing_support::expectLedgerConsistent(server_->storage());
}

// Builds the body that reports the end of a match. The check value covers only the fields from
// match_id to match_type, so tail and characters can change without changing it.
std::string ServerFixture::matchEndBody(int64_t matchId, int64_t mark, int64_t lines,
                                        int64_t mushrooms, int type, const std::string& tail,
                                        int64_t coin, int64_t characterNum, const std::string& salt,
                                        const std::string& characters) const {
  char text[512];
  std::snprintf(text, sizeof text,
                "match_id=%lld&character_num=%lld&coin=%lld&mark=%lld&lines=%lld&"
                "mushroom_count=%lld&match_type=%d",
                static_cast<long long>(matchId), static_cast<long long>(characterNum),
                static_cast<long long>(coin), static_cast<long long>(mark),
                static_cast<long long>(lines), static_cast<long long>(mushrooms), type);
  // The salt is joined to the text for the digest but is not sent. A test that passes a different
  // salt gets a body whose check value does not match its fields.
  const std::string verify = md5Hex(std::string(text) + (salt.empty() ? kClientSalt : salt));
  // Reward-order attacks put their fields before the check value, the others the tool list.
  return std::string(text) + tail + "&verify=" + verify + characters;
}

}  // namespace server_test

// One clock: two game-server programs on one database whose own clocks are ten minutes ahead and
// ten minutes behind (libfaketime) agree on every time rule, because both go by the database's
// clock: a rate limit, the match-end retry window and a token's expiry hold across them in both
// directions.
#include "tests/cluster/ClusterFixture.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

namespace cluster_test {

namespace {

std::string fakeTimeLibrary() {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1",
                           "/usr/lib/aarch64-linux-gnu/faketime/libfaketimeMT.so.1",
                           "/usr/lib/faketime/libfaketimeMT.so.1"})
    if (::access(path, R_OK) == 0) return path;
  return std::string();
}

// The environment that sets a program's clock `offset` away (for example "+600").
std::vector<std::string> skewed(const std::string& library, const std::string& offset) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {"LD_PRELOAD=" + library, "FAKETIME=" + offset, "DONT_FAKE_MONOTONIC=1",
          // The sanitizer wants its runtime first among the libraries; a preloaded one is not.
          std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
              "verify_asan_link_order=0"};
}

// The certificate's start of validity, which the program sets an hour before its own now.
int64_t notBefore(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return 0;
  X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  if (!certificate) return 0;
  std::tm parts{};
  ASN1_TIME_to_tm(X509_get0_notBefore(certificate), &parts);
  X509_free(certificate);
  return static_cast<int64_t>(timegm(&parts));
}

}  // namespace

using ClusterClock = ClusterFixture;

TEST_F(ClusterClock, ProcessesWithSkewedClocksAgreeOnEveryTimeRule) {
  const std::string library = fakeTimeLibrary();
  if (library.empty()) {
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") FAIL() << "libfaketime is missing (scripts/setup)";
    GTEST_SKIP() << "libfaketime is not installed here; the clock test is skipped";
  }
  // Windows shorter than the twenty minutes between the two clocks, longer than a slow request.
  settings_["feedback_min_interval_seconds"] = 300;
  settings_["match_end_retry_seconds"] = 300;
  settings_["token_lifetime_seconds"] = 900;
  const int ahead = startServer(0, skewed(library, "+600"));
  const int behind = startServer(1, skewed(library, "-600"));
  ASSERT_GT(ahead, 0);
  ASSERT_GT(behind, 0);
  // The clocks really are skewed: the first program dated its certificate by its own clock.
  EXPECT_NEAR(notBefore(data_ + "/server.pem"), std::time(nullptr) + 600 - 3600, 120);

  struct Direction {
    int first, second;
    const char* name;
  };
  for (const Direction& direction :
       {Direction{ahead, behind, "ahead"}, Direction{behind, ahead, "behind"}}) {
    SCOPED_TRACE(std::string("first the program whose clock is ") + direction.name);
    const std::string acct = std::string("clock") + direction.name;
    ASSERT_EQ(post("/user/reg",
                   "dev_id=0123456789&acct=" + acct +
                       "&password=pw&plat_id=0&version=v1.06.001&platform=Linux&channel_id=1",
                   "", direction.first)["status"],
              0);
    auto login = post("/user/login", "acct=" + acct + "&password=pw&plat_id=0&uin=&session=", "",
                      direction.first);
    const std::string token = login.value("token", "");
    const int64_t id = login["user_detail"].value("acct_id", 0);
    // A token of fifteen minutes is valid on the other program.
    EXPECT_EQ(post("/user/get_user_coin", " ", token, direction.second)["status"], 0);
    // One message to the operators in five minutes, whichever program takes the second.
    EXPECT_EQ(post("/mail/mail_to_gm", "content=first", token, direction.first)["status"], 0);
    EXPECT_EQ(post("/mail/mail_to_gm", "content=second", token, direction.second)["status"], 8);
    // A match end sent again to the other program is the same game: the stored reply.
    const std::string game = matchEndBody(0, 5000, 20, 4);
    const nlohmann::json played = post("/game/match_end", game, token, direction.first);
    ASSERT_EQ(played["status"], 0) << played.dump();
    EXPECT_EQ(post("/game/match_end", game, token, direction.second), played);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE acct_id = ? AND reason = 'game'", id), 1);
  }
}

}  // namespace cluster_test

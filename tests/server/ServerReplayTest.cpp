// Match ends that carry their game's replay: the server has the game played again by the
// verifier program of its settings and pays what the replay reached, never the claim. Stand-in
// verifiers (small scripts) answer fixed outcomes or run too long; the real replay-check refuses
// damaged bytes and a board the server's configuration does not build. A match end without a
// replay keeps the plausibility bounds.
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include "app/CReplayRecord.h"
#include "tests/server/ServerFixture.h"

namespace server_test {

namespace {

constexpr int kRankPrimary = 4;  // match type; the game kind is 3

}  // namespace

class ServerReplays : public ServerFixture {
 protected:
  // A verifier that reads its replay, leaves the file `startedPath()` and answers `line` (after
  // `seconds` of sleep).
  std::string stubVerifier(const std::string& line, int seconds = 0) {
    const std::string path = folder_.path() + "/verifier-" + std::to_string(++stubs_) + ".sh";
    std::ofstream(path) << "#!/bin/sh\ncat > /dev/null\ntouch '" << startedPath() << "'\n"
                        << (seconds > 0 ? "exec sleep " + std::to_string(seconds) + "\n" : "")
                        << "echo '" << line << "'\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  std::string startedPath() const { return folder_.path() + "/verifier-started"; }
  void startWithVerifier(const std::string& program, double wallSeconds = 20, int workers = 2) {
    startServer([=](server::Settings& settings) {
      settings.replayCheckPath = program;
      settings.replayCheckResources = GAME_RESOURCES;
      settings.replayWallSeconds = wallSeconds;
      settings.replayWorkers = workers;
    });
    if (player.token.empty()) player = newPlayer("digger", "Dig");
  }
  // The match end's fields as the client sends them with a replay: every field a part.
  nlohmann::json postWithReplay(const std::string& body, const std::string& replay) {
    httplib::MultipartFormDataItems items;
    size_t at = 0;
    while (at < body.size()) {
      const size_t end = std::min(body.find('&', at), body.size());
      const std::string field = body.substr(at, end - at);
      const size_t equals = field.find('=');
      items.push_back({field.substr(0, equals), field.substr(equals + 1), "", ""});
      at = end + 1;
    }
    items.push_back({"replay", replay, "", ""});
    auto connection = client();
    httplib::Headers headers = {{"Token", player.token}};
    auto result = connection->Post("/api/game/match_end", headers, items);
    if (!result) return {{"status", -1}};
    return nlohmann::json::parse(result->body, nullptr, false);
  }
  std::string rankEnd(int64_t mark, int64_t lines, int64_t mushrooms) const {
    return matchEndBody(0, mark, lines, mushrooms, kRankPrimary, "&tool_id=", 0, 0, "",
                        "&character_id=0&character_show=1");
  }
  // What a game pays, to show that a refused match end changed none of it.
  struct Account {
    int64_t coins, exp, hiscore, lines, rankScores;
    bool operator==(const Account&) const = default;
  };
  Account account() {
    return {coins(player), scalar("SELECT exp FROM accounts WHERE id = ?", player.id),
            scalar("SELECT hiscore FROM accounts WHERE id = ?", player.id),
            scalar("SELECT total_lines FROM accounts WHERE id = ?", player.id),
            scalar("SELECT COUNT(*) FROM rank_entries WHERE acct_id = ?", player.id)};
  }

  Player player;
  int stubs_ = 0;
};

TEST_F(ServerReplays, TheReplayedGameIsPaidAndAClaimBeyondItCreditsNothing) {
  startWithVerifier(stubVerifier(
      "verified reproduced=1 kind=3 match=0 mark=4200 lines=31 mushrooms=6 phrase=0 glyphs=1 "
      "collected=0 frames=10800"));
  const Account before = account();
  struct Case {
    const char* name;
    int64_t mark, lines, mushrooms;
  };
  for (const Case& claim : {Case{"a higher score", 9000, 31, 6}, Case{"more rows", 4200, 40, 6},
                            Case{"more mines", 4200, 31, 9}, Case{"a lower score", 4000, 31, 6}}) {
    testing::internal::CaptureStderr();
    const auto reply = postWithReplay(rankEnd(claim.mark, claim.lines, claim.mushrooms), "TRPZ");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reply["status"], server::status::replayMismatch) << claim.name;
    EXPECT_NE(log.find("refused: claimed mark " + std::to_string(claim.mark)), std::string::npos)
        << claim.name << ": " << log;
    EXPECT_EQ(account(), before) << claim.name;
  }
  // The claim that is the replayed game is paid: its score is the best and its rows count. The
  // replay is larger than a form body may be.
  const auto paid = postWithReplay(rankEnd(4200, 31, 6), "TRPZ" + std::string(20000, 'x'));
  ASSERT_EQ(paid["status"], 0) << paid.dump();
  const Account after = account();
  EXPECT_EQ(after.hiscore, 4200);
  EXPECT_EQ(after.lines, before.lines + 31);
  EXPECT_EQ(after.rankScores, before.rankScores + 1);
  EXPECT_GT(after.exp, before.exp);
}

TEST_F(ServerReplays, AReplayThatDoesNotReachItsOwnEndOrIsOfAnotherGameIsRefused) {
  for (const char* line :
       {"verified reproduced=0 kind=3 match=0 mark=4200 lines=31 mushrooms=6 phrase=0 glyphs=1 "
        "collected=0 frames=10800",
        "verified reproduced=1 kind=1 match=0 mark=4200 lines=31 mushrooms=6 phrase=0 glyphs=1 "
        "collected=0 frames=10800"}) {
    startWithVerifier(stubVerifier(line));
    const Account before = account();
    EXPECT_EQ(postWithReplay(rankEnd(4200, 31, 6), "TRPZ")["status"],
              server::status::replayMismatch)
        << line;
    EXPECT_EQ(account(), before) << line;
  }
}

TEST_F(ServerReplays, AReplayPastItsTimeLimitIsRefusedWhileOtherRequestsAreAnswered) {
  startWithVerifier(stubVerifier("verified", 30), 1.5);
  const Account before = account();
  std::atomic<bool> ended{false};
  auto matchEnd = std::async(std::launch::async, [&] {
    auto reply = postWithReplay(rankEnd(4200, 31, 6), "TRPZ");
    ended = true;
    return reply;
  });
  // While the replay runs, another request of the same player is answered.
  for (int i = 0; i < 2000 && !std::ifstream(startedPath()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::ifstream(startedPath())) << "the verifier never started";
  const auto tools = post("/game/tool", "nil", player.token);
  EXPECT_EQ(tools["status"], 0);
  EXPECT_FALSE(ended) << "the other request waited for the replay";
  EXPECT_EQ(matchEnd.get()["status"], server::status::replayRefused);
  EXPECT_EQ(account(), before);
}

TEST_F(ServerReplays, ACutOrDamagedReplayIsRefusedWithAClearMessage) {
  startWithVerifier(REPLAY_CHECK_PROGRAM);
  const Account before = account();
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"not a replay", "hello", "the replay: not a packed replay"},
      {"cut", std::string("TRPZ\x40\x00\x00\x00\x78\x9c", 10), "cut short or damaged"},
  };
  for (const Case& each : cases) {
    testing::internal::CaptureStderr();
    const auto reply = postWithReplay(rankEnd(4200, 31, 6), each.bytes);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reply["status"], server::status::replayRefused) << each.name;
    EXPECT_NE(log.find(each.message), std::string::npos) << each.name << ": " << log;
    EXPECT_EQ(account(), before) << each.name;
  }
}

TEST_F(ServerReplays, AReplayOnOtherBoardSettingsThanTheServersIsRefused) {
  startWithVerifier(REPLAY_CHECK_PROGRAM);
  const Account before = account();
  // A rank game on a board of no mines: not what the server's configuration builds.
  CReplayRecord record;
  record.hasMatch = true;
  record.match.gameKind = 3;
  record.frames = 1;
  testing::internal::CaptureStderr();
  const auto reply = postWithReplay(rankEnd(4200, 31, 6), record.pack());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(reply["status"], server::status::replayRefused);
  EXPECT_NE(log.find("the replay's board setting 0 is 0, the server's"), std::string::npos) << log;
  EXPECT_EQ(account(), before);
}

TEST_F(ServerReplays, WithoutAReplayTheBoundsStillApply) {
  startWithVerifier(stubVerifier("refused every replay"));
  const Account before = account();
  EXPECT_EQ(post("/game/match_end", rankEnd(900000000, 1, 0), player.token)["status"],
            server::status::implausible);
  EXPECT_EQ(account(), before);
  EXPECT_EQ(post("/game/match_end", rankEnd(1500, 10, 1), player.token)["status"], 0);
  EXPECT_EQ(account().hiscore, 1500);
}

}  // namespace server_test

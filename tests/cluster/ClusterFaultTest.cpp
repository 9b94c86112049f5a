// A process killed under load: writers keep sending match ends through HAProxy while one of the
// three game-server programs is killed with SIGKILL and later started again. Each writer retries
// a game until it is answered (the retry store makes a repeat safe), so every game is in the
// ledger exactly once; HAProxy stops sending to the dead program and takes it back once it
// answers its checks again.
#include "tests/cluster/ClusterFixture.h"

#include <atomic>
#include <thread>

namespace cluster_test {

using ClusterFaults = ClusterFixture;

TEST_F(ClusterFaults, KilledProcessLosesNoAcknowledgedWriteAndIsTakenBack) {
  settings_["vitality_max"] = 1000000000;  // every rank game may use a point
  startCluster(3);
  constexpr int kWriters = 6;
  constexpr size_t kVictim = 1;
  std::vector<Player> players;
  for (int i = 0; i < kWriters; ++i) players.push_back(newPlayer("writer" + std::to_string(i)));

  std::vector<std::atomic<int>> acknowledged(kWriters);
  std::atomic<int> retries{0}, refusals{0};
  std::string firstRefusal;
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      auto c = client();
      for (int game = 0; !stop; ++game) {
        // A rank game worth 10 coins; the signed but unused coin figure makes each one new.
        const std::string body = matchEndBody(0, 5000, 20, 4, game);
        for (;;) {
          const nlohmann::json reply = post(*c, "/game/match_end", body, players[i].token);
          if (reply["status"] == 0) {
            ++acknowledged[i];
            break;
          }
          if (reply["status"] != -1) {  // an answer of the server's own: a fault, not a loss
            if (refusals++ == 0) firstRefusal = reply.dump();
            break;
          }
          ++retries;
          c = client();
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
      }
    });
  }
  auto everyWriterPast = [&](int count) {
    for (int wait = 0; wait < 1200; ++wait) {
      bool all = true;
      for (auto& a : acknowledged) all = all && a >= count;
      if (all) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  auto total = [&] {
    int sum = 0;
    for (auto& a : acknowledged) sum += a;
    return sum;
  };

  EXPECT_TRUE(everyWriterPast(10));
  killServer(kVictim);
  EXPECT_TRUE(waitForBackend(kVictim, "DOWN", 60)) << "HAProxy still counts the dead one up";
  // While it is down, the others take every request and HAProxy sends it none.
  const int64_t sessionsWhileDown = backend(kVictim).sessions;
  const int beforeDown = total();
  for (int wait = 0; wait < 1200 && total() < beforeDown + 60; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GE(total(), beforeDown + 60) << "writing stopped with one program down";
  EXPECT_EQ(backend(kVictim).sessions, sessionsWhileDown);

  // Started again on its port, it is counted up and sent requests again.
  ASSERT_EQ(startServer(kVictim), serverPort(kVictim));
  EXPECT_TRUE(waitForBackend(kVictim, "UP", 60)) << "HAProxy does not take it back";
  const int64_t sessionsWhenBack = backend(kVictim).sessions;
  for (int wait = 0; wait < 1200 && backend(kVictim).sessions <= sessionsWhenBack; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GT(backend(kVictim).sessions, sessionsWhenBack) << "no request reaches it again";
  // New connections reach it only when they are made: the writers' kept-alive ones stay where
  // they are, so a fresh client's requests show the round robin.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(post("/game/check_version", "version=v1")["status"], 0);
  stop = true;
  for (auto& writer : writers) writer.join();

  EXPECT_EQ(refusals.load(), 0) << "first: " << firstRefusal;
  for (int i = 0; i < kWriters; ++i)
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM ledger WHERE acct_id = ? AND reason = 'game'", players[i].id),
        acknowledged[i])
        << "writer " << i;
  std::printf("kill: %d games acknowledged, %d requests retried\n", total(), retries.load());
}

}  // namespace cluster_test

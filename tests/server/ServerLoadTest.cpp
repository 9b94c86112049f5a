// The bounded load test (50 clients x 200 requests on loopback, figures printed, only the
// absence of loss asserted) and the kill-during-writes test (the program killed while clients
// write; after a restart every acknowledged write is there and the ledger still sums).
#include "tests/server/ServerFixture.h"
#include "tests/server/ServerTestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace server_test {

namespace {

// The first roll costs 100, the second 50, the third 55, then 5 more each time until the cap of
// 150 is reached at made = 21. The argument must count only the rolls the server accepted, since
// the result is sent as the price of the next one.
int rollPrice(int made) { return made == 0 ? 100 : std::min(45 + 5 * made, 150); }

httplib::Headers headersFor(const std::string& token) {
  return {{"User-Agent", "CLIENT(v1.06.001;Linux640x960;find 5;1.0)"},
          {"PromotionId", "0000000001"},
          {"Token", token}};
}

}  // namespace

using ServerLoad = ServerFixture;

TEST_F(ServerLoad, FiftyClientsOfTwoHundredRequestsLoseNothing) {
  // A client's 100 rolls cost 13900 coins in all (2050 for the first 21, then 79 at 150), so no
  // roll can fail for want of coins.
  startServer([](server::Settings& s) { s.startingCoins = 100000; });
  constexpr int kClients = 50, kRequests = 200;
  std::vector<Player> players;
  // Accounts are made before the timer starts, so registration stays out of the figures, and the
  // vector no longer changes once the threads read it.
  for (int i = 0; i < kClients; ++i) players.push_back(newPlayer("load" + std::to_string(i)));
  // Sized up front and never resized: each thread appends only to its own inner vector, so no lock
  // is needed.
  std::vector<std::vector<double>> latencies(kClients);
  std::atomic<int> failures{0};
  std::mutex firstFailureMutex;
  std::string firstFailure;
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i) {
    threads.emplace_back([&, i] {
      auto c = client();
      c->set_keep_alive(true);
      int rolls = 0;
      for (int r = 0; r < kRequests; ++r) {
        // Even requests roll and odd ones read the balance, which gives 100 rolls per client.
        const bool write = r % 2 == 0;
        const std::string body =
            write ? "transcode=1001&coins=" + std::to_string(rollPrice(rolls)) : std::string(" ");
        const auto before = std::chrono::steady_clock::now();
        auto result =
            c->Post(write ? "/api/game/paycoin" : "/api/user/get_user_coin",
                    headersFor(players[i].token), body, "application/x-www-form-urlencoded");
        latencies[i].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
                .count());
        if (!result || result->status != 200 ||
            nlohmann::json::parse(result->body, nullptr, false).value("status", -1) != 0) {
          // The increment returns the old count, so just one thread sees 0 and fills in the
          // message, even when several fail at once.
          if (failures++ == 0) {
            std::lock_guard<std::mutex> lock(firstFailureMutex);
            firstFailure = "client " + std::to_string(i) + " request " + std::to_string(r) +
                           (result ? ": HTTP " + std::to_string(result->status) + " " + result->body
                                   : ": " + httplib::to_string(result.error()));
          }
          continue;
        }
        // Reached only after a reply with status 0; a failed roll leaves the price where it was.
        if (write) ++rolls;
      }
    });
  }
  // The latencies and the failure message are read without a lock below, which is sound only after
  // every thread has been joined.
  for (auto& t : threads) t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  std::printf("load: %d requests in %.2f s = %.0f req/s, p50 %.2f ms, p99 %.2f ms\n",
              static_cast<int>(all.size()), seconds, all.size() / seconds, all[all.size() / 2],
              all[all.size() * 99 / 100]);
  EXPECT_EQ(failures.load(), 0) << "first: " << firstFailure;
  // Every acknowledged roll is one ledger row.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE reason = 'strengthen roll'"),
            kClients * kRequests / 2);
}

TEST_F(ServerLoad, KillingTheProgramDuringWritesLosesNoCommittedRow) {
  // The fixture's own server goes first: the program started below is given the same database_,
  // and the slot is filled again by the restart after the kill.
  server_.reset();
  const std::string data = folder_.path() + "killed";
  std::filesystem::create_directories(data);
  // Twenty rolls, the count each writer must reach before the kill, cost 1905 coins; 100000 pay
  // for 674.
  std::ofstream(data + "/settings.json") << nlohmann::json{
      {"password_iterations", 1000}, {"starting_coins", 100000}, {"database", database_}};
  testing_support::ChildProcess program;
  const int port = startGameServer(program, data, folder_.path() + "killed.log");
  ASSERT_GT(port, 0);
  // Each call makes a new client that checks the program's certificate against the CA in its own
  // data folder, so every writer has a connection to itself.
  auto connect = [&] { return verifiedClient(port, data + "/ca.pem"); };
  // The banner comes after the port is bound and the certificates are written; the first
  // connection waits in the accept queue until the program serves.
  ASSERT_TRUE(connect()->Post("/api/game/check_version", "version=v1",
                              "application/x-www-form-urlencoded"));
  constexpr int kWriters = 4;
  std::vector<std::string> tokens;
  for (int i = 0; i < kWriters; ++i) {
    auto c = connect();
    const std::string acct = "writer" + std::to_string(i);
    c->Post("/api/user/reg",
            "dev_id=0123456789&acct=" + acct +
                "&password=pw&plat_id=0&version=v&platform=L&channel_id=1",
            "application/x-www-form-urlencoded");
    auto login = c->Post("/api/user/login", "acct=" + acct + "&password=pw&plat_id=0&uin=&session=",
                         "application/x-www-form-urlencoded");
    ASSERT_TRUE(login);
    tokens.push_back(nlohmann::json::parse(login->body)["token"]);
  }
  // Atomics cannot be moved, so the vector gets its full size here. Each counter is raised by one
  // writer and read by the main thread while it waits.
  std::vector<std::atomic<int>> acknowledged(kWriters);
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      auto c = connect();
      while (!stop) {
        auto result = c->Post("/api/game/paycoin", headersFor(tokens[i]),
                              "transcode=1001&coins=" + std::to_string(rollPrice(acknowledged[i])),
                              "application/x-www-form-urlencoded");
        // A lost exchange ends the writer without counting the roll, though the server may have
        // committed it. As a writer has one request open at a time, that leaves at most one
        // uncounted row.
        if (!result) break;
        if (nlohmann::json::parse(result->body, nullptr, false).value("status", -1) == 0)
          ++acknowledged[i];
      }
    });
  }
  // Killed in the middle of the writing: once every writer has had some writes acknowledged
  // (however slow the machine), and while all of them keep writing.
  const auto writing = [&] {
    return std::all_of(acknowledged.begin(), acknowledged.end(),
                       [](const std::atomic<int>& count) { return count >= 20; });
  };
  // Waits at most 1200 x 100 ms, about two minutes, for the slowest writer.
  for (int i = 0; i < 1200 && !writing(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The kill must come before stop is set; the other way round the writers could finish first and
  // no write would be cut off.
  program.kill();
  stop = true;
  for (auto& t : writers) t.join();

  // Restarted on the same folder, the server holds every acknowledged roll.
  server::GameServer::Options options;
  options.dataDir = data;
  options.quiet = true;
  // Held in the fixture's server_, so the checks below run against the data the killed program
  // left.
  server_ = std::make_unique<server::GameServer>(options);
  int total = 0;
  for (int i = 0; i < kWriters; ++i) {
    total += acknowledged[i];
    // The operator || joins the bound number to the text, so i = 2 selects the account "writer2".
    const int64_t rows = scalar(
        "SELECT COUNT(*) FROM ledger l JOIN accounts a ON a.id = l.acct_id WHERE "
        "l.reason = 'strengthen roll' AND a.acct = 'writer' || ?",
        i);
    // With 37 rolls acknowledged, 37 or 38 rows pass: fewer means an acknowledged write was lost,
    // more means a roll was stored twice.
    EXPECT_GE(rows, acknowledged[i]);
    EXPECT_LE(rows, acknowledged[i] + 1);  // at most the one committed as the reply was lost
  }
  EXPECT_GT(total, 0);
  std::printf("kill: %d acknowledged writes before SIGKILL, all present after restart\n", total);
}

TEST_F(ServerLoad, TerminationSignalStopsTheProgramCleanly) {
  const std::string data = folder_.path() + "signalled";
  std::filesystem::create_directories(data);
  std::ofstream(data + "/settings.json") << nlohmann::json{{"database", database_}};
  // Both rounds use the same folder, so the second start also has to cope with what the first stop
  // left behind.
  for (int signal : {SIGTERM, SIGINT}) {
    testing_support::ChildProcess program;
    ASSERT_GT(startGameServer(program, data,
                              folder_.path() + "signalled-" + std::to_string(signal) + ".log"),
              0);
    ::kill(program.pid(), signal);
    // Bounded generously for a loaded machine; a program that ignores the signal fails here.
    const int status = program.waitExit(60);
    ASSERT_NE(status, -1) << "signal " << signal << " did not stop the program";
    // WIFEXITED is false for a process that died of the signal itself, so the program must catch
    // the signal and exit with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "signal " << signal << ", wait status " << status << ":\n"
        << testing_support::readFile(program.logPath());
  }
}

}  // namespace server_test

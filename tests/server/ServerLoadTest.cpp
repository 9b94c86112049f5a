// The bounded load test (50 clients x 200 requests on loopback, figures printed, only the
// absence of loss asserted) and the kill-during-writes test (the program killed while clients
// write; after a restart every acknowledged write is there and the ledger still sums).
#include "tests/server/ServerFixture.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace server_test {

namespace {

int rollPrice(int made) { return made == 0 ? 100 : std::min(45 + 5 * made, 150); }

int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  const int port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

httplib::Headers headersFor(const std::string& token) {
  return {{"User-Agent", "CLIENT(v1.06.001;Linux640x960;find 5;1.0)"},
          {"PromotionId", "0000000001"},
          {"Token", token}};
}

}  // namespace

using ServerLoad = ServerFixture;

TEST_F(ServerLoad, FiftyClientsOfTwoHundredRequestsLoseNothing) {
  startServer([](server::Settings& s) { s.startingCoins = 100000; });
  constexpr int kClients = 50, kRequests = 200;
  std::vector<Player> players;
  for (int i = 0; i < kClients; ++i) players.push_back(newPlayer("load" + std::to_string(i)));
  std::vector<std::vector<double>> latencies(kClients);
  std::atomic<int> failures{0};
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i) {
    threads.emplace_back([&, i] {
      auto c = client();
      c->set_keep_alive(true);
      int rolls = 0;
      for (int r = 0; r < kRequests; ++r) {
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
          ++failures;
          continue;
        }
        if (write) ++rolls;
      }
    });
  }
  for (auto& t : threads) t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  std::printf("load: %d requests in %.2f s = %.0f req/s, p50 %.2f ms, p99 %.2f ms\n",
              static_cast<int>(all.size()), seconds, all.size() / seconds, all[all.size() / 2],
              all[all.size() * 99 / 100]);
  EXPECT_EQ(failures.load(), 0);
  // Every acknowledged roll is one ledger row.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE reason = 'strengthen roll'"),
            kClients * kRequests / 2);
}

TEST_F(ServerLoad, KillingTheProgramDuringWritesLosesNoCommittedRow) {
  server_.reset();
  const std::string data = folder_.path() + "killed";
  std::filesystem::create_directories(data);
  std::ofstream(data + "/settings.json")
      << R"({"password_iterations": 1000, "starting_coins": 100000})";
  const int port = freePort();
  const pid_t child = fork();
  if (child == 0) {
    const std::string portText = std::to_string(port);
    execl(GAME_SERVER_PATH, GAME_SERVER_PATH, "--data", data.c_str(), "--port", portText.c_str(),
          "--quiet", static_cast<char*>(nullptr));
    _exit(127);
  }
  auto connect = [&] {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    c->set_ca_cert_path((data + "/ca.pem").c_str());
    c->enable_server_certificate_verification(true);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    return c;
  };
  // Wait for the program to listen.
  bool up = false;
  for (int i = 0; i < 300 && !up; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    up = std::filesystem::exists(data + "/ca.pem") &&
         connect()->Post("/api/game/check_version", "version=v1",
                         "application/x-www-form-urlencoded");
  }
  ASSERT_TRUE(up);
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
  std::vector<int> acknowledged(kWriters, 0);
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      auto c = connect();
      while (!stop) {
        auto result = c->Post("/api/game/paycoin", headersFor(tokens[i]),
                              "transcode=1001&coins=" + std::to_string(rollPrice(acknowledged[i])),
                              "application/x-www-form-urlencoded");
        if (!result) break;
        if (nlohmann::json::parse(result->body, nullptr, false).value("status", -1) == 0)
          ++acknowledged[i];
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  stop = true;
  for (auto& t : writers) t.join();

  // Restarted on the same folder, the server holds every acknowledged roll.
  server::GameServer::Options options;
  options.dataDir = data;
  options.quiet = true;
  server_ = std::make_unique<server::GameServer>(options);
  int total = 0;
  for (int i = 0; i < kWriters; ++i) {
    total += acknowledged[i];
    const int64_t rows = scalar(
        "SELECT COUNT(*) FROM ledger l JOIN accounts a ON a.id = l.acct_id WHERE "
        "l.reason = 'strengthen roll' AND a.acct = 'writer' || ?",
        i);
    EXPECT_GE(rows, acknowledged[i]);
    EXPECT_LE(rows, acknowledged[i] + 1);  // at most the one committed as the reply was lost
  }
  EXPECT_GT(total, 0);
  std::printf("kill: %d acknowledged writes before SIGKILL, all present after restart\n", total);
}

}  // namespace server_test

// Server requests on loopback over HTTPS with keep-alive: the version check and the match end
// of the stand-in server against a bare cpp-httplib handler that answers a constant, so that the
// ratio shows what the server's own work (token, transaction, rules) costs; and the rank query
// over classes of growing size.
#include "server/Crypto.h"
#include "server/GameServer.h"
#include "server/RankCounts.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Servers {
  std::string folder;
  std::unique_ptr<server::GameServer> game;
  std::unique_ptr<httplib::SSLServer> bare;
  std::thread bareThread;
  int barePort = 0;
  std::string token;

  Servers() {
    char pattern[] = "/tmp/bench-server-XXXXXX";
    folder = mkdtemp(pattern);
    server::GameServer::Options options;
    options.dataDir = folder;
    options.quiet = true;
    options.adjust = [](server::Settings& s) {
      s.passwordIterations = 1000;
      s.vitalityMax = 1000000000;  // every match end may use a point
    };
    game = std::make_unique<server::GameServer>(options);
    game->start();
    bare = std::make_unique<httplib::SSLServer>((folder + "/server.pem").c_str(),
                                                (folder + "/server-key.pem").c_str());
    bare->set_tcp_nodelay(true);
    bare->set_keep_alive_max_count(1000000);
    bare->new_task_queue = [] { return new httplib::ThreadPool(64); };
    bare->Post("/api/game/check_version", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"status\":0}", "application/json");
    });
    barePort = bare->bind_to_any_port("127.0.0.1");
    bareThread = std::thread([this] { bare->listen_after_bind(); });
    while (!bare->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto c = client(game->port());
    c->Post("/api/user/reg",
            "dev_id=0123456789&acct=bench&password=pw&plat_id=0&version=v&platform=L&channel_id=1",
            "application/x-www-form-urlencoded");
    auto login = c->Post("/api/user/login", "acct=bench&password=pw&plat_id=0&uin=&session=",
                         "application/x-www-form-urlencoded");
    token = nlohmann::json::parse(login->body)["token"];
  }
  ~Servers() {
    bare->stop();
    bareThread.join();
    game->stop();
    std::filesystem::remove_all(folder);
  }
  std::unique_ptr<httplib::SSLClient> client(int port) const {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    c->set_ca_cert_path((folder + "/ca.pem").c_str());
    c->enable_server_certificate_verification(true);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);  // else each request waits for the delayed acknowledgement
    return c;
  }
};

Servers& servers() {
  static Servers instance;
  return instance;
}

const char kVersionBody[] = "version=v1.06.001&platform_id=1&channel_id=1000001";

void BM_BareHandler(benchmark::State& state) {
  auto c = servers().client(servers().barePort);
  for (auto _ : state) {
    auto result =
        c->Post("/api/game/check_version", kVersionBody, "application/x-www-form-urlencoded");
    if (!result || result->status != 200) state.SkipWithError("request failed");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_VersionCheck(benchmark::State& state) {
  auto c = servers().client(servers().game->port());
  for (auto _ : state) {
    auto result =
        c->Post("/api/game/check_version", kVersionBody, "application/x-www-form-urlencoded");
    if (!result || result->status != 200) state.SkipWithError("request failed");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_MatchEnd(benchmark::State& state) {
  static std::atomic<int> game{0};
  auto c = servers().client(servers().game->port());
  const httplib::Headers headers = {{"Token", servers().token}};
  const std::string salt = servers().game->settings().signSalt;
  for (auto _ : state) {
    // A fresh body each time (the coins claimed, which the server ignores): an identical body
    // would be answered from the retry store. The score stays plausible for the rows.
    char text[256];
    std::snprintf(
        text, sizeof text,
        "match_id=0&character_num=0&coin=%d&mark=5000&lines=20&mushroom_count=2&match_type=4",
        game++ % 1000000);
    const std::string body = std::string(text) +
                             "&tool_id=&verify=" + server::md5Hex(std::string(text) + salt) +
                             "&character_id=0&character_show=0";
    auto result =
        c->Post("/api/game/match_end", headers, body, "application/x-www-form-urlencoded");
    if (!result || nlohmann::json::parse(result->body).value("status", -1) != 0)
      state.SkipWithError("match end failed");
  }
  state.SetItemsProcessed(state.iterations());
}

// The place in a rank class of 1,000, 10,000 and 100,000 players on SQLite, for the first, the
// middle and the last place (the query of a rank-challenge match end, run after its commit).
void BM_RankQuery(benchmark::State& state) {
  const int64_t players = state.range(0);
  server::Storage& storage = servers().game->storage();
  server::Storage::Lease db = storage.acquire();
  static bool filled = false;
  if (!filled) {
    // A hundred thousand accounts, each in every class size's day with a random score.
    db->exec(
        "BEGIN; INSERT INTO accounts (acct, password_hash, created) WITH RECURSIVE n(x) AS "
        "(SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) SELECT 'rank' || x, '', 0 "
        "FROM n; COMMIT");
    for (int64_t size : {1000, 10000, 100000}) {
      server::Statement fill = db->prepare(
          "INSERT INTO rank_entries (day, acct_id, class, score, updated) SELECT ?, id, 0, "
          "ABS(RANDOM()) % 1000000, 0 FROM accounts WHERE acct LIKE 'rank%' ORDER BY id LIMIT ?");
      fill.bind(size).bind(size).run();
    }
    // The bucket counts a match end keeps beside each entry, through the server's own routine.
    db->exec("BEGIN");
    std::vector<std::pair<int64_t, int64_t>> entries;
    {
      server::Statement read = db->prepare("SELECT day, score FROM rank_entries WHERE class = 0");
      while (read.step()) entries.emplace_back(read.integer(0), read.integer(1));
    }
    for (const auto& [day, score] : entries)
      server::countRankScore(*db, day, 0, std::nullopt, score);
    db->exec("COMMIT");
    filled = true;
  }
  server::Statement pick = db->prepare(
      "SELECT acct_id FROM rank_entries WHERE day = ? AND class = 0 "
      "ORDER BY score DESC, updated, acct_id LIMIT 1 OFFSET ?");
  pick.bind(players).bind(state.range(1) * (players - 1) / 2);
  pick.step();
  const int64_t account = pick.integer(0);
  int place = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(place = server::rankInClass(*db, players, 0, account));
  state.counters["place"] = place;
}
BENCHMARK(BM_RankQuery)
    ->ArgNames({"players", "place_half"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2}});

BENCHMARK(BM_BareHandler)->UseRealTime()->Threads(1)->Threads(8);
BENCHMARK(BM_VersionCheck)->UseRealTime()->Threads(1)->Threads(8);
BENCHMARK(BM_MatchEnd)->UseRealTime()->Threads(1)->Threads(8);

}  // namespace

BENCHMARK_MAIN();

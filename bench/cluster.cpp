// Match ends per second with sixteen clients, one account each, in one run: one game-server
// process on SQLite, one on PostgreSQL, and one, two and four processes on PostgreSQL behind
// HAProxy (scripts/cluster, in build/bench-cluster), with the median and 99th-percentile latency
// and the machine's load average. Every process is the optimised game-server program. The
// machine may be shared, so each setup also reports the CPU time its server side (game-server
// programs, PostgreSQL's processes, HAProxy) and the benchmark's own clients spent per match end,
// and how many conflict retries the servers counted. GAME_POSTGRES_SETTINGS="-c
// synchronous_commit=off" in the environment measures commits that do not wait for the disk.
#include "server/Crypto.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kClients = 16;
constexpr double kSeconds = 4.0;

// The settings every configuration shares: quick logins, vitality for every game, and no
// per-address account limit (every client is on loopback).
const nlohmann::json kSettings = {{"password_iterations", 1000},
                                  {"vitality_max", 1000000000},
                                  {"account_creations_per_address", 1000000}};

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

double loadAverage() { return std::atof(readFile("/proc/loadavg").c_str()); }

// User and system CPU ticks of one process, and its parent (0 when it has gone).
struct ProcessTicks {
  int64_t ticks = 0;
  pid_t parent = 0;
};
ProcessTicks processTicks(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t end = stat.rfind(')');
  if (end == std::string::npos) return {};
  std::istringstream fields(stat.substr(end + 2));
  std::string field;
  ProcessTicks result;
  // After the name: state, ppid, ..., utime (14th field of the line) and stime (15th).
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 4) result.parent = static_cast<pid_t>(std::atol(field.c_str()));
    if (i == 14 || i == 15) result.ticks += std::atoll(field.c_str());
  }
  return result;
}

// The server side's CPU seconds so far: the given processes and every child of them (the
// PostgreSQL server's backends). A backend that ends between two readings is not counted.
double serverSideSeconds(const std::vector<pid_t>& roots) {
  int64_t ticks = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::atol(name.c_str()));
    const ProcessTicks process = processTicks(pid);
    for (pid_t root : roots)
      if (pid == root || process.parent == root) {
        ticks += process.ticks;
        break;
      }
  }
  return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double ownSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

pid_t pidIn(const fs::path& file) { return static_cast<pid_t>(std::atol(readFile(file).c_str())); }

// The conflict retries of the summary line a game-server program writes when it stops.
int64_t conflictRetries(const fs::path& log) {
  const std::string text = readFile(log.string());
  const size_t at = text.rfind(" conflict retries");
  if (at == std::string::npos) return 0;
  const size_t start = text.rfind(", ", at);
  return std::atoll(text.c_str() + (start == std::string::npos ? at : start + 2));
}

// scripts/cluster of the checkout, on the build's game-server program.
int runCluster(const std::string& arguments) {
  const fs::path program(GAME_SERVER_PATH);
  const std::string build = program.parent_path().parent_path().string();
  const std::string command = "bash " GAME_SOURCE_DIR "/scripts/cluster " + build + " --dir " +
                              build + "/bench-cluster " + arguments + " >/dev/null";
  return std::system(command.c_str());
}

// One game-server program on SQLite in a folder of its own; ended with the object.
struct SqliteServer {
  fs::path folder;
  pid_t pid = -1;
  int port = 0;
  SqliteServer() {
    char pattern[] = "/tmp/bench-cluster-XXXXXX";
    folder = mkdtemp(pattern);
    std::ofstream(folder / "settings.json") << kSettings.dump();
    const std::string log = (folder / "server.log").string();
    pid = fork();
    if (pid == 0) {
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, STDERR_FILENO);
      execl(GAME_SERVER_PATH, GAME_SERVER_PATH, "--data", folder.c_str(), "--port", "0", "--quiet",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 600 && port == 0; ++i) {
      const std::string banner = readFile(log);
      const size_t api = banner.find("/api");
      const size_t colon = api == std::string::npos ? api : banner.rfind(':', api);
      if (colon != std::string::npos) port = std::atoi(banner.c_str() + colon + 1);
      if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~SqliteServer() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    fs::remove_all(folder);
  }
};

std::unique_ptr<httplib::SSLClient> client(int port, const std::string& authority) {
  auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
  c->set_ca_cert_path(authority.c_str());
  c->enable_server_certificate_verification(true);
  c->set_keep_alive(true);
  c->set_tcp_nodelay(true);  // else each request waits for the delayed acknowledgement
  c->set_read_timeout(60);
  return c;
}

nlohmann::json post(httplib::SSLClient& c, const std::string& path, const std::string& body,
                    const std::string& token = "") {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Token", token);
  auto result = c.Post(("/api" + path).c_str(), headers, body, "application/x-www-form-urlencoded");
  if (!result) return {{"status", -1}};
  return nlohmann::json::parse(result->body, nullptr, false);
}

struct Figures {
  int64_t games = 0, errors = 0;
  std::string firstError;
  double seconds = 0, p50 = 0, p99 = 0;
  double serverCpu = 0, clientCpu = 0;  // seconds during the timed part
  int64_t conflicts = 0;
};

// Sixteen accounts made, then sixteen clients sending rank-challenge match ends as fast as
// they are answered for a few seconds. `serverSide` names the processes whose CPU time (and
// their children's) counts as the server's.
Figures matchEnds(int port, const std::string& authority, const std::vector<pid_t>& serverSide) {
  static std::atomic<int> run{0};
  // New accounts each run: the cluster's database keeps those of earlier runs.
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "b%ld_%d_", static_cast<long>(std::time(nullptr) % 100000),
                run++);
  std::vector<std::string> tokens;
  for (int i = 0; i < kClients; ++i) {
    auto c = client(port, authority);
    const std::string acct = std::string(prefix) + std::to_string(i);
    post(*c, "/user/reg",
         "dev_id=0123456789&acct=" + acct +
             "&password=pw&plat_id=0&version=v1.06.001&platform=L&channel_id=1");
    tokens.push_back(
        post(*c, "/user/login", "acct=" + acct + "&password=pw&plat_id=0&uin=&session=")
            .value("token", ""));
  }
  std::vector<std::vector<double>> latencies(kClients);
  std::atomic<int64_t> errors{0};
  std::mutex errorMutex;
  std::string firstError;
  const double serverBefore = serverSideSeconds(serverSide), clientBefore = ownSeconds();
  const auto started = std::chrono::steady_clock::now();
  const auto until = started + std::chrono::duration<double>(kSeconds);
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i) {
    threads.emplace_back([&, i] {
      auto c = client(port, authority);
      for (int game = 0; std::chrono::steady_clock::now() < until; ++game) {
        // The signed but unused coin figure makes each game a new one, not a repeat.
        const std::string text = "match_id=0&character_num=0&coin=" + std::to_string(game) +
                                 "&mark=5000&lines=20&mushroom_count=2&match_type=4";
        const std::string body = text + "&tool_id=&verify=" + server::md5Hex(text + "tfy19salt") +
                                 "&character_id=0&character_show=0";
        const auto before = std::chrono::steady_clock::now();
        const nlohmann::json reply = post(*c, "/game/match_end", body, tokens[i]);
        const bool ok = reply.value("status", -1) == 0;
        latencies[i].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
                .count());
        if (!ok && errors++ == 0) {
          std::lock_guard<std::mutex> lock(errorMutex);
          firstError = reply.dump();
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  Figures figures;
  figures.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  figures.serverCpu = serverSideSeconds(serverSide) - serverBefore;
  figures.clientCpu = ownSeconds() - clientBefore;
  std::vector<double> all;
  for (const auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  figures.errors = errors;
  figures.firstError = firstError;
  figures.games = static_cast<int64_t>(all.size()) - figures.errors;
  if (!all.empty()) {
    figures.p50 = all[all.size() / 2];
    figures.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  return figures;
}

void report(benchmark::State& state, const Figures& figures, double load) {
  state.counters["ends_per_s"] = static_cast<double>(figures.games) / figures.seconds;
  state.counters["p50_ms"] = figures.p50;
  state.counters["p99_ms"] = figures.p99;
  state.counters["errors"] = static_cast<double>(figures.errors);
  const double games = static_cast<double>(std::max<int64_t>(1, figures.games));
  state.counters["server_cpu_ms_per_end"] = 1000.0 * figures.serverCpu / games;
  state.counters["client_cpu_ms_per_end"] = 1000.0 * figures.clientCpu / games;
  state.counters["conflict_retries_per_end"] = static_cast<double>(figures.conflicts) / games;
  state.counters["load"] = load;
  if (figures.games == 0 || figures.errors > 0) {
    static std::string message;  // the library keeps the pointer
    message = "match ends failed, first: " + figures.firstError;
    state.SkipWithError(message.c_str());
  }
}

void BM_MatchEndsSqlite(benchmark::State& state) {
  for (auto _ : state) {
    const double load = loadAverage();
    SqliteServer server;
    if (server.port == 0) {
      state.SkipWithError("game-server did not start");
      break;
    }
    Figures figures = matchEnds(server.port, (server.folder / "ca.pem").string(), {server.pid});
    ::kill(server.pid, SIGTERM);
    ::waitpid(server.pid, nullptr, 0);
    server.pid = -1;
    figures.conflicts = conflictRetries(server.folder / "server.log");
    report(state, figures, load);
  }
}

// `state.range(0)` processes behind HAProxy, or (0) one process reached directly.
void BM_MatchEndsPostgres(benchmark::State& state) {
  const fs::path build = fs::path(GAME_SERVER_PATH).parent_path().parent_path();
  const fs::path dir = build / "bench-cluster";
  const int processes = std::max<int>(1, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const double load = loadAverage();
    // Each setup on a new database: rows that earlier runs updated thousands of times leave
    // dead versions behind that would slow the later setups and skew the comparison.
    const std::string postgresData = readFile((dir / "postgres" / "datadir").string());
    if (postgresData.starts_with("/tmp/game-postgres."))
      fs::remove_all(postgresData.substr(0, postgresData.find('\n')));
    fs::remove_all(dir / "postgres");
    // The data folder's settings are kept by scripts/cluster, which adds its own.
    fs::create_directories(dir / "data");
    nlohmann::json settings =
        nlohmann::json::parse(readFile((dir / "data" / "settings.json").string()), nullptr, false);
    if (!settings.is_object()) settings = nlohmann::json::object();
    settings.update(kSettings);
    std::ofstream(dir / "data" / "settings.json") << settings.dump(2);
    const int balancer = freePort();
    if (runCluster("--servers " + std::to_string(processes) + " --port " +
                   std::to_string(balancer)) != 0) {
      state.SkipWithError("scripts/cluster did not start (PostgreSQL and HAProxy installed?)");
      break;
    }
    const int port = state.range(0) == 0
                         ? std::atoi(readFile((dir / "server-1.port").string()).c_str())
                         : balancer;
    std::vector<pid_t> serverSide = {pidIn(dir / "haproxy.pid")};
    for (int i = 1; i <= processes; ++i)
      serverSide.push_back(pidIn(dir / ("server-" + std::to_string(i) + ".pid")));
    // scripts/postgres names the data folder in "datadir" when it is not below the directory.
    std::string data = readFile((dir / "postgres" / "datadir").string());
    data = data.empty() ? (dir / "postgres" / "data").string() : data.substr(0, data.find('\n'));
    serverSide.push_back(pidIn(fs::path(data) / "postmaster.pid"));
    Figures figures = matchEnds(port, (dir / "data" / "ca.pem").string(), serverSide);
    runCluster("--stop");
    // Each log ends with the summary line of the process just stopped.
    for (int i = 1; i <= processes; ++i)
      figures.conflicts += conflictRetries(dir / ("server-" + std::to_string(i) + ".log"));
    report(state, figures, load);
  }
}

BENCHMARK(BM_MatchEndsSqlite)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_MatchEndsPostgres)
    ->ArgName("processes_behind_haproxy")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

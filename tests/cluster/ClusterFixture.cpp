// ClusterFixture: see ClusterFixture.h.
#include "tests/cluster/ClusterFixture.h"

#include "server/Crypto.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/server/LedgerCheck.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <sstream>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace cluster_test {

namespace {

// Runs game-server programs on a fresh PostgreSQL database, optionally behind HAProxy, and sends
// them requests over verified TLS. SetUp creates the database and the settings, startServer starts
// one program, and startCluster starts several and puts the balancer before them. The programs
// share the folder data_ with its settings, keys and certificates. A test must change settings_
// before its first server starts, because the file is written only then. TearDown stops the
// programs, checks the ledger and drops the database.
bool underCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

// Searches PATH in order, then /usr/sbin and /sbin, where daemons are often installed but which an
// ordinary user's PATH may lack. An empty result means the program was not found.
std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream entries(std::string(path ? path : "") + ":/usr/sbin:/sbin");
  for (std::string dir; std::getline(entries, dir, ':');) {
    const std::string candidate = dir + "/" + name;
    // An empty PATH entry is passed over; it would otherwise turn into a path at the root, such as
    // "/haproxy".
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string();
}

// A listening socket on a free loopback port, handed to HAProxy as an inherited descriptor:
// nothing else can take the port between choosing it and HAProxy's start.
int listeningSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed address asks for port 0, which lets the system choose a free one; getsockname then
  // reads back which it was. Since the socket already listens, early connections queue until
  // HAProxy accepts them.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, SOMAXCONN) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

// One command on HAProxy's statistics socket; its whole answer.
std::string askHaproxy(const std::string& socketPath, const std::string& command) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  std::string answer;
  // A failed connection or write gives an empty answer, not an error, so waitForBackend simply
  // asks again while HAProxy is still starting.
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::write(fd, command.data(), command.size()) == static_cast<ssize_t>(command.size())) {
    char buffer[4096];
    // HAProxy closes the connection after answering a single command, so the end of the stream
    // marks the end of the answer.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  }
  if (fd >= 0) ::close(fd);
  return answer;
}

// "a,,b" gives three fields, the middle one empty, but "a,b," gives two, as nothing follows the
// last comma. Header and data lines are split alike, so their columns still match.
std::vector<std::string> splitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// Together with the process number it names the databases: process 4321 uses "c4321_0", then
// "c4321_1".
std::atomic<int> databaseCount{0};

}  // namespace

// The latch holds each thread until all `count` have arrived, so the work starts at nearly the
// same moment and not in the order of creation. All threads are joined before the return, which
// keeps the references they captured valid.
void runTogether(int count, const std::function<void(int)>& work) {
  std::latch ready(count);
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i)
    threads.emplace_back([&, i] {
      ready.arrive_and_wait();
      work(i);
    });
  for (auto& thread : threads) thread.join();
}

void ClusterFixture::SetUp() {
  const char* addressFile = std::getenv("GAME_TEST_POSTGRES");
  if (addressFile) {
    // The environment variable names a file, and the server's address is that file's first line.
    std::ifstream in(addressFile);
    std::getline(in, adminAddress_);
  }
  std::string missing;
  if (adminAddress_.empty()) missing = "no PostgreSQL test server (see scripts/postgres)";
  if (findProgram("haproxy").empty()) missing = "HAProxy is not installed (scripts/setup)";
  if (!missing.empty()) {
    // Under CI a missing program fails the test, so that a broken setup cannot pass as a skip.
    // Either way SetUp returns here while TearDown still runs, with storage_ null and database_
    // empty.
    if (underCi()) FAIL() << missing;
    GTEST_SKIP() << missing << "; the cluster tests are skipped";
  }
  // One database per test, so that tests running side by side never meet.
  const std::string name = "c" + std::to_string(::getpid()) + "_" + std::to_string(databaseCount++);
  // A database of this name can remain from an earlier process with the same number. FORCE ends
  // connections still open to it, which would otherwise make the drop fail.
  server::runOnce(adminAddress_, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
  server::runOnce(adminAddress_, "CREATE DATABASE " + name);
  // Keeps the address up to its last slash and replaces the database name after it, so
  // ".../postgres" becomes ".../c4321_0".
  database_ = adminAddress_.substr(0, adminAddress_.rfind('/') + 1) + name;
  storage_ = std::make_unique<server::Storage>(database_, 2);
  data_ = folder_.path() + "data";
  settings_ = {{"database", database_},
               {"password_iterations", 1000},              // fast tests; the default is far higher
               {"account_creations_per_address", 100000},  // every client is on loopback
               {"trusted_proxies", {"127.0.0.1"}}};
}

// The order matters: with the balancer and the servers stopped first, nothing writes while the
// ledger is checked, and the database is dropped last.
void ClusterFixture::TearDown() {
  haproxy_.kill();
  for (auto& server : servers_) server->process.kill();
  // What the programs said beyond their banners (failures are logged even when quiet).
  if (HasFailure())
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      if (entry.path().extension() == ".log")
        std::printf("== %s\n%s", entry.path().filename().c_str(),
                    testing_support::readFile(entry.path()).c_str());
  if (storage_) testing_support::expectLedgerConsistent(*storage_);
  // Gives up the test's own connections before their database is dropped.
  storage_.reset();
  if (!database_.empty()) {
    const std::string name = database_.substr(database_.rfind('/') + 1);
    server::runOnce(adminAddress_, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
  }
}

// Starts the program of slot `index`, or starts it again after a kill, and returns its port; a
// result of 0 or less means it did not start. The settings file is left alone once it exists, so a
// restarted program reads the same settings as before.
int ClusterFixture::startServer(size_t index, const std::vector<std::string>& environment) {
  if (!std::filesystem::exists(data_ + "/settings.json")) {
    std::filesystem::create_directories(data_);
    std::ofstream(data_ + "/settings.json") << settings_.dump(2);
  }
  while (servers_.size() <= index) servers_.push_back(std::make_unique<Server>());
  Server& server = *servers_[index];
  // Numbers every start, so a restart gets a new log and the killed program's stays readable:
  // "server-1-1.log" may be followed by "server-1-3.log".
  static std::atomic<int> starts{0};
  const std::string log =
      folder_.path() + "server-" + std::to_string(index) + "-" + std::to_string(starts++) + ".log";
  // On its former port when it had one, so that HAProxy finds it again.
  const int port =
      server_test::startGameServer(server.process, data_, log, server.port, environment);
  // A failed start keeps the former port, so that the next try can ask for it again.
  if (port > 0) server.port = port;
  return port;
}

void ClusterFixture::startCluster(int count) {
  // The first program writes the keys and certificates the others read.
  for (int i = 0; i < count; ++i) ASSERT_GT(startServer(static_cast<size_t>(i)), 0);
  const int fd = listeningSocket(balancerPort_);
  ASSERT_GE(fd, 0) << "no free port for HAProxy";
  {
    // HAProxy reads certificate and private key from one file. Using the server's own pair lets
    // clients check the balancer against the same ca.pem. The block ends the stream, so the file
    // is complete before HAProxy starts.
    std::ofstream pem(folder_.path() + "haproxy.pem");
    pem << testing_support::readFile(data_ + "/server.pem")
        << testing_support::readFile(data_ + "/server-key.pem");
  }
  // As scripts/cluster writes it, with checks twice as often to keep the tests short.
  std::ofstream config(folder_.path() + "haproxy.cfg");
  // "fd@3" makes HAProxy take over an inherited socket, so haproxy_.start must pass `fd` on as
  // descriptor 3. With "redispatch", a request whose server cannot be connected to may be retried
  // on another one.
  config << "global\n    maxconn 1024\n    stats socket " << folder_.path()
         << "haproxy.sock level admin\n"
         << "defaults\n    mode http\n    timeout connect 5s\n    timeout client 60s\n"
            "    timeout server 60s\n    retries 3\n    option redispatch\n"
            "frontend game\n    bind fd@3 ssl crt "
         << folder_.path() << "haproxy.pem\n    option forwardfor\n    default_backend servers\n"
         << "backend servers\n    balance roundrobin\n    option httpchk\n"
            "    http-check send meth POST uri /api/game/check_version hdr Content-Type "
            "application/x-www-form-urlencoded body \"version=v1\"\n"
            "    http-check expect status 200\n";
  // Names count from s1 while indices count from 0, and backend() relies on that. With these
  // checks a dead server is down after two failures half a second apart, and a single good answer
  // brings it up again.
  for (int i = 0; i < count; ++i)
    config << "    server s" << i + 1 << " 127.0.0.1:" << servers_[i]->port
           << " ssl verify required ca-file " << data_
           << "/ca.pem check inter 500ms fall 2 rise 1\n";
  // Writes out what is still buffered; HAProxy reads the file as soon as it starts.
  config.close();
  const bool started =
      haproxy_.start({findProgram("haproxy"), "-db", "-f", folder_.path() + "haproxy.cfg"},
                     folder_.path() + "haproxy.log", {}, fd);
  ::close(fd);
  ASSERT_TRUE(started);
  for (int i = 0; i < count; ++i)
    ASSERT_TRUE(waitForBackend(static_cast<size_t>(i), "UP", 60))
        << "HAProxy does not count server " << i << " up:\n"
        << testing_support::readFile(folder_.path() + "haproxy.log");
}

// The line beginning with "# " names the columns, so values are found by name and not by a fixed
// position. An empty Backend comes back when HAProxy does not answer or has no such server.
ClusterFixture::Backend ClusterFixture::backend(size_t index) {
  const std::string stats = askHaproxy(folder_.path() + "haproxy.sock", "show stat\n");
  std::stringstream lines(stats);
  std::vector<std::string> header;
  const std::string name = "s" + std::to_string(index + 1);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("# ", 0) == 0) {
      header = splitCsv(line.substr(2));
      continue;
    }
    const std::vector<std::string> fields = splitCsv(line);
    // The first two columns are the proxy and the server. Lines shorter than the header, such as
    // the blank one at the end, are dropped first, which keeps the lookups by column in range.
    if (fields.size() < header.size() || fields[0] != "servers" || fields[1] != name) continue;
    Backend result;
    for (size_t i = 0; i < header.size(); ++i) {
      if (header[i] == "status") result.state = fields[i];
      // A running total, so two readings compared show whether the server was given work between
      // them.
      if (header[i] == "stot") result.sessions = std::atoll(fields[i].c_str());
    }
    return result;
  }
  return {};
}

// Asks every 50 ms and gives false once the time is up. The steady clock keeps the limit right
// even if the system's time is changed.
bool ClusterFixture::waitForBackend(size_t index, const std::string& state, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Compared as a beginning only, because HAProxy adds the progress of its checks while a state is
  // changing: "UP" also accepts "UP 1/2".
  while (backend(index).state.rfind(state, 0) != 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Port 0 means the balancer; a test that wants one particular server passes that server's port.
// ca.pem must exist already, so a server has to be started first.
std::unique_ptr<httplib::SSLClient> ClusterFixture::client(int port) const {
  return server_test::verifiedClient(port ? port : balancerPort_, data_ + "/ca.pem");
}

// The result has a "status" in every case: the server's own, or −1 when no usable answer came. A
// caller can thus retry a lost request without mistaking a refusal for one.
nlohmann::json ClusterFixture::post(httplib::SSLClient& c, const std::string& path,
                                    const std::string& body, const std::string& token) const {
  httplib::Headers headers = {{"User-Agent", "CLIENT(v1.06.001;Linux640x960;find 5;1.0)"},
                              {"PromotionId", "0000000001"}};
  if (!token.empty()) headers.emplace("Token", token);
  auto result = c.Post(("/api" + path).c_str(), headers, body, "application/x-www-form-urlencoded");
  if (!result) return {{"status", -1}, {"error", httplib::to_string(result.error())}};
  // The false turns exceptions off: a text that is not JSON becomes a discarded value, which is no
  // object. An HTML error page sent with 503 therefore ends as status −1 and "HTTP 503".
  auto reply = nlohmann::json::parse(result->body, nullptr, false);
  if (!reply.is_object() || !reply.contains("status"))
    return {{"status", -1}, {"error", "HTTP " + std::to_string(result->status)}};
  return reply;
}

// Opens a new connection for each call, so through the balancer each call is dealt out afresh. To
// stay on one connection, keep a client and use the other overload.
nlohmann::json ClusterFixture::post(const std::string& path, const std::string& body,
                                    const std::string& token, int port) const {
  return post(*client(port), path, body, token);
}

// All three requests go through the balancer, so startCluster must have run, and different
// programs may answer them. The token from the login is what allows the naming.
Player ClusterFixture::newPlayer(const std::string& acct) {
  Player player{acct, "", 0};
  auto reg = post("/user/reg", "dev_id=0123456789&acct=" + acct +
                                   "&password=pw&plat_id=0&version=v1.06.001&platform=Linux"
                                   "&channel_id=1000001");
  EXPECT_EQ(reg["status"], 0) << reg.dump();
  auto login = post("/user/login", "acct=" + acct + "&password=pw&plat_id=0&uin=&session=");
  EXPECT_EQ(login["status"], 0) << login.dump();
  player.token = login.value("token", "");
  player.id = login["user_detail"].value("acct_id", 0);
  auto named = post("/user/setuserinfo", "nick=" + acct + "&pic_id=1000", player.token);
  EXPECT_EQ(named["status"], 0) << named.dump();
  return player;
}

std::string ClusterFixture::matchEndBody(int64_t matchId, int64_t mark, int64_t lines, int type,
                                         int64_t coin) const {
  // The signature covers exactly this text, so the order and spelling of its fields count. For
  // match 0 with coin 1, mark 5000, 20 lines and type 4 it is
  // "match_id=0&character_num=0&coin=1&mark=5000&lines=20&mushroom_count=2&match_type=4"; the
  // fields appended afterwards are not signed.
  const std::string signedText =
      "match_id=" + std::to_string(matchId) + "&character_num=0&coin=" + std::to_string(coin) +
      "&mark=" + std::to_string(mark) + "&lines=" + std::to_string(lines) +
      "&mushroom_count=2&match_type=" + std::to_string(type);
  // The development signing salt, which settings.json keeps unless it says otherwise.
  return signedText + "&tool_id=&verify=" + server::md5Hex(signedText + "tfy19salt") +
         "&character_id=0&character_show=0";
}

// Gives the first column of the first row, or −1 without a row. A COUNT(*) always has a row, so
// there 0 means that nothing matched.
int64_t ClusterFixture::scalar(const char* sql, int64_t value) {
  server::Storage::Lease connection = storage_->acquire();
  server::Statement statement = connection->prepare(sql);
  // A query without a placeholder may use this function too; `value` is then ignored.
  if (std::string(sql).find('?') != std::string::npos) statement.bind(value);
  return statement.step() ? statement.integer(0) : -1;
}

// This overload binds in every case, so its query needs a placeholder.
int64_t ClusterFixture::scalar(const char* sql, const std::string& value) {
  server::Storage::Lease connection = storage_->acquire();
  server::Statement statement = connection->prepare(sql);
  statement.bind(value);
  return statement.step() ? statement.integer(0) : -1;
}

void ClusterFixture::expectLedgerConsistent() {
  testing_support::expectLedgerConsistent(*storage_);
}

}  // namespace cluster_test

// GameServer: HTTPS set-up, routing, token check, transactions and the request log.
#include "server/GameServer.h"

#include "server/Certificates.h"
#include "server/Crypto.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include <sys/socket.h>

namespace server {

namespace {

// The pause before run `attempt` + 1: random, so that requests that met each other do not meet
// again in step, and growing, up to 50 ms.
std::chrono::microseconds conflictPause(int attempt) {
  thread_local std::minstd_rand random{std::random_device{}()};
  const int ceiling = std::min(50000, 100 << std::min(attempt, 9));
  return std::chrono::microseconds(
      std::uniform_int_distribution<int>(ceiling / 4, ceiling)(random));
}

nlohmann::json failure(int code) { return nlohmann::json{{"status", code}}; }

}  // namespace

Call::Call(const httplib::Request& req, FormBody body, GameServer& owner, Connection& connection,
           int64_t time)
    : request(req),
      form(std::move(body)),
      server(owner),
      db(connection),
      settings(owner.settings()),
      now(time) {}

std::string Call::clientAddress() const {
  const auto& proxies = settings.trustedProxies;
  if (std::find(proxies.begin(), proxies.end(), request.remote_addr) == proxies.end())
    return request.remote_addr;
  std::string forwarded = request.get_header_value("X-Forwarded-For");
  const size_t comma = forwarded.rfind(',');
  if (comma != std::string::npos) forwarded.erase(0, comma + 1);
  forwarded.erase(0, forwarded.find_first_not_of(' '));
  return forwarded.empty() ? request.remote_addr : forwarded;
}

std::string Call::text(const char* name, size_t maxBytes) const {
  const std::string* value = form.find(name);
  if (!value || value->size() > maxBytes) throw Refusal{status::badRequest};
  return *value;
}

std::string Call::optionalText(const char* name, size_t maxBytes) const {
  const std::string* value = form.find(name);
  if (!value) return std::string();
  if (value->size() > maxBytes) throw Refusal{status::badRequest};
  return *value;
}

long long Call::number(const char* name, long long low, long long high) const {
  const std::string* value = form.find(name);
  if (!value) throw Refusal{status::badRequest};
  auto parsed = parseInteger(*value, low, high);
  if (!parsed) throw Refusal{status::badRequest};
  return *parsed;
}

long long Call::optionalNumber(const char* name, long long fallback, long long low,
                               long long high) const {
  const std::string* value = form.find(name);
  if (!value) return fallback;
  auto parsed = parseInteger(*value, low, high);
  if (!parsed) throw Refusal{status::badRequest};
  return *parsed;
}

GameServer::GameServer(Options options) : options_(std::move(options)) {
  namespace fs = std::filesystem;
  fs::create_directories(options_.dataDir);
  fs::create_directories(fs::path(options_.dataDir) / "uploads");
  settings_ = loadSettings(options_.dataDir);
  if (options_.adjust) options_.adjust(settings_);
  const CertificatePaths certificates = ensureCertificates(options_.dataDir);
  authorityPath_ = certificates.authority;
  if (!options_.database.empty()) settings_.database = options_.database;
  const std::string location = settings_.database.empty()
                                   ? (fs::path(options_.dataDir) / "game.db").string()
                                   : settings_.database;
  storage_ = std::make_unique<Storage>(location, settings_.databaseConnections);
  replayVerifier_ = std::make_unique<ReplayVerifier>(ReplayVerifier::Limits{
      settings_.replayCheckPath, settings_.replayCheckResources, settings_.replayWorkers,
      settings_.replayQueue, settings_.replayCpuSeconds, settings_.replayWallSeconds});
  clock_.sync(*storage_->acquire());
  http_ = std::make_unique<httplib::SSLServer>(certificates.certificate.c_str(),
                                               certificates.privateKey.c_str());
  if (!http_->is_valid()) throw std::runtime_error("the TLS server could not load its certificate");
  installRoutes();
}

GameServer::~GameServer() { stop(); }

int64_t GameServer::now() const { return clock_.seconds() + clockOffset_.load(); }

std::string GameServer::publicAddress() const {
  if (!settings_.publicAddress.empty()) return settings_.publicAddress;
  return settings_.host + ":" + std::to_string(port_) + "/api";
}

void GameServer::log(uint64_t id, const std::string& path, int httpStatus, int gameStatus,
                     double milliseconds) const {
  if (options_.quiet) return;
  // Only the path and the outcome: bodies and headers carry passwords, tokens and card numbers.
  std::fprintf(stderr, "game-server #%llu POST %s -> %d status=%d %.1f ms\n",
               static_cast<unsigned long long>(id), path.c_str(), httpStatus, gameStatus,
               milliseconds);
}

nlohmann::json GameServer::runWithoutStorage(const httplib::Request& req,
                                             const std::function<nlohmann::json(Call&)>& work) {
  // The handler touches no table; an idle connection stands in for the type and is not used.
  Storage::Lease lease = storage_->acquire();
  if (clock_.stale()) clock_.sync(*lease);
  Call call(req, FormBody::parse(req.body), *this, *lease, now());
  nlohmann::json reply = work(call);
  if (!reply.contains("status")) reply["status"] = status::ok;
  return reply;
}

nlohmann::json GameServer::runWithRetry(const httplib::Request& req, Auth auth,
                                        const std::function<nlohmann::json(Call&)>& work,
                                        Locking locking, void (*prepare)(Call&)) {
  // A multipart form's fields (its parts without a file name) read as a form body's would.
  FormBody form;
  if (req.is_multipart_form_data()) {
    for (const auto& [name, part] : req.files)
      if (part.filename.empty()) form.add(name, part.content);
  } else {
    form = FormBody::parse(req.body);
  }
  Storage::Lease lease = storage_->acquire();
  bool reconnected = false;
  if (clock_.stale()) clock_.sync(*lease);
  std::any prepared;
  if (prepare) {
    Call call(req, form, *this, *lease, now());
    if (auth != Auth::none) checkToken(call, auth);
    prepare(call);
    prepared = std::move(call.prepared);
  }
  // A conflict rolls the whole request back, so running it again sees the other's result.
  // PostgreSQL's serialisable transactions lock index pages, not only rows, for what they read:
  // players whose rows share a page meet conflicts that are no real race, and under a burst of
  // them a request can take dozens of runs; each run that conflicts lets another commit, so
  // waiting on (up to about five seconds at the default count) is progress.
  for (int attempt = 1;; ++attempt) {
    bool committing = false;
    try {
      if (clock_.stale()) clock_.sync(*lease);
      Call call(req, form, *this, *lease, now());
      call.prepared = prepared;
      const bool byAccount =
          locking == Locking::account && call.db.backend() == Backend::postgresql;
      Transaction transaction(*lease, byAccount ? Isolation::rowLocks : Isolation::serializable);
      if (auth != Auth::none) checkToken(call, auth);
      if (byAccount && call.accountId != 0)
        call.db.prepare("SELECT id FROM accounts WHERE id = ? FOR UPDATE")
            .bind(call.accountId)
            .run();
      nlohmann::json reply = work(call);
      if (!reply.contains("status")) reply["status"] = status::ok;
      committing = true;
      transaction.commit();
      if (call.afterCommit) call.afterCommit(call, reply);
      return reply;
    } catch (const StorageLost&) {
      // Lost before the commit was sent, the transaction died with the session and runs again
      // on a new connection; lost at or after the commit, whether it took is unknown.
      if (committing || reconnected) throw;
      reconnected = true;
      lease.reconnect();
    } catch (const StorageConflict&) {
      if (attempt >= options_.conflictAttempts) {
        ++conflictsExhausted_;
        throw;
      }
      ++conflictRetries_;
      std::this_thread::sleep_for(conflictPause(attempt));
    }
  }
}

void GameServer::checkToken(Call& call, Auth auth) {
  const std::string token = call.request.get_header_value("Token");
  if (token.empty()) {
    if (auth == Auth::required) throw Refusal{status::notLoggedIn};
    return;
  }
  Statement find = call.db.prepare("SELECT acct_id, expires FROM tokens WHERE token_hash = ?");
  find.bind(sha256Hex(token));
  if (find.step()) {
    if (find.integer(1) > call.now) {
      call.accountId = find.integer(0);
    } else if (auth == Auth::required) {
      throw Refusal{status::tokenExpired};
    }
  } else if (auth == Auth::required) {
    throw Refusal{status::notLoggedIn};
  }
}

void GameServer::serve(const httplib::Request& req, httplib::Response& res, Auth auth,
                       const std::function<nlohmann::json(Call&)>& work, size_t maxBody,
                       bool database, Locking locking, void (*prepare)(Call&)) {
  const auto started = std::chrono::steady_clock::now();
  const uint64_t id = nextRequestId_++;
  nlohmann::json reply;
  int httpStatus = 200;
  if (req.body.size() > maxBody) {
    reply = failure(status::badRequest);
    httpStatus = 413;
  } else {
    try {
      reply = database || auth != Auth::none ? runWithRetry(req, auth, work, locking, prepare)
                                             : runWithoutStorage(req, work);
    } catch (const Refusal& refusal) {
      reply = failure(refusal.code);
    } catch (const StorageConflict& error) {
      std::fprintf(stderr,
                   "game-server #%llu %s: still conflicting after %d runs, answered 503: %s\n",
                   static_cast<unsigned long long>(id), req.path.c_str(), options_.conflictAttempts,
                   error.what());
      reply = failure(status::badRequest);
      httpStatus = 503;
    } catch (const StorageLost& error) {
      std::fprintf(stderr, "game-server #%llu %s: database connection lost, answered 503: %s\n",
                   static_cast<unsigned long long>(id), req.path.c_str(), error.what());
      reply = failure(status::badRequest);
      httpStatus = 503;
    } catch (const std::exception& error) {
      // Logged even when quiet: a request that fails this way is a fault to look into.
      std::fprintf(stderr, "game-server #%llu %s failed: %s\n", static_cast<unsigned long long>(id),
                   req.path.c_str(), error.what());
      reply = failure(status::badRequest);
    }
  }
  res.status = httpStatus;
  if (httpStatus == 503) res.set_header("Retry-After", "1");
  res.set_content(reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  "application/json");
  const double elapsed =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  const auto code = reply.find("status");
  log(id, req.path, httpStatus, code != reply.end() && code->is_number() ? code->get<int>() : -1,
      elapsed);
}

void GameServer::installRoutes() {
  std::vector<Route>& routes = routes_;
  addAccountRoutes(routes);
  addPlayRoutes(routes);
  addRankRoutes(routes);
  addShopRoutes(routes);
  addSocialRoutes(routes);

  http_->set_tcp_nodelay(true);
  // The library's default options set SO_REUSEPORT, which would let a second server bind the
  // same port and take half of its connections; address reuse alone is what a restart needs.
  http_->set_socket_options([this](int socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listeningSocket_ = socket;
  });
  http_->set_keep_alive_max_count(1000);
  http_->set_keep_alive_timeout(5);
  http_->set_read_timeout(10);
  http_->set_write_timeout(10);
  http_->set_payload_max_length(static_cast<size_t>(settings_.uploadMaxBytes) + 65536);
  const int threads = settings_.threads;
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };

  for (const Route& route : routes) {
    const Handler handler = route.handler;
    const Auth auth = route.auth;
    const bool database = route.database;
    const Locking locking = route.locking;
    const auto prepare = route.prepare;
    http_->Post(std::string("/api") + route.path,
                [this, handler, auth, database, locking, prepare](const httplib::Request& req,
                                                                  httplib::Response& res) {
                  serve(req, res, auth, handler, static_cast<size_t>(settings_.bodyMaxBytes),
                        database, locking, prepare);
                });
  }
  installUploadRoutes(*this, *http_);
  installProviderRoutes(*this, *http_);
  http_->set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (res.status == 404 || res.status == 413 || res.status == 400) {
      res.set_content(failure(status::badRequest).dump(), "application/json");
    }
    log(nextRequestId_++, req.path, res.status, status::badRequest, 0.0);
  });
  http_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(failure(status::badRequest).dump(), "application/json");
      });
}

bool GameServer::bind() {
  bool bound = false;
  if (options_.port == 0) {
    port_ = http_->bind_to_any_port(settings_.host);
    bound = port_ > 0;
  } else {
    port_ = options_.port;
    bound = http_->bind_to_port(settings_.host, options_.port);
  }
  // The library listens with a queue of five: a burst of clients connecting at once (fifty
  // players, or a few on a busy machine) would have its surplus connection attempts dropped and
  // retried by the kernel only seconds later. Listening again on the socket widens the queue.
  if (bound && listeningSocket_ >= 0) ::listen(listeningSocket_, SOMAXCONN);
  return bound;
}

void GameServer::listen() { http_->listen_after_bind(); }

bool GameServer::start() {
  if (!bind()) return false;
  thread_ = std::thread([this] { listen(); });
  // Generous: on a loaded machine the thread may start late; the loop ends as soon as it runs.
  for (int i = 0; i < 60000 && !http_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return http_->is_running();
}

void GameServer::stop() {
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace server

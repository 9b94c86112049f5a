// GameServer: the HTTPS front of the stand-in server. It owns the settings, the database and the
// cpp-httplib server, routes every path of the request catalogue to its handler, checks the
// token line, wraps each request in one transaction and writes one log line per request.
#pragma once

#include "server/FormBody.h"
#include "server/ReplayVerifier.h"
#include "server/Settings.h"
#include "server/SharedClock.h"
#include "server/Storage.h"

#include <nlohmann/json.hpp>

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace server {

// Reply status codes of the server's own (the client tells 1, 26, 41, 42, 45 and 46 apart).
namespace status {
constexpr int ok = 0;
constexpr int tokenExpired = 1;
constexpr int badRequest = 2;   // missing, mistyped or oversized field
constexpr int notLoggedIn = 3;  // token line missing or unknown
constexpr int notEnoughCoins = 4;
constexpr int notFound = 5;
constexpr int notAllowed = 6;   // not your match, not your turn, not offered
constexpr int alreadyDone = 7;  // one-time grant already given
constexpr int tooOften = 8;     // rate limit
constexpr int noResults = 9;    // match without a round played yet
constexpr int noVitality = 10;
constexpr int amountMismatch = 11;  // a price or amount that is not the server's
constexpr int badReceipt = 12;
constexpr int badVerify = 13;       // match-end check value wrong
constexpr int implausible = 14;     // a score the reported game cannot give
constexpr int replayRefused = 15;   // the replay carried is cut, damaged or ran past its limit
constexpr int replayMismatch = 16;  // the replayed game does not reach what the match end claims
constexpr int replayBusy = 17;      // every replay worker busy: the match end may be sent again
constexpr int noSuchFriend = 23;
constexpr int noSuchAccount = 26;
constexpr int wrongPassword = 41;
constexpr int bannedWord = 42;
constexpr int accountExists = 43;
constexpr int nickTaken = 44;
constexpr int providerBalance = 45;
constexpr int providerLogin = 46;
}  // namespace status

// Thrown by a handler to answer a failure status; the request's transaction is rolled back.
struct Refusal {
  int code;
};

class GameServer;

// One request as a handler sees it.
class Call {
 public:
  Call(const httplib::Request& request, FormBody form, GameServer& server, Connection& db,
       int64_t now);

  const httplib::Request& request;
  const FormBody form;
  GameServer& server;
  Connection& db;
  const Settings& settings;
  const int64_t now;
  int64_t accountId = 0;  // from the token; 0 on the paths without one
  // Runs after the commit, outside the transaction, and may add to the reply: for reads of what
  // other players write at the same moment that no write of this request depends on. Inside the
  // serialisable transaction such a read (a whole rank class) would make every concurrent writer
  // in its range conflict with every other.
  void (*afterCommit)(Call&, nlohmann::json&) = nullptr;
  // What the route's `prepare` found before the transaction began (a match end's replayed game).
  std::any prepared;

  int64_t day() const { return now / 86400; }
  // The client's address: the peer's, or the last X-Forwarded-For entry when the peer is a
  // trusted balancer.
  std::string clientAddress() const;
  // Required fields; a missing or malformed one refuses the request with badRequest.
  std::string text(const char* name, size_t maxBytes) const;
  long long number(const char* name, long long low, long long high) const;
  std::string optionalText(const char* name, size_t maxBytes) const;
  long long optionalNumber(const char* name, long long fallback, long long low,
                           long long high) const;
};

using Handler = nlohmann::json (*)(Call&);

enum class Auth { none, required, optional };

// How a route's transaction holds against concurrent requests. serializable: any read-then-write.
// account: every row the handler reads to decide a write is its own account's, or a row it
// updates in place (which fails the request and runs it again if another changed it first), or a
// count it only adds to; the transaction locks the account's row first, so two requests of one
// account run one after the other, and otherwise takes no read locks (Isolation::rowLocks).
enum class Locking { serializable, account };

struct Route {
  const char* path;  // below "/api"
  Auth auth;         // required: the token line must name a live session
  Handler handler;
  bool database = true;  // false: the handler touches no table and runs outside a transaction
  Locking locking = Locking::serializable;
  // Runs first, outside the transaction (the token checked, reads only), for slow work that must
  // not hold the database's write lock: playing a match end's replay again. It leaves its
  // findings in `prepared` for the handler, or refuses.
  void (*prepare)(Call&) = nullptr;
};

// Each group of handlers adds its routes.
void addAccountRoutes(std::vector<Route>& routes);
void addPlayRoutes(std::vector<Route>& routes);
void addRankRoutes(std::vector<Route>& routes);
void addShopRoutes(std::vector<Route>& routes);
void addSocialRoutes(std::vector<Route>& routes);
// Routes that are not form posts below "/api": the screenshot upload (multipart) and the
// simulated store, payment and social-network provider pages.
void installUploadRoutes(GameServer& server, httplib::Server& http);
void installProviderRoutes(GameServer& server, httplib::Server& http);

class GameServer {
 public:
  struct Options {
    std::string dataDir;
    std::string database;                   // overrides the "database" setting when given
    int port = 0;                           // 0: any free port
    bool quiet = false;                     // no per-request log lines (load test, benchmark)
    std::function<void(Settings&)> adjust;  // tests change settings before start
    // Runs of a request that keeps meeting conflicts before it is answered "try again later".
    int conflictAttempts = 120;
  };

  explicit GameServer(Options options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds; returns false when the port cannot be bound.
  bool bind();
  // Serves on this thread until stop().
  void listen();
  // bind() and serve on a thread of its own; returns once requests are accepted.
  bool start();
  void stop();

  int port() const { return port_; }
  // The form routes below "/api" (the fuzz target drives them without a socket).
  const std::vector<Route>& routes() const { return routes_; }
  const Settings& settings() const { return settings_; }
  Storage& storage() { return *storage_; }
  ReplayVerifier& replayVerifier() { return *replayVerifier_; }
  const std::string& dataDir() const { return options_.dataDir; }
  const std::string& authorityPath() const { return authorityPath_; }
  std::string publicAddress() const;

  // Runs one request: body limit, token check (per auth), one transaction around the work,
  // refusals as failure statuses, one log line. Used by every route, form or multipart. A
  // request that still conflicts after every run, or whose database connection was lost where
  // running it again is not safe, is answered HTTP 503 with a Retry-After line: the client takes
  // it as a failed exchange and offers to send the same request again (a match end is then
  // answered from its stored reply), where a status in the reply would drop the game's result.
  void serve(const httplib::Request& request, httplib::Response& response, Auth auth,
             const std::function<nlohmann::json(Call&)>& work, size_t maxBody, bool database = true,
             Locking locking = Locking::serializable, void (*prepare)(Call&) = nullptr);

  // The database's time (SharedClock) plus advanceClock()'s offset.
  int64_t now() const;
  // Moves this process's clock (tests: a day later, a vitality period later).
  void advanceClock(int64_t seconds) { clockOffset_ += seconds; }

  // What the database's conflicts cost so far: runs rolled back and started again, and requests
  // that still conflicted after every run (answered as failures).
  struct ConflictCounts {
    uint64_t requests = 0, retries = 0, exhausted = 0;
  };
  ConflictCounts conflictCounts() const {
    return {nextRequestId_.load() - 1, conflictRetries_.load(), conflictsExhausted_.load()};
  }

 private:
  void installRoutes();
  nlohmann::json runWithRetry(const httplib::Request& req, Auth auth,
                              const std::function<nlohmann::json(Call&)>& work, Locking locking,
                              void (*prepare)(Call&));
  nlohmann::json runWithoutStorage(const httplib::Request& req,
                                   const std::function<nlohmann::json(Call&)>& work);
  static void checkToken(Call& call, Auth auth);
  void log(uint64_t id, const std::string& path, int httpStatus, int gameStatus,
           double milliseconds) const;

  Options options_;
  Settings settings_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<ReplayVerifier> replayVerifier_;
  std::unique_ptr<httplib::SSLServer> http_;
  std::vector<Route> routes_;
  std::string authorityPath_;
  std::thread thread_;
  SharedClock clock_;
  std::atomic<int64_t> clockOffset_{0};
  std::atomic<uint64_t> nextRequestId_{1};
  std::atomic<uint64_t> conflictRetries_{0};
  std::atomic<uint64_t> conflictsExhausted_{0};
  int port_ = 0;
  int listeningSocket_ = -1;  // kept to widen the accept queue after binding
};

}  // namespace server

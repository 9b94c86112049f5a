// Fuzz target: every form route of the server with an arbitrary body, as a logged-in player,
// without a socket. The first byte picks the route. Refusals are fine; a crash, a sanitizer
// report or a reply without "status" is a fault.
#include "server/GameServer.h"

#include <httplib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Holds one server on its own temporary folder and the token of a registered account. Setup and
// fuzz inputs both go through run(), which hands a request built in memory straight to serve();
// call() only puts a lookup by path in front of it.
struct Harness {
  std::string folder;
  std::unique_ptr<server::GameServer> server;
  std::string token;

  Harness() {
    char pattern[] = "/tmp/fuzz-server-XXXXXX";
    server::GameServer::Options options;
    folder = mkdtemp(pattern);
    options.dataDir = folder;
    options.quiet = true;
    options.adjust = [](server::Settings& s) { s.passwordIterations = 1; };
    server = std::make_unique<server::GameServer>(options);
    token = call("/user/reg",
                 "dev_id=0123456789&acct=fuzz&password=pw&plat_id=0&version=v&"
                 "platform=L&channel_id=1",
                 "");
    // Registration comes first because this login uses the account and password it creates. A
    // reply that is not JSON, such as the empty string call() gives for an unknown path, makes the
    // parse below throw.
    const std::string login =
        call("/user/login", "acct=fuzz&password=pw&plat_id=0&uin=&session=", "");
    token = nlohmann::json::parse(login)["token"];
  }

  ~Harness() {
    // The server is destroyed before its folder is removed; left to member destruction, it would
    // outlive the folder.
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::string call(const std::string& path, const std::string& body, const std::string& tokenLine) {
    for (const server::Route& route : server->routes()) {
      if (path != route.path) continue;
      return run(route, body, tokenLine);
    }
    return {};
  }

  std::string run(const server::Route& route, const std::string& body,
                  const std::string& tokenLine) {
    httplib::Request request;
    request.method = "POST";
    request.path = std::string("/api") + route.path;
    request.body = body;
    request.headers.emplace("Content-Type", "application/x-www-form-urlencoded");
    if (!tokenLine.empty()) request.headers.emplace("Token", tokenLine);
    httplib::Response response;
    server->serve(request, response, route.auth, route.handler, 8192);
    return response.body;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and kept for the process, so state one input leaves in the server is
  // there for the next.
  static Harness harness;
  if (size == 0) return 0;
  const auto& routes = harness.server->routes();
  // With 20 routes, a first byte of 45 picks index 5.
  const server::Route& route = routes[data[0] % routes.size()];
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string reply = harness.run(route, body, harness.token);
  // With exceptions off, malformed JSON gives a discarded value, which fails is_object() below.
  const auto parsed = nlohmann::json::parse(reply, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("status")) std::abort();
  return 0;
}

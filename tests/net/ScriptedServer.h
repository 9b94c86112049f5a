// ScriptedServer: a small HTTPS server on loopback for the transport tests. It records each
// request exactly as it arrived (method, target, header lines in order, body) and answers with
// the raw bytes a script returns, so that replies game-server cannot be made to send (broken
// JSON, cut-off bodies, wrong lengths, huge bodies, closed connections) can be tested. Its
// certificate is signed by the same kind of local CA that game-server makes.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace net_test {

struct ReceivedRequest {
  std::string method;
  std::string target;
  std::vector<std::string> headerLines;  // as sent, without the line ends
  std::string body;
  // The header line "name: value" (name compared without case); empty when absent.
  std::string header(const std::string& name) const;
};

struct ScriptedReply {
  std::string bytes;   // written as they are
  bool close = false;  // close the connection after writing
  int delayMs = 0;     // wait this long before answering
};

class ScriptedServer {
 public:
  using Script = std::function<ScriptedReply(const ReceivedRequest&)>;

  // Listens on `address` (a loopback address) on a free port.
  explicit ScriptedServer(const std::string& address = "127.0.0.1");
  ~ScriptedServer();

  void setScript(Script script);
  int port() const { return port_; }
  std::string authorityPath() const { return authority_; }
  std::string baseUrl(const std::string& host = "127.0.0.1") const;
  std::vector<ReceivedRequest> received() const;
  // TLS connections accepted so far (each one a handshake).
  int connections() const { return connections_; }

  // A whole HTTP/1.1 answer with a correct length.
  static ScriptedReply reply(int status, const std::string& body);
  // A JSON object answer with status 200.
  static ScriptedReply json(const std::string& body) { return reply(200, body); }

 private:
  void serve();
  void handle(int client);

  testing_support::TempDir folder_;
  std::string authority_;
  void* context_ = nullptr;  // SSL_CTX*
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  Script script_;
  std::vector<ReceivedRequest> received_;
  std::vector<int> clients_;             // open connections, shut down at the end
  std::vector<std::thread> connection_;  // one thread per connection
  std::thread thread_;
};

}  // namespace net_test

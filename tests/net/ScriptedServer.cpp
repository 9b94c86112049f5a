// ScriptedServer: see ScriptedServer.h. Plain blocking sockets and OpenSSL, one thread per
// connection.
#include "tests/net/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>

#include "server/Certificates.h"

namespace net_test {
namespace {

// Accepts TLS connections on a port the system picks, reads HTTP requests from them and sends back
// the bytes the current script returns. The constructor starts one thread for serve, which starts
// another for each connection to run handle. The script, the received requests and the open
// clients are shared by these threads and the test, under mutex_. The destructor ends the
// accepting thread first, then the connections.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Reads one request from `ssl` into `request`; false when the connection ended first.
bool readRequest(SSL* ssl, std::string& pending, ReceivedRequest& request) {
  char buffer[16384];
  std::size_t headEnd;
  // Bytes read beyond one request stay in `pending`, which the caller keeps for the whole
  // connection, so the next call starts with them.
  while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
    const int got = SSL_read(ssl, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(got));
  }
  const std::string head = pending.substr(0, headEnd);
  pending.erase(0, headEnd + 4);
  std::size_t lineEnd = head.find("\r\n");
  const std::string first = head.substr(0, lineEnd);
  request.method = first.substr(0, first.find(' '));
  // The target lies between the first and the last space: in "POST /a HTTP/1.1" these are at 4 and
  // 7, which gives "/a".
  const std::size_t targetStart = first.find(' ') + 1;
  request.target = first.substr(targetStart, first.rfind(' ') - targetStart);
  std::size_t length = 0;
  while (lineEnd != std::string::npos) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line =
        head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    request.headerLines.push_back(line);
    // The name with its colon is 15 characters, and stoul skips the space after it. Without this
    // header the length stays 0 and the body is empty.
    if (lower(line).rfind("content-length:", 0) == 0) length = std::stoul(line.substr(15));
  }
  while (pending.size() < length) {
    const int got = SSL_read(ssl, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(got));
  }
  request.body = pending.substr(0, length);
  pending.erase(0, length);
  return true;
}

}  // namespace

// Gives the whole first matching line, name included, whatever the case of the name; empty when
// there is none.
std::string ReceivedRequest::header(const std::string& name) const {
  const std::string prefix = lower(name) + ":";
  for (const std::string& line : headerLines) {
    if (lower(line).rfind(prefix, 0) == 0) return line;
  }
  return {};
}

ScriptedServer::ScriptedServer(const std::string& address) {
  // Writes to a client that has gone must fail, not end the test program.
  std::signal(SIGPIPE, SIG_IGN);
  server::CertificatePaths paths = server::ensureCertificates(folder_.path());
  authority_ = paths.authority;
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate_chain_file(context, paths.certificate.c_str());
  SSL_CTX_use_PrivateKey_file(context, paths.privateKey.c_str(), SSL_FILETYPE_PEM);
  context_ = context;

  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // The port stays 0, so bind takes a free one, and getsockname below reads back which.
  sockaddr_in where{};
  where.sin_family = AF_INET;
  ::inet_pton(AF_INET, address.c_str(), &where.sin_addr);
  ::bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where);
  ::listen(listener_, 16);
  socklen_t size = sizeof where;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&where), &size);
  port_ = ntohs(where.sin_port);
  script_ = [](const ReceivedRequest&) { return json(R"({"status":0})"); };
  // Started last, because the new threads use the listener, the context and the script set above.
  thread_ = std::thread([this] { serve(); });
}

ScriptedServer::~ScriptedServer() {
  // Set before the shutdown that wakes the blocked accept. Once this thread is joined, no
  // connection can be added.
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  thread_.join();
  {
    // Released before the joins below, since each connection thread needs the mutex to remove its
    // client.
    std::lock_guard lock(mutex_);
    for (int client : clients_) ::shutdown(client, SHUT_RDWR);
  }
  for (std::thread& connection : connection_) connection.join();
  ::close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

// Takes effect from the next request read; one already being answered keeps its copy of the old
// script.
void ScriptedServer::setScript(Script script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

std::string ScriptedServer::baseUrl(const std::string& host) const {
  return "https://" + host + ":" + std::to_string(port_);
}

std::vector<ReceivedRequest> ScriptedServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

ScriptedReply ScriptedServer::reply(int status, const std::string& body) {
  ScriptedReply answer;
  // Content-Length counts the body's bytes, so the client finds the end of the reply while the
  // connection stays open.
  answer.bytes = "HTTP/1.1 " + std::to_string(status) +
                 " Scripted\r\nContent-Type: "
                 "application/json\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\n\r\n" + body;
  return answer;
}

void ScriptedServer::serve() {
  while (!stopping_) {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    std::lock_guard lock(mutex_);
    // Listed before its thread starts, so that the thread finds the entry to erase when it ends.
    clients_.push_back(client);
    connection_.emplace_back([this, client] {
      handle(client);
      // Erasing and closing under one lock keeps the destructor from shutting down a descriptor
      // number that has been closed and reused.
      std::lock_guard done(mutex_);
      clients_.erase(std::find(clients_.begin(), clients_.end(), client));
      ::close(client);
    });
  }
}

void ScriptedServer::handle(int client) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(ssl, client);
  if (SSL_accept(ssl) == 1) {
    ++connections_;
    std::string pending;
    for (;;) {
      ReceivedRequest request;
      if (!readRequest(ssl, pending, request)) break;
      Script script;
      {
        // The request is recorded before it is answered. The script is copied so that it runs, and
        // any delay passes, without holding the mutex.
        std::lock_guard lock(mutex_);
        received_.push_back(request);
        script = script_;
      }
      const ScriptedReply answer = script(request);
      if (answer.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
      std::size_t written = 0;
      while (written < answer.bytes.size()) {
        // SSL_write takes an int length, so a large reply goes out in pieces of at most 1 MiB.
        const int step = SSL_write(
            ssl, answer.bytes.data() + written,
            static_cast<int>(std::min<std::size_t>(answer.bytes.size() - written, 1 << 20)));
        if (step <= 0) break;
        written += static_cast<std::size_t>(step);
      }
      if (answer.close || written < answer.bytes.size()) break;
    }
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
}

}  // namespace net_test

// HttpClient: the engine's asynchronous HTTP client on libcurl. Requests are performed on two
// worker threads that share one connection cache and TLS session cache (keep-alive: a burst of
// requests to one host costs one TLS handshake; a slow exchange does not hold up the next one);
// each completion is handed to the main thread through the director's scheduler. The workers
// never touch game state. TLS peer and host-name verification are always on and only HTTPS is
// spoken; the CA bundle is a setting of the caller.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpRequest {
  std::string url;
  std::string body;                  // sent as a form body (POST)
  std::vector<std::string> headers;  // complete "Name:value" lines, in order
  // When not empty the request is a multipart form of these parts instead of `body`.
  struct Part {
    std::string name;
    std::string value;     // a text part
    std::string filePath;  // a file part when not empty (sent under its file name)
  };
  std::vector<Part> parts;
  // A longer reply is cut off and reported as a failure.
  std::size_t maxReplyBytes = 4 * 1024 * 1024;
};

struct HttpResponse {
  unsigned long exchange = 0;  // the number `send` returned
  // The transfer completed and the server answered with a 2xx status.
  bool succeeded = false;
  long responseCode = 0;  // 0 when no answer arrived
  std::string body;
  std::string errorText;  // why it failed; empty on success
};

// Stands between send() and the workers, on the main thread: a replay recorder wraps `done` to
// note each reply and the frame it came in; a replay player takes the exchange over and answers
// it with the recorded reply instead of the network.
class HttpExchangeHook {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  virtual ~HttpExchangeHook() = default;
  // True when the hook answers the exchange itself (then calling `done` on the main thread);
  // false to let it go to the network, `done` possibly wrapped.
  virtual bool takeExchange(unsigned long exchange, const HttpRequest& request, Callback& done) = 0;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  // One hook at a time (null: none); it must outlive its registration.
  void setExchangeHook(HttpExchangeHook* hook) { hook_ = hook; }
  HttpExchangeHook* getExchangeHook() const { return hook_; }

  static HttpClient& getInstance();

  // The CA bundle that server certificates are verified against; empty: the system's bundle.
  // Takes effect for requests sent afterwards.
  void setCertificateAuthority(const std::string& path);
  std::string certificateAuthority() const;

  // Queues `request` for the worker and returns its exchange number (never 0). `done` runs on
  // the main thread, at the scheduler's next tick after the exchange ends.
  unsigned long send(HttpRequest request, Callback done);

  // Performs `request` on the calling thread with a handle of its own (the screenshot upload,
  // which waits for its answer).
  HttpResponse perform(const HttpRequest& request);

  // Exchanges queued or running on the workers.
  std::size_t pending() const;

  // Exchanges ended so far (their completions handed to the main thread). A loop that has no
  // frames to draw meanwhile (a benchmark, a tool) sleeps in waitForDeliveryAfter until the
  // count passes what it saw, instead of spinning; false when `timeout` passed first.
  unsigned long deliveries() const;
  bool waitForDeliveryAfter(unsigned long seen, std::chrono::milliseconds timeout);

  ~HttpClient();

 private:
  HttpClient();
  void work();
  HttpExchangeHook* hook_ = nullptr;

  static constexpr int kWorkers = 2;

  struct Job {
    unsigned long exchange;
    HttpRequest request;
    Callback done;
  };

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable delivered_;
  std::atomic<unsigned long> deliveries_{0};
  std::atomic<std::size_t> queued_{0};    // the length of queue_, readable without the lock
  std::atomic<std::size_t> spinning_{0};  // workers looking for work before they sleep
  std::deque<Job> queue_;
  std::size_t running_ = 0;
  std::atomic<bool> stopping_{false};  // set at exit: running exchanges stop too
  unsigned long nextExchange_ = 1;
  std::string authority_;
  // The connection, session and name caches the workers share (a CURLSH*), and its locks.
  void* share_ = nullptr;
  std::mutex shareLocks_[8];  // one per kind of shared data
  std::vector<std::thread> workers_;
};

}  // namespace engine

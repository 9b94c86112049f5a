// HttpClient: the libcurl exchange behind the engine's HTTP client (see HttpClient.h).
#include "engine/io/HttpClient.h"

#include <curl/curl.h>
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct ReplySink {
  std::string* body;
  std::size_t limit;
  bool overflowed = false;
};

size_t collectReply(char* data, size_t size, size_t count, void* user) {
  ReplySink& sink = *static_cast<ReplySink*>(user);
  const size_t bytes = size * count;
  if (sink.body->size() + bytes > sink.limit) {
    sink.overflowed = true;
    return 0;  // makes curl stop with a write error
  }
  sink.body->append(data, bytes);
  return bytes;
}

// One exchange on `handle`; with `share` its connection stays in the shared cache for the next.
HttpResponse exchange(CURL* handle, CURLSH* share, const HttpRequest& request,
                      const std::string& authority, const std::atomic<bool>* stopping) {
  HttpResponse response;
  curl_easy_reset(handle);  // keeps the connection cache, forgets the previous options
  if (share) curl_easy_setopt(handle, CURLOPT_SHARE, share);
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  ReplySink sink{&response.body, request.maxReplyBytes};

  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!authority.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, authority.c_str());
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collectReply);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  // No total time-out (an exchange may be slow), but a dead peer must not hold the worker for
  // ever: a connection that cannot be made in 30 s, or that stalls for 60 s, fails.
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
  if (stopping) {
    // At exit an exchange in progress is abandoned rather than waited for.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, stopping);
    curl_easy_setopt(
        handle, CURLOPT_XFERINFOFUNCTION,
        +[](void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
          return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
        });
  }

  curl_slist* headers = nullptr;
  for (const std::string& line : request.headers)
    headers = curl_slist_append(headers, line.c_str());
  headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);

  curl_mime* form = nullptr;
  if (!request.parts.empty()) {
    form = curl_mime_init(handle);
    for (const HttpRequest::Part& part : request.parts) {
      curl_mimepart* field = curl_mime_addpart(form);
      curl_mime_name(field, part.name.c_str());
      if (!part.filePath.empty()) {
        curl_mime_filedata(field, part.filePath.c_str());
      } else {
        curl_mime_data(field, part.value.data(), part.value.size());
      }
    }
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, form);
  } else {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.c_str());
  }

  const CURLcode result = curl_easy_perform(handle);
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.responseCode);
  curl_slist_free_all(headers);
  if (form) curl_mime_free(form);

  if (sink.overflowed) {
    response.errorText = "reply larger than " + std::to_string(request.maxReplyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    response.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
  } else if (response.responseCode < 200 || response.responseCode > 299) {
    response.errorText = "HTTP status " + std::to_string(response.responseCode);
  } else {
    response.succeeded = true;
  }
  if (!response.succeeded) response.body.clear();
  return response;
}

// A peer that closes a kept-alive connection makes the next write raise SIGPIPE, which would
// end the game. libcurl does not guard against it when told not to use signals (as threads
// must), so the threads that talk to servers keep it blocked: the write then fails as an error.
void blockBrokenPipeSignal() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void relaxProcessor() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Waking a sleeping thread costs about as much as a whole exchange on loopback: a thread that
// expects work at once looks for it for up to a millisecond before it sleeps.
template <class Condition>
bool spinUntil(Condition condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(1000);
  do {
    for (int i = 0; i < 64; ++i) {
      if (condition()) return true;
      relaxProcessor();
    }
  } while (std::chrono::steady_clock::now() < until);
  return condition();
}

}  // namespace

HttpClient& HttpClient::getInstance() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURLSH* share = curl_share_init();
  if (share) {
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_USERDATA, shareLocks_);
    curl_share_setopt(
        share, CURLSHOPT_LOCKFUNC, +[](CURL*, curl_lock_data data, curl_lock_access, void* user) {
          static_cast<std::mutex*>(user)[data % 8].lock();
        });
    curl_share_setopt(
        share, CURLSHOPT_UNLOCKFUNC, +[](CURL*, curl_lock_data data, void* user) {
          static_cast<std::mutex*>(user)[data % 8].unlock();
        });
  }
  share_ = share;
  for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { work(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  if (share_) curl_share_cleanup(static_cast<CURLSH*>(share_));
}

void HttpClient::setCertificateAuthority(const std::string& path) {
  std::lock_guard lock(mutex_);
  authority_ = path;
}

std::string HttpClient::certificateAuthority() const {
  std::lock_guard lock(mutex_);
  return authority_;
}

unsigned long HttpClient::send(HttpRequest request, Callback done) {
  unsigned long number;
  std::size_t waiting;
  {
    std::lock_guard lock(mutex_);
    number = nextExchange_++;
  }
  if (hook_ != nullptr && hook_->takeExchange(number, request, done)) return number;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Job{number, std::move(request), std::move(done)});
    waiting = queue_.size();
    queued_ = waiting;
  }
  // A worker looking for work takes it without being woken (it checks the queue under the lock
  // before it sleeps); a sleeping one is woken only for work no looking worker will take.
  if (spinning_ < waiting) wake_.notify_one();
  return number;
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
  HttpResponse response;
  const std::string authority = certificateAuthority();
  // On a thread of its own, so that the caller's signal mask stays as it is.
  std::thread([&] {
    blockBrokenPipeSignal();
    EasyHandle handle(curl_easy_init());
    if (!handle) {
      response.errorText = "no connection handle";
      return;
    }
    response = exchange(handle.get(), nullptr, request, authority, nullptr);
  }).join();
  return response;
}

unsigned long HttpClient::deliveries() const { return deliveries_; }

bool HttpClient::waitForDeliveryAfter(unsigned long seen, std::chrono::milliseconds timeout) {
  if (spinUntil([&] { return deliveries_ != seen; })) return true;
  std::unique_lock lock(mutex_);
  return delivered_.wait_for(lock, timeout, [&] { return deliveries_ != seen; });
}

std::size_t HttpClient::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + running_;
}

void HttpClient::work() {
  blockBrokenPipeSignal();
  EasyHandle handle(curl_easy_init());
  for (;;) {
    Job job;
    std::string authority;
    {
      // The next request of a burst is usually sent at once after the last reply arrived.
      ++spinning_;
      spinUntil([this] { return queued_ != 0; });
      --spinning_;
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;  // queued requests are abandoned at exit
      job = std::move(queue_.front());
      queue_.pop_front();
      queued_ = queue_.size();
      ++running_;
      authority = authority_;
    }
    HttpResponse response;
    if (handle) {
      response =
          exchange(handle.get(), static_cast<CURLSH*>(share_), job.request, authority, &stopping_);
    } else {
      response.errorText = "no connection handle";
    }
    response.exchange = job.exchange;
    if (job.done) {
      Director::getInstance().getScheduler().performInMainThread(
          [done = std::move(job.done), response = std::move(response)] { done(response); });
    }
    {
      std::lock_guard lock(mutex_);
      --running_;
      ++deliveries_;
    }
    delivered_.notify_all();
  }
}

}  // namespace engine

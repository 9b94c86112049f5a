// The client's transport on loopback: 200 sequential version checks through CClientNet (header
// lines, the outstanding list, the hand-over to the main thread, the reply handling) against the
// same 200 through one bare reused libcurl handle, in the same run. The counter "ratio" is the
// transport's requests per second over the bare handle's (goal: at least 0.8).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "net/CClientNet.h"
#include "net/CNetDelegate.h"
#include "net/NetSettings.h"
#include "server/GameServer.h"

namespace {

constexpr int kRequests = 200;

struct Server {
  std::string folder;
  std::unique_ptr<server::GameServer> game;
  std::string base;
  std::string authority;

  Server() {
    char pattern[] = "/tmp/bench-net-XXXXXX";
    folder = mkdtemp(pattern);
    server::GameServer::Options options;
    options.dataDir = folder;
    options.quiet = true;
    game = std::make_unique<server::GameServer>(options);
    game->start();
    const std::string address = "127.0.0.1:" + std::to_string(game->port());
    base = "https://" + address + "/api";
    authority = game->authorityPath();
    engine::FileUtils::getInstance().setWritablePath(folder + "/client/");
    NetSettings& settings = NetSettings::edit();
    settings.serverAddress = address;
    settings.caFile = authority;
  }
  ~Server() {
    game->stop();
    std::filesystem::remove_all(folder);
  }
};

Server& server() {
  static Server instance;
  return instance;
}

// The client logs two lines per request; the benchmark's own output stays readable.
struct QuietLog {
  int saved = dup(2);
  QuietLog() {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  ~QuietLog() {
    dup2(saved, 2);
    close(saved);
  }
};

double clientNetRun() {
  CNetDelegate* delegate = CNetDelegate::getInst();
  CClientNet* net = CClientNet::getInst();
  engine::HttpClient& client = engine::HttpClient::getInstance();
  engine::Scheduler& scheduler = engine::Director::getInstance().getScheduler();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRequests; ++i) {
    // The version check's reply replaces the base address with the server's own: the same.
    delegate->requestCheckVersion(0, 1000001);
    // No frames to draw here: sleep until the reply is handed over, then handle it.
    for (;;) {
      const unsigned long seen = client.deliveries();
      scheduler.runHandedOverWork();
      if (net->inFlight() == 0) break;
      client.waitForDeliveryAfter(seen, std::chrono::milliseconds(100));
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t discard(char*, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(size * count, ' ');
  return size * count;
}

double bareCurlRun(CURL* handle, const std::vector<std::string>& headerLines) {
  const std::string url = server().base + "/game/check_version";
  const std::string body = "version=v1.06.001&platform_id=0&channel_id=1000001";
  curl_slist* headers = nullptr;
  for (const std::string& line : headerLines) headers = curl_slist_append(headers, line.c_str());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRequests; ++i) {
    std::string reply;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_CAINFO, server().authority.c_str());
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
    if (curl_easy_perform(handle) != CURLE_OK) std::abort();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  curl_slist_free_all(headers);
  return seconds;
}

void BM_VersionChecksClientNetOverBareCurl(benchmark::State& state) {
  server();
  CClientNet::tagPostInfo sample;
  sample.userAgentHeader = CNetDelegate::getInst()->getUserAgent();
  sample.promotionHeader = CNetDelegate::getInst()->getPromotionId();
  const std::vector<std::string> headerLines = CClientNet::headerLines(sample);
  CURL* bare = curl_easy_init();
  double clientSeconds = 0;
  double bareSeconds = 0;
  {
    QuietLog quiet;
    clientNetRun();  // warm: connection, handshake and the first replies
    bareCurlRun(bare, headerLines);
    for (auto _ : state) {
      clientSeconds += clientNetRun();
      bareSeconds += bareCurlRun(bare, headerLines);
    }
  }
  curl_easy_cleanup(bare);
  const double runs = static_cast<double>(state.iterations());
  state.counters["clientnet_rps"] = kRequests * runs / clientSeconds;
  state.counters["bare_rps"] = kRequests * runs / bareSeconds;
  state.counters["ratio"] = bareSeconds / clientSeconds;
}

BENCHMARK(BM_VersionChecksClientNetOverBareCurl)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

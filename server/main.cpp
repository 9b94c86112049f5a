// game-server: the stand-in game server program. Reads its arguments, prepares the data folder
// (settings, certificates, database) and serves HTTPS on loopback until it is stopped.
#include "server/GameServer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler only writes a byte into this pipe (write is async-signal-safe); a thread of the
// program reads it and stops the server outside the signal's context.
int stopPipe[2] = {-1, -1};

void onSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
  errno = saved;
}

int usage() {
  std::fprintf(stderr,
               "usage: game-server --data DIR [--database ADDRESS] [--port N] [--quiet]\n"
               "                   [--replay-check PROGRAM --replay-resources DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  server::GameServer::Options options;
  std::string replayCheck, replayResources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--data" && i + 1 < argc) {
      options.dataDir = argv[++i];
    } else if (arg == "--database" && i + 1 < argc) {
      options.database = argv[++i];
    } else if (arg == "--port" && i + 1 < argc) {
      char* end = nullptr;
      const long port = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) return usage();
      options.port = static_cast<int>(port);
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--replay-check" && i + 1 < argc) {
      replayCheck = argv[++i];
    } else if (arg == "--replay-resources" && i + 1 < argc) {
      replayResources = argv[++i];
    } else {
      return usage();
    }
  }
  if (options.dataDir.empty() || replayCheck.empty() != replayResources.empty()) return usage();
  // The verifier named here wins over the settings file's.
  if (!replayCheck.empty()) {
    options.adjust = [replayCheck, replayResources](server::Settings& settings) {
      settings.replayCheckPath = replayCheck;
      settings.replayCheckResources = replayResources;
    };
  }
  try {
    server::GameServer gameServer(options);
    if (!gameServer.bind()) {
      std::fprintf(stderr, "game-server: cannot listen on %s:%d\n",
                   gameServer.settings().host.c_str(), options.port);
      return 1;
    }
    if (::pipe2(stopPipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the signals");
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    std::atomic<bool> served{false};
    std::thread stopper([&gameServer, &served] {
      char byte = 0;
      while (::read(stopPipe[0], &byte, 1) < 0 && errno == EINTR) {
      }
      if (byte != 1) return;
      // A signal that comes before listen() has started would be lost: the library's stop does
      // nothing while it is not running yet. Ask again until listen() has returned.
      while (!served.load()) {
        gameServer.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    std::fprintf(stderr, "game-server: https://%s:%d/api (CA %s)\n",
                 gameServer.settings().host.c_str(), gameServer.port(),
                 gameServer.authorityPath().c_str());
    gameServer.listen();
    served = true;
    // Served to the end without a signal (the listener failed): release the stopper thread.
    const char done = 0;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &done, 1);
    stopper.join();
    // One line at the end even when quiet: how often requests met a conflict of the database.
    const auto counts = gameServer.conflictCounts();
    std::fprintf(stderr,
                 "game-server: stopped after %llu requests, %llu conflict retries, %llu gave up\n",
                 static_cast<unsigned long long>(counts.requests),
                 static_cast<unsigned long long>(counts.retries),
                 static_cast<unsigned long long>(counts.exhausted));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "game-server: %s\n", error.what());
    return 1;
  }
  return 0;
}

// game-server: the stand-in game server program. Reads its arguments, prepares the data folder
// (settings, certificates, database) and serves HTTPS on loopback until it is stopped.
#include "server/GameServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

server::GameServer* running = nullptr;

void onSignal(int) {
  if (running) running->stop();
}

int usage() {
  std::fprintf(stderr, "usage: game-server --data DIR [--database ADDRESS] [--port N] [--quiet]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  server::GameServer::Options options;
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
    } else {
      return usage();
    }
  }
  if (options.dataDir.empty()) return usage();
  try {
    server::GameServer gameServer(options);
    if (!gameServer.bind()) {
      std::fprintf(stderr, "game-server: cannot listen on %s:%d\n",
                   gameServer.settings().host.c_str(), options.port);
      return 1;
    }
    running = &gameServer;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::fprintf(stderr, "game-server: https://%s:%d/api (CA %s)\n",
                 gameServer.settings().host.c_str(), gameServer.port(),
                 gameServer.authorityPath().c_str());
    gameServer.listen();
    running = nullptr;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "game-server: %s\n", error.what());
    return 1;
  }
  return 0;
}

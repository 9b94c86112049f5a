// Platform: the base platform's defaults and the manager that holds the installed one.
#include "app/Platform.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

#include "engine/core/Log.h"

void Platform::appExit() {
  engine::log("Platform: application exit");
  std::exit(0);
}

void Platform::openURL(const std::string& url, bool exitAfter) {
  // appExit is virtual, so a platform that overrides only appExit still ends in its own way here.
  if (exitAfter) appExit();
}

bool Platform::secureRandom(void* buffer, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    // getrandom may deliver fewer bytes than asked, so the loop goes on behind them: 300 wanted
    // and 256 given leaves 44 for the next call. After a failure the buffer may be partly filled
    // and must not be used.
    const ssize_t got = getrandom(bytes, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      engine::log("Platform: the secure random source failed (errno %d)", errno);
      return false;
    }
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

PlatformMgr& PlatformMgr::getInstance() {
  static PlatformMgr manager;
  return manager;
}

void PlatformMgr::setPlatform(std::unique_ptr<Platform> platform) {
  platform_ = std::move(platform);
}

Platform* PlatformMgr::getPlatform() {
  if (!platform_) platform_ = std::make_unique<Platform>();
  return platform_.get();
}

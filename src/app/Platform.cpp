// Platform: the base platform's defaults and the manager that holds the installed one.
#include "app/Platform.h"

#include <cstdlib>

#include "engine/core/Log.h"

void Platform::appExit() {
  engine::log("Platform: application exit");
  std::exit(0);
}

void Platform::openURL(const std::string& url, bool exitAfter) {
  if (exitAfter) appExit();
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

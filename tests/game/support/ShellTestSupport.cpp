// ShellTestSupport: the shell tests' boot options, recording platform, offline network and
// recording screen.
#include "tests/game/support/ShellTestSupport.h"

#include <memory>

#include "Public/CommonFunc.h"
#include "app/AppDelegate.h"
#include "net/CNetDelegate.h"

namespace shell_test {

testing_support::BootOptions gameBootOptions() {
  testing_support::BootOptions options;
  // The paths must be in the options before the caller boots the harness with them, because the
  // options are all that boot receives.
  options.searchPaths = AppDelegate::searchPaths("Simple");
  return options;
}

OfflineNetwork::OfflineNetwork() {
  // The lambda holds a bare pointer to this object and appends each request's URL in the order
  // asked.
  CNetDelegate::getInst()->setRequestObserver(
      [this](const CClientNet::tagPostInfo& request) { urls_.push_back(request.url); });
}

// Replaces the observer with an empty one. Left in place, it would push into a destroyed vector at
// the next request.
OfflineNetwork::~OfflineNetwork() { CNetDelegate::getInst()->setRequestObserver({}); }

RecordingPlatform* installRecordingPlatform(int channel, int account) {
  auto platform = std::make_unique<RecordingPlatform>(channel, account);
  // The pointer is taken before the move, since the unique_ptr is null afterwards. The manager
  // then owns the object, so callers must not delete it.
  RecordingPlatform* raw = platform.get();
  PlatformMgr::getInstance().setPlatform(std::move(platform));
  return raw;
}

void RecordingScreen::note(const char* what, engine::Vec2 p) {
  // Coordinates are rounded to whole points, so a short touch at (320, 480) reads "short 320,480".
  events.push_back(CommonFunc::formatString("%s %.0f,%.0f", what, p.x, p.y));
}

void RecordingScreen::touchSlide(engine::Vec2 start, engine::Vec2 end) {
  events.push_back(
      CommonFunc::formatString("slide %.0f,%.0f-%.0f,%.0f", start.x, start.y, end.x, end.y));
}

void RecordingScreen::lostControll() {
  // The base class handles the change first, then the tag is logged to tell screens apart.
  CBaseUI::lostControll();
  controlLog().push_back("lost " + std::to_string(getTag()));
}

void RecordingScreen::onControll() {
  CBaseUI::onControll();
  controlLog().push_back("on " + std::to_string(getTag()));
}

std::vector<std::string>& RecordingScreen::controlLog() {
  // One list serves the whole process and is never emptied here, so entries from an earlier test
  // remain until a caller clears them.
  static std::vector<std::string> log;
  return log;
}

}  // namespace shell_test

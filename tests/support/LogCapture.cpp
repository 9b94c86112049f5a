// LogCapture: a nesting log sink for tests (see the header).
#include "tests/support/LogCapture.h"

#include "engine/core/Log.h"

namespace testing_support {
namespace {
// The capture that holds the sink now; touched only by constructors and destructors, which run
// on the test's own thread.
LogCapture* active = nullptr;
}  // namespace

LogCapture::LogCapture() : previous_(active) {
  active = this;
  engine::setLogSink([this](const std::string& line) { receive(line); });
}

LogCapture::~LogCapture() {
  active = previous_;
  if (LogCapture* outer = previous_) {
    engine::setLogSink([outer](const std::string& line) { outer->receive(line); });
  } else {
    engine::setLogSink({});
  }
}

void LogCapture::receive(const std::string& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

int LogCapture::count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int found = 0;
  for (const std::string& line : lines_) found += line.find(fragment) != std::string::npos;
  return found;
}

std::string LogCapture::firstStartingWith(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  for (const std::string& line : lines_) {
    if (line.starts_with(prefix)) return line;
  }
  return {};
}

std::string LogCapture::firstContaining(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const std::string& line : lines_) {
    if (line.find(fragment) != std::string::npos) return line;
  }
  return {};
}

std::string LogCapture::text() const {
  std::lock_guard lock(mutex_);
  std::string joined;
  for (const std::string& line : lines_) joined += line + '\n';
  return joined;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace testing_support

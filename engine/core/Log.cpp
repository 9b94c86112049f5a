// Log: formatted lines to standard error and to the installed sink.
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace engine {
namespace {
// Formats a message in full, then writes it to standard error and the sink under one mutex, so
// lines from several threads do not mix. The same mutex guards the sink slot and the set of
// messages logOnce has seen. Assertion reports go through log as well.
std::mutex logMutex;
std::function<void(const std::string&)>& sinkSlot() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
}  // namespace

void log(const char* format, ...) {
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  // The first vsnprintf uses up its argument list, so a copy is kept for a second pass. A
  // 1023-character line fits the buffer; 1024 characters need that pass.
  va_list again;
  va_copy(again, arguments);
  int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  std::string line;
  if (length >= static_cast<int>(sizeof buffer)) {
    // A long line (a server reply, say) is kept whole rather than cut at the buffer's end.
    line.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(line.data(), line.size(), format, again);
    line.pop_back();
  } else if (length > 0) {
    line.assign(buffer, static_cast<std::size_t>(length));
  }
  va_end(again);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  std::lock_guard lock(logMutex);
  std::fprintf(stderr, "%s\n", line.c_str());
  // The sink runs with the mutex held, so it must not log or replace the sink.
  if (sinkSlot()) sinkSlot()(line);
}

void logOnce(const std::string& message) {
  static std::set<std::string> seen;
  {
    // The lock ends with this block because log takes the same mutex.
    std::lock_guard lock(logMutex);
    if (!seen.insert(message).second) return;
  }
  log("%s", message.c_str());
}

void setLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(logMutex);
  sinkSlot() = std::move(sink);
}

void logAssert(const char* expression, const char* file, const char* function, int line) {
  log("Assert failed: %s (%s, %s, line %d)", expression, file, function, line);
}

void assertionFailed(const char* expression, const char* file, const char* function, int line) {
  logAssert(expression, file, function, line);
#if defined(GAME_SANITIZED)
  std::abort();
#endif
}

}  // namespace engine

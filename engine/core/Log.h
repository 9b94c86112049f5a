// Log: the engine's one logging call, printf-style. Lines go to standard error and to an optional
// sink that tests install to read what was logged.
#pragma once

#include <functional>
#include <string>

namespace engine {

[[gnu::format(printf, 1, 2)]] void log(const char* format, ...);

// Logs `message` only the first time it is seen in this process (missing content, for example).
void logOnce(const std::string& message);

// Receives every logged line (without the trailing newline). Pass {} to remove it.
void setLogSink(std::function<void(const std::string&)> sink);

// The game's assertion message: logs "Assert failed: ..." with file, function and line and goes
// on. The game's own reports of misuse it survives (a schedule started twice) call it directly.
void logAssert(const char* expression, const char* file, const char* function, int line);

// A broken invariant: logged as logAssert does. The sanitizer build, which runs the tests, then
// aborts, so that a test breaking an invariant fails; a release build goes on.
void assertionFailed(const char* expression, const char* file, const char* function, int line);

}  // namespace engine

#define ENGINE_ASSERT(condition)                                                         \
  do {                                                                                   \
    if (!(condition)) ::engine::assertionFailed(#condition, __FILE__, __func__, __LINE__); \
  } while (0)

// LogCapture: the engine's log lines while it lives, for tests that check what was logged.
//   testing_support::LogCapture log;          // in the test body or as a fixture member
//   ...code that logs...
//   EXPECT_EQ(log.count("Missing picture"), 1) << log.text();
// It takes over the log sink on construction and gives it back to the capture that held it
// before (if any) when it goes out of scope, so captures nest. Lines logged from other threads
// (the HTTP client's worker) are kept too.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Every line so far, in order, without its newline.
  std::vector<std::string> lines() const;
  // The number of lines holding `fragment`.
  int count(std::string_view fragment) const;
  bool contains(std::string_view fragment) const { return count(fragment) > 0; }
  // The first line that starts with `prefix` / holds `fragment`; empty when there is none.
  std::string firstStartingWith(std::string_view prefix) const;
  std::string firstContaining(std::string_view fragment) const;
  // Every line, each followed by a newline (for failure messages).
  std::string text() const;
  void clear();

 private:
  void receive(const std::string& line);

  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  LogCapture* previous_;
};

}  // namespace testing_support

// ChildProcess: a program a test starts (fork and exec) and always ends: killed and reaped when
// the object goes, however the test ends. Its stderr and stdout go to a log file, which the test
// reads for the program's banner and shows when something fails.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace testing_support {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { kill(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `arguments[0]` with the rest as its arguments, this process's environment plus
  // `environment` ("NAME=value", later entries win) and its output appended to `logPath`. A
  // descriptor in `inherit` is handed to the child as descriptor 3. False when fork fails.
  bool start(const std::vector<std::string>& arguments, const std::string& logPath,
             const std::vector<std::string>& environment = {}, int inherit = -1);
  // SIGKILL (or `signal`) and reap; nothing when it is not running.
  void kill(int signal = 9);
  // Waits up to `seconds` for the program to end by itself; its wait status, or -1.
  int waitExit(double seconds);
  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& logPath() const { return logPath_; }

 private:
  pid_t pid_ = -1;
  std::string logPath_;
};

// The first line of the file that starts with `prefix`, waiting up to `seconds` for it; empty
// when none came.
std::string waitForLine(const std::string& path, const std::string& prefix, double seconds);
// The whole file (for failure messages).
std::string readFile(const std::string& path);

}  // namespace testing_support

// ChildProcess: see ChildProcess.h.
#include "tests/support/ChildProcess.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX has the program declare this itself; start() copies it to build the child's environment.
extern char** environ;

namespace testing_support {

bool ChildProcess::start(const std::vector<std::string>& arguments, const std::string& logPath,
                         const std::vector<std::string>& environment, int inherit) {
  // An object holds one child at a time: a program still running from an earlier start is ended
  // and reaped before its pid is overwritten.
  kill();
  logPath_ = logPath;
  // Everything the child needs is built before fork: between fork and exec a threaded parent's
  // child may only make async-signal-safe calls.
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool replaced = false;
    // The "=" is part of the comparison so that only whole names match: for PATH, an extra
    // "PATH_X=1" begins with "PATH_", not "PATH=", and the inherited PATH stays.
    for (const std::string& extra : environment)
      replaced = replaced || extra.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) entries.push_back(text);
  }
  entries.insert(entries.end(), environment.begin(), environment.end());
  std::vector<char*> envp, argv;
  // envp and argv point into the strings of `entries` and `args`, so neither vector may change
  // from here until exec.
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = arguments;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Close-on-exec applies to this descriptor but not to the dup2 copies, so the program keeps just
  // its stdout and stderr on the log. A log that cannot be opened also makes start() return false.
  const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (log < 0) return false;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    // The copy made by dup2 stays open across exec; a descriptor already at 3 is told so.
    if (inherit == 3) ::fcntl(3, F_SETFD, 0);
    if (inherit >= 0 && inherit != 3) ::dup2(inherit, 3);
    ::execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails. _exit leaves the parent's copied stdio buffers and exit
    // handlers alone, which exit would run a second time.
    _exit(127);
  }
  ::close(log);
  // True means that the fork worked, not that the program ran: a wrong path still gives true, and
  // shows later as exit code 127.
  return pid_ > 0;
}

void ChildProcess::kill(int signal) {
  // Passing -1 or 0 on to ::kill would signal every process it may reach, or the test's own
  // process group.
  if (pid_ <= 0) return;
  ::kill(pid_, signal);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// The status is raw, to be read with WIFEXITED and WEXITSTATUS. The child is polled before the
// clock is checked, so even 0 seconds looks once.
int ChildProcess::waitExit(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (pid_ > 0) {
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      // The pid is reaped and the system may give it to another process, so a later kill() must
      // not use it.
      pid_ = -1;
      return status;
    }
    // On a timeout pid_ is kept: the program still runs, and kill() or the destructor ends it.
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// A file that does not exist reads as empty, which lets waitForLine poll for a log before it is
// created.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each poll reads the file again from its start, so a line written before the call is found as
// well. The result comes without its newline.
std::string waitForLine(const std::string& path, const std::string& prefix, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    // Only whole lines: the program may be halfway through writing the one looked for.
    const std::string text = readFile(path);
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      if (text.compare(at, prefix.size(), prefix) == 0) return text.substr(at, end - at);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::string();
}

}  // namespace testing_support

// ReplayVerifier: the pool of replay-check children (see ReplayVerifier.h).
#include "server/ReplayVerifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

// Each replay gets a child process, and the first line the child prints decides the result.
// verify() takes a worker slot under mutex_, calls run() with the mutex released, then gives the
// slot back and wakes one waiter. run() ties two pipes to the child's stdin and stdout, sends the
// packed replay, closes the input so that the child sees its end, reads the answer and collects
// the child before it judges how it ended. Sending and reading share one wall deadline, set after
// the spawn.
extern char** environ;

namespace server {

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kMaxAnswerBytes = 4096;

// Closes its descriptors when it goes, however the run ends.
struct Pipe {
  int ends[2] = {-1, -1};
  bool open() { return pipe2(ends, O_CLOEXEC) == 0; }
  void close(int end) {
    if (ends[end] >= 0) ::close(ends[end]);
    ends[end] = -1;
  }
  ~Pipe() {
    close(0);
    close(1);
  }
};

int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // poll() takes a negative timeout as "wait for ever", so a deadline already passed must give 0.
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// Waits for `events` on `fd` until the deadline; false when it passed first.
bool waitFor(int fd, short events, Clock::time_point deadline) {
  pollfd entry{fd, events, 0};
  for (;;) {
    // The time left is worked out again on each turn, so a signal that interrupts poll() does not
    // lengthen the wait.
    const int ready = ::poll(&entry, 1, millisecondsLeft(deadline));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return true;  // the read or write that follows reports it
  }
}

}  // namespace

ReplayVerifier::ReplayVerifier(Limits limits) : limits_(std::move(limits)) {
  // A child that dies before it has read its replay must not take the server with it.
  if (enabled()) ::signal(SIGPIPE, SIG_IGN);
}

ReplayVerifier::Result ReplayVerifier::verify(const std::string& packed,
                                              const std::vector<std::string>& arguments) {
  {
    std::unique_lock lock(mutex_);
    // With the default 2 workers and a queue of 8, a caller who finds 2 running and 8 waiting is
    // turned away at once. wait_for() gives up the mutex while it waits, which lets a finishing
    // run lower running_.
    if (running_ >= limits_.workers) {
      if (waiting_ >= limits_.queue) return {Status::busy, {}, "every replay worker is busy"};
      ++waiting_;
      const bool freed = freed_.wait_for(lock, std::chrono::duration<double>(limits_.wallSeconds),
                                         [this] { return running_ < limits_.workers; });
      --waiting_;
      if (!freed) return {Status::busy, {}, "no replay worker came free in time"};
    }
    ++running_;
  }
  Result result = run(packed, arguments);
  {
    std::lock_guard lock(mutex_);
    --running_;
  }
  freed_.notify_one();
  return result;
}

ReplayVerifier::Result ReplayVerifier::run(const std::string& packed,
                                           const std::vector<std::string>& arguments) const {
  Pipe input, output;
  if (!input.open() || !output.open()) return {Status::failed, {}, "no pipe for the replay"};
  std::vector<std::string> words = {limits_.program, "--resources", limits_.resources};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // posix_spawn() needs the closing null. The pointers lead into `words`, which must not change
  // until the child is started.
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe ends are O_CLOEXEC and vanish at exec; the copies dup2 makes lack that flag, so the
  // program keeps just these.
  posix_spawn_file_actions_adddup2(&actions, input.ends[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, limits_.program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    return {
        Status::failed, {}, "replay-check could not be started: " + std::string(strerror(spawned))};
  }
  input.close(0);
  // While the parent held this write end, its read() would not see end of file after the child
  // exits.
  output.close(1);
  // The CPU limit ends a replay that computes too long even while this thread is not looking.
  const rlim_t cpu = static_cast<rlim_t>(std::max(1, limits_.cpuSeconds));
  // At the soft limit the kernel sends SIGXCPU, at the hard limit one second later SIGKILL; hence
  // both signals are tested below.
  const rlimit limit{cpu, cpu + 1};
  prlimit(child, RLIMIT_CPU, &limit, nullptr);

  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(limits_.wallSeconds));
  bool late = false;
  for (size_t sent = 0; sent < packed.size() && !late;) {
    if (!waitFor(input.ends[1], POLLOUT, deadline)) {
      late = true;
      break;
    }
    const ssize_t wrote = ::write(input.ends[1], packed.data() + sent, packed.size() - sent);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;  // the child stopped reading: its answer says why
    sent += static_cast<size_t>(wrote);
  }
  input.close(1);
  std::string answer;
  while (!late && answer.size() <= kMaxAnswerBytes) {
    if (!waitFor(output.ends[0], POLLIN, deadline)) {
      late = true;
      break;
    }
    char buffer[1024];
    const ssize_t got = ::read(output.ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    answer.append(buffer, static_cast<size_t>(got));
  }
  if (late) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (late) return {Status::timedOut, {}, "the replay ran past its time limit"};
  if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))
    return {Status::timedOut, {}, "the replay ran past its CPU limit"};
  // Without a line break find() gives npos, and substr() takes the whole answer.
  const std::string line = answer.substr(0, answer.find('\n'));
  Result result;
  if (!replaycheck::parse(line, result.outcome))
    return {Status::failed,
            {},
            "replay-check answered no outcome (status " + std::to_string(status) + ")"};
  result.status = result.outcome.played ? Status::verified : Status::refused;
  result.message = result.outcome.message;
  return result;
}

}  // namespace server

// ReplayVerifier: plays the replay a match end carries again, in the replay-check program (the
// game's own rules on the headless engine), and reads back what the game reached. The game keeps
// process-wide state, so each replay runs in a child process of its own: at most `workers` at a
// time, at most `queue` more waiting for one, each held to a CPU limit (setrlimit) and a wall
// limit (then killed). The program comes from the settings, never from a request, and is started
// without a shell. Handler threads wait here; the others go on answering meanwhile.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "replaycheck/ReplayOutcome.h"

namespace server {

class ReplayVerifier {
 public:
  struct Limits {
    std::string program;    // empty: replays are not checked
    std::string resources;  // the game's Resources folder
    int workers = 2;
    int queue = 8;
    int cpuSeconds = 5;
    double wallSeconds = 10;
  };
  enum class Status {
    verified,  // played through: see the outcome
    refused,   // the program refused the replay (cut, damaged, not a match game)
    timedOut,  // past the CPU or wall limit
    busy,      // every worker busy and the queue full
    failed,    // the program could not be run or answered nonsense
  };
  struct Result {
    Status status = Status::failed;
    replaycheck::Outcome outcome;
    std::string message;  // why, for the log
  };

  explicit ReplayVerifier(Limits limits);
  bool enabled() const { return !limits_.program.empty(); }
  // Plays `packed` with the settlement facts `arguments` (after the program's --resources).
  Result verify(const std::string& packed, const std::vector<std::string>& arguments);

 private:
  Result run(const std::string& packed, const std::vector<std::string>& arguments) const;

  const Limits limits_;
  std::mutex mutex_;
  std::condition_variable freed_;
  int running_ = 0;
  int waiting_ = 0;
};

}  // namespace server

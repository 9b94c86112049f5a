// replay-check: game-server's verifier of match replays. It reads one packed replay on stdin
// (at most the size a match end may carry), plays it on the headless engine and writes one line
// on stdout (ReplayOutcome). The settlement's facts come from the server as arguments:
//   replay-check --resources DIR --level N --worn ID [--addition PERCENT]... [--config JSON]
// No network, no window, no shell; the server bounds its CPU and wall time and kills it after.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CReplayRecord.h"
#include "replaycheck/ReplayCheck.h"

namespace {

bool number(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

int usage(const char* why) {
  std::fprintf(stderr,
               "replay-check: %s\nusage: replay-check --resources DIR --level N --worn ID "
               "[--addition PERCENT]... [--config JSON] < replay\n",
               why);
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  replaycheck::SettlementFacts facts;
  std::string resources;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return usage("an option without its value");
    const char* value = argv[++i];
    double read = 0;
    if (option == "--resources") {
      resources = value;
    } else if (option == "--level" && number(value, read)) {
      facts.level = static_cast<int>(read);
    } else if (option == "--worn" && number(value, read)) {
      facts.wornPicture = static_cast<int>(read);
    } else if (option == "--addition" && number(value, read)) {
      facts.pictureAdditions.push_back(read);
    } else if (option == "--config") {
      facts.boardConfig = value;
    } else {
      return usage(("a bad option or value: " + option).c_str());
    }
  }
  if (resources.empty()) return usage("no --resources");
  // Whatever the game prints goes to stderr: the outcome line is alone on the real stdout.
  const int outcomeOut = dup(STDOUT_FILENO);
  if (outcomeOut < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;
  FILE* out = fdopen(outcomeOut, "w");
  if (out == nullptr) return 1;

  std::string packed;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    packed.append(buffer, got);
    if (packed.size() > CReplayRecord::kMaxPackedBytes) break;
  }
  std::error_code error;
  std::string folder =
      (std::filesystem::temp_directory_path(error) / "replay-check-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::fprintf(out, "refused no writable folder for the game\n");
    return 1;
  }
  const replaycheck::Outcome outcome = replaycheck::check(packed, facts, resources, folder + "/");
  std::filesystem::remove_all(folder, error);
  std::fprintf(out, "%s\n", replaycheck::describe(outcome).c_str());
  std::fflush(out);
  // The engine's singletons are left as they are: the process ends here.
  std::_Exit(outcome.played ? 0 : 2);
}

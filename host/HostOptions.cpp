// HostOptions: parsing the host's command line and handing its parts to the game and FileUtils.
#include "host/HostOptions.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace host {

namespace {

// Turns a list of argument strings into one HostOptions value, or into an error text when a word
// is unknown or its value does not fit. The small converters judge a value's text and report
// failure by returning false; parseOptions adds the message that names the option. Rules that join
// two options are checked once all words are read, so the order of those options does not matter.
// A successful result is then split up: game() copies out what the game reads, and applyFolders
// passes the folders on.
bool toNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && value >= 0;
}

// Takes base 10 with nothing after the digits: "12" gives 12, "12a" fails because strtol stops at
// the a. The range test runs on the long before the cast, and its lower end is -2147483647, so
// -2147483648 is refused. On failure `value` stays as it was.
bool toInteger(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (!end || *end != '\0' || parsed < -2147483647L || parsed > 2147483647L) return false;
  value = static_cast<int>(parsed);
  return true;
}

// Splits at the first x: "480x720" has it at 3, so "480" and "720" are parsed, while "480x720x2"
// fails on its second half "720x2". The limits 64 and 8192 are themselves allowed. A failure can
// leave `width` already overwritten, so the caller must drop the result, as parseOptions does.
bool toSize(const std::string& text, int& width, int& height) {
  std::size_t cross = text.find('x');
  if (cross == std::string::npos) return false;
  return toInteger(text.substr(0, cross), width) && toInteger(text.substr(cross + 1), height) &&
         width >= 64 && height >= 64 && width <= 8192 && height <= 8192;
}

}  // namespace

// parseOptions does not read this text, so a new option, or a changed default in HostOptions, has
// to be entered here too. main prints it to stdout for --help and to stderr after an error.
std::string usage() {
  return "usage: game [options]\n"
         "  --headless              run without a window\n"
         "  --seconds N             stop after N seconds of game time\n"
         "  --fast                  step frames back to back instead of in real time\n"
         "  --screenshot FILE       save what the screen shows after --after seconds, then stop\n"
         "  --after SECONDS         (default 1)\n"
         "  --screenshot-every S    with --screenshot-dir: save a picture every S seconds\n"
         "  --screenshot-dir DIR\n"
         "  --size WxH              window or picture size in pixels (default 480x720)\n"
         "  --autoplay              let the autoplayer play\n"
         "  --editor                open the mission map editor instead of the menu\n"
         "  --host-scene            show the host's own test scene instead of the game\n"
         "  --board                 play a generated board instead of the game\n"
         "  --mission N             play mission map N (1 … 31, 99) instead of the game; the\n"
         "                          game is recorded into the writable folder's replays/\n"
         "  --replay FILE           play a recorded mission back and check where it ends\n"
         "  --server URL            game server address\n"
         "  --ca FILE               CA bundle that the server's certificate is checked against\n"
         "  --account-type N        platform account type\n"
         "  --channel N             publisher channel\n"
         "  --language Simple|Traditional  Traditional: the publisher channel unless --channel\n"
         "  --writable DIR          folder for settings and saved files\n"
         "  --resources DIR         the game's Resources folder\n"
         "controls in the window (the mouse is one finger on the phone's screen):\n"
         "  click                   a tap: presses a button; on a board signs a cell as a mine\n"
         "                          or takes the sign off\n"
         "  drag                    a slide: on a board digs the cell it starts on; scrolls lists\n"
         "  wheel                   scrolls the list under the pointer\n"
         "  hold the button still   a long press (a quarter of a second)\n"
         "  Escape                  the phone's back key\n"
         "  F1 or M                 the phone's menu key (M only while no box takes text)\n"
         "  typing                  into the text box last clicked (Backspace, Return)\n";
}

std::optional<HostOptions> parseOptions(const std::vector<std::string>& arguments,
                                        std::string& error) {
  // Starts from the field defaults, so an option left out keeps its default and one given twice
  // ends with its last value.
  HostOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // The reference stays on the option's own word when `value` moves `i` on, so the messages
    // below still name the option.
    const std::string& option = arguments[i];
    // Takes the following word, whatever it looks like, and steps `i` over it so that the loop
    // does not read it as an option. With "--seconds" at 0 and "5" at 1, `i` becomes 1 here and
    // the loop goes on at 2.
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) {
        error = option + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (option == "--headless") {
      options.headless = true;
    } else if (option == "--autoplay") {
      options.autoplay = true;
    } else if (option == "--editor") {
      options.editor = true;
    } else if (option == "--fast") {
      options.fast = true;
    } else if (option == "--host-scene") {
      options.hostScene = true;
    } else if (option == "--board") {
      options.board = true;
    } else if (option == "--help" || option == "-h") {
      // Parsing goes on after --help, so a bad word later in the list still ends in an error.
      options.help = true;
    } else if (option == "--seconds" || option == "--after" || option == "--screenshot-every") {
      if (!value(text)) return std::nullopt;
      double number = 0;
      if (!toNumber(text, number)) {
        error = option + " needs a number of seconds, not \"" + text + "\"";
        return std::nullopt;
      }
      (option == "--seconds" ? options.seconds
       : option == "--after" ? options.after
                             : options.screenshotEvery) = number;
    } else if (option == "--account-type" || option == "--channel") {
      if (!value(text)) return std::nullopt;
      int number = 0;
      // Both targets are std::optional, so a given 0 stays distinct from an option left out.
      if (!toInteger(text, number)) {
        error = option + " needs a whole number, not \"" + text + "\"";
        return std::nullopt;
      }
      (option == "--channel" ? options.channel : options.accountType) = number;
    } else if (option == "--mission") {
      if (!value(text)) return std::nullopt;
      int number = 0;
      // 0 is refused because HostOptions::mission uses it for no mission.
      if (!toInteger(text, number) || number < 1 || number > 99) {
        error = "--mission needs a mission number from 1 to 99, not \"" + text + "\"";
        return std::nullopt;
      }
      options.mission = number;
    } else if (option == "--size") {
      if (!value(text)) return std::nullopt;
      if (!toSize(text, options.width, options.height)) {
        error = "--size needs WIDTHxHEIGHT between 64 and 8192, not \"" + text + "\"";
        return std::nullopt;
      }
    } else if (option == "--language") {
      // Stored before it is checked: a wrong word such as "simple" (the case counts) is dropped
      // with the whole result.
      if (!value(options.language)) return std::nullopt;
      if (options.language != "Simple" && options.language != "Traditional") {
        error = "--language is Simple or Traditional, not \"" + options.language + "\"";
        return std::nullopt;
      }
    } else if (option == "--screenshot") {
      if (!value(options.screenshot)) return std::nullopt;
    } else if (option == "--screenshot-dir") {
      if (!value(options.screenshotDir)) return std::nullopt;
    } else if (option == "--replay") {
      if (!value(options.replay)) return std::nullopt;
    } else if (option == "--server") {
      if (!value(options.server)) return std::nullopt;
    } else if (option == "--ca") {
      if (!value(options.caFile)) return std::nullopt;
    } else if (option == "--writable") {
      if (!value(options.writable)) return std::nullopt;
    } else if (option == "--resources") {
      if (!value(options.resources)) return std::nullopt;
    } else {
      error = "unknown option \"" + option + "\"";
      return std::nullopt;
    }
  }
  // Stands after the loop so that "--mission 3 --replay f" and the reverse order are both caught.
  if (!options.replay.empty() && (options.mission > 0 || options.autoplay)) {
    error = "--replay plays the recorded touches: no --mission or --autoplay with it";
    return std::nullopt;
  }
  // An interval of 0 means no periodic pictures and so needs no folder.
  if (options.screenshotEvery > 0 && options.screenshotDir.empty()) {
    error = "--screenshot-every needs --screenshot-dir";
    return std::nullopt;
  }
  return options;
}

GameOptions HostOptions::game() const {
  GameOptions game;
  game.serverUrl = server;
  game.caFile = caFile;
  game.mapEditor = editor;
  return game;
}

// An option given as an empty string counts as not given; each folder is set independently of the
// other.
void applyFolders(const HostOptions& options) {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  if (!options.resources.empty()) files.setResourceRoot(options.resources);
  if (!options.writable.empty()) files.setWritablePath(options.writable);
}

}  // namespace host

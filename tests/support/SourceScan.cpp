// Reading the checkout's sources (see SourceScan.h).
#include "tests/support/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace testing_support {

// Walks the source one token at a time; every branch leaves `at` behind the token it read. An
// unclosed block comment or raw string ends the scan, keeping the literals found before it.
std::vector<SourceLiteral> codeLiterals(const std::string& content) {
  std::vector<SourceLiteral> found;
  const std::size_t size = content.size();
  std::size_t at = 0;
  while (at < size) {
    const char c = content[at];
    if (c == '/' && at + 1 < size && content[at + 1] == '/') {
      at = content.find('\n', at);
      if (at == std::string::npos) break;
    } else if (c == '/' && at + 1 < size && content[at + 1] == '*') {
      at = content.find("*/", at + 2);
      if (at == std::string::npos) break;
      at += 2;
    } else if (c == 'R' && at + 1 < size && content[at + 1] == '"') {
      std::size_t open = content.find('(', at + 2);
      if (open == std::string::npos) break;
      // The raw string's own delimiter is part of its end: R"x(a)x" closes at )x", so quotes and
      // comment marks inside it are passed over.
      std::string close = ")" + content.substr(at + 2, open - at - 2) + "\"";
      at = content.find(close, open);
      if (at == std::string::npos) break;
      at += close.size();
    } else if (c == '"' || c == '\'') {
      std::string text;
      std::size_t end = at + 1;
      // A backslash is copied together with the character after it, so a\"b stays one literal of
      // four characters. An unescaped newline also ends the literal, which limits a stray quote to
      // its own line.
      for (; end < size && content[end] != c && content[end] != '\n'; ++end) {
        if (content[end] == '\\' && end + 1 < size) text += content[end++];
        text += content[end];
      }
      // Character literals are read the same way but not reported; otherwise the quote in '"'
      // would open a string.
      if (c == '"') found.push_back({text, at});
      at = end + 1;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      // A whole identifier or number, so that the R of a name such as `PR"` is not a raw string
      // and the ' of a digit separator (1'000) is not a character literal.
      while (at < size && (std::isalnum(static_cast<unsigned char>(content[at])) ||
                           content[at] == '_' || content[at] == '\'')) {
        ++at;
      }
    } else {
      ++at;
    }
  }
  return found;
}

namespace {

// Matches text from t against pattern from p, trying each possible length for a placeholder and
// recursing on the rest. Both must run out together.
bool matchesFrom(const std::string& text, std::size_t t, const std::string& pattern,
                 std::size_t p) {
  if (p == pattern.size()) return t == text.size();
  if (pattern[p] == '%') {
    // Digits after the % are skipped without being enforced as a width, so %02d also accepts a
    // single 7.
    std::size_t q = p + 1;
    while (q < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[q]))) ++q;
    if (q < pattern.size() && (pattern[q] == 'd' || pattern[q] == 's')) {
      bool digits = pattern[q] == 'd';
      // Starts at one character, so a placeholder never matches nothing. For img%02d.png and
      // img07.png, taking 0 alone fails at the 7; taking 07 lets .png match.
      for (std::size_t end = t + 1; end <= text.size(); ++end) {
        if (digits && !std::isdigit(static_cast<unsigned char>(text[end - 1]))) break;
        if (matchesFrom(text, end, pattern, q + 1)) return true;
      }
      return false;
    }
  }
  return t < text.size() && text[t] == pattern[p] && matchesFrom(text, t + 1, pattern, p + 1);
}

}  // namespace

bool matchesPattern(const std::string& text, const std::string& pattern) {
  return matchesFrom(text, 0, pattern, 0);
}

// A file that cannot be opened reads as empty text, with no error.
std::string readWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeWholeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void forEachSource(const fs::path& root, const std::vector<std::string>& folders,
                   const std::function<void(const std::string&, const std::string&)>& visit) {
  for (const std::string& folder : folders) {
    if (!fs::is_directory(root / folder)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
        files.push_back(entry.path());
      }
    }
    // Directory iteration has no fixed order, so the paths are sorted within each folder; the
    // folders keep the caller's order.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      visit(fs::relative(file, root).string(), readWholeFile(file));
    }
  }
}

}  // namespace testing_support

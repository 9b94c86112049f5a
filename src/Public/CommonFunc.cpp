// CommonFunc: the shared text, number and chance helpers (see CommonFunc.h).
#include "Public/CommonFunc.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace CommonFunc {

// Converts, formats, edits and checks text and draws random numbers, keeping no state of its own
// beyond the process-wide lrand48 sequence. The toString overloads go through formatString, which
// hands its arguments to formatStringV, where the length limit is applied. As with the C functions
// used here, text that does not start with a number converts to 0.
int toInt(const std::string& text) { return std::atoi(text.c_str()); }
long toLong(const std::string& text) { return std::atol(text.c_str()); }
double toDouble(const std::string& text) { return std::atof(text.c_str()); }

std::string toString(int value) { return formatString("%d", value); }
std::string toString(long value) { return formatString("%ld", value); }
std::string toString(double value) { return formatString("%f", value); }

std::string replaceString(const std::string& text, const std::string& from, const std::string& to) {
  // An empty search text is found at every position without moving start forward, so the loop
  // would never end.
  if (from.empty()) return text;
  std::string result;
  result.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t found = text.find(from); found != std::string::npos;
       found = text.find(from, start)) {
    result.append(text, start, found - start);
    result += to;
    start = found + from.size();
  }
  result.append(text, start, std::string::npos);
  return result;
}

std::vector<std::string> splitString(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  if (text.empty() || separator.empty()) return pieces;
  std::size_t start = 0;
  // With "," as separator, "a,,b," gives "a", "" and "b"; start then equals the size, so no last
  // empty piece is added.
  while (start < text.size()) {
    std::size_t found = text.find(separator, start);
    if (found == std::string::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  return pieces;
}

std::string formatStringV(const char* format, va_list arguments) {
  char buffer[1024];
  // vsnprintf cuts longer output to fit and still ends it with a zero byte.
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  return buffer;
}

std::string formatString(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = formatStringV(format, arguments);
  va_end(arguments);
  return text;
}

// lrand48 gives 0 to 2147483647, so the fraction reaches 0 but stays below 1.
double mathRand(double a, double b) {
  return a + (b - a) * (static_cast<double>(lrand48()) / 2147483648.0);
}

// The strict comparison makes 0 percent never true and 100 percent always true.
bool mathProbability(double percent) { return mathRand(0, 100) < percent; }

int mathRound(double value) { return static_cast<int>(value + 0.5); }

bool isEMailCorrect(const std::string& text) {
  const long n = static_cast<long>(text.size());
  if (n < 5) return false;
  long at = -1;
  for (long i = 1; i <= n - 5; ++i) {
    if (text[i] == '@') at = i;
  }
  if (at < 0) return false;
  for (long i = at + 1; i <= n - 2; ++i) {
    if (text[i] == '.') return true;
  }
  return false;
}

std::string simpleXOR(const std::string& text, const std::string& key) {
  if (key.empty()) return text;
  std::string result = text;
  for (std::size_t i = 0; i < result.size(); ++i) {
    result[i] = static_cast<char>(result[i] ^ key[i % key.size()]);
  }
  return result;
}

}  // namespace CommonFunc

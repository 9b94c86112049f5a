// CommonFunc: the small text, number and chance helpers every part of the game shares
// (conversions, replacing and splitting text, bounded formatting, lrand48-based draws).
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace CommonFunc {

int toInt(const std::string& text);
long toLong(const std::string& text);
double toDouble(const std::string& text);
std::string toString(int value);     // "%d"
std::string toString(long value);    // "%ld"
std::string toString(double value);  // "%f"

// Replaces every occurrence of `from`, left to right, continuing after each replacement (so a
// replacement that contains `from` is never replaced again). An empty `from` changes nothing.
std::string replaceString(const std::string& text, const std::string& from, const std::string& to);
// The pieces between occurrences of `separator`; empty pieces are kept, but a trailing separator
// gives no empty last piece. An empty text or separator gives no pieces.
std::vector<std::string> splitString(const std::string& text, const std::string& separator);
// printf-style, at most 1023 characters.
[[gnu::format(printf, 1, 2)]] std::string formatString(const char* format, ...);
// The same with the arguments already gathered (for other printf-style helpers).
[[gnu::format(printf, 1, 0)]] std::string formatStringV(const char* format, va_list arguments);

// A uniform real between a and b (from lrand48).
double mathRand(double a, double b);
// True with about `percent` percent.
bool mathProbability(double percent);
// Adds 0.5 and truncates.
int mathRound(double value);

// An e-mail has an "@" at a position from 1 to n − 5 (the last such one counts) and after it a
// "." at a position up to n − 2; texts shorter than five characters are not e-mails.
bool isEMailCorrect(const std::string& text);
// Byte i of the result is byte i of `text` XOR byte (i mod key length) of `key`; an empty key
// leaves the text as it is. Applying it twice gives the text back.
std::string simpleXOR(const std::string& text, const std::string& key);

}  // namespace CommonFunc

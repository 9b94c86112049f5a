// TextReader and Lexer: script lines and their tokens (see the header).
#include "tutorial/TextReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/io/FileUtils.h"

// A failed read skips split, so not even the closing "end" entry exists and isAtEnd() is true at
// once. An empty file that does load still yields that one entry.
TextReader::TextReader(const std::string& path) {
  if (auto text = engine::FileUtils::getInstance().getStringFromFile(path)) {
    loaded_ = true;
    split(*text);
  }
}

TextReader TextReader::fromText(const std::string& text) {
  TextReader reader;
  reader.loaded_ = true;
  reader.split(text);
  return reader;
}

void TextReader::split(const std::string& text) {
  std::size_t start = 0;
  int number = 1;
  while (start <= text.size()) {
    std::size_t end = text.find("\r\n", start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    if (end > start) entries_.push_back({number, text.substr(start, end - start)});
    if (last) break;
    start = end + 2;
    ++number;
  }
  entries_.push_back({0, "end"});
}

// An empty result can only mean the end, since split stores no empty text. Reading past the end
// leaves lastLine_ unchanged.
std::string TextReader::GetString() {
  if (isAtEnd()) return {};
  const ScriptData& entry = entries_[cursor_++];
  lastLine_ = entry.line;
  return entry.text;
}

Lexer::CharClass Lexer::CharType(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= '0' && u <= '9') return kDigit;
  if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_') return kLetter;
  if (u == ' ' || u == '\t' || u == '\r' || u == '\v' || u == '\f') return kSpace;
  if (u == '"') return kQuote;
  if (u == '-') return kMinusSign;
  if (u == 0 || u == '\n') return kEnd;
  return kOtherChar;
}

// Called for the second and later characters of a token. In "12ab" the a turns the number into a
// word, and a word never turns back.
bool Lexer::MatchType(int& type, char c) {
  const CharClass cls = CharType(c);
  switch (type) {
    case LexValue::kWord:
      return cls == kDigit || cls == kLetter;
    case LexValue::kNumber:
      if (cls == kLetter) type = LexValue::kWord;
      return cls == kDigit || cls == kLetter;
    case LexValue::kStars:
      if (c == '*') return true;
      if (cls == kDigit || cls == kLetter) {
        type = LexValue::kWord;
        return true;
      }
      return false;
    default:
      // ";" always ends a run: what follows it is a comment.
      return cls == kOtherChar && c != ';';
  }
}

std::size_t Lexer::SkipSpace(std::size_t at) const {
  while (at < line_.size() && CharType(line_[at]) == kSpace) ++at;
  return at;
}

// For example, "move 3,-5 ;x" gives the word "move", the number "3", the other token ",", a minus
// and the number "5"; the rest is dropped.
Lexer::Lexer(const std::string& line) : line_(line) {
  std::size_t at = 0;
  for (;;) {
    at = SkipSpace(at);
    if (at >= line_.size() || CharType(line_[at]) == kEnd || line_[at] == ';') break;
    const char first = line_[at];
    const CharClass cls = CharType(first);
    if (cls == kQuote) {
      // No escapes; an unterminated string ends with the line.
      std::size_t end = ++at;
      while (end < line_.size() && line_[end] != '"' && CharType(line_[end]) != kEnd) ++end;
      tokens_.push_back({line_.substr(at, end - at), LexValue::kWord});
      at = end < line_.size() && line_[end] == '"' ? end + 1 : end;
      continue;
    }
    // Only a minus directly before a digit is a sign. Elsewhere it starts a kOther token, so "--5"
    // gives other, minus, number.
    if (cls == kMinusSign && at + 1 < line_.size() && CharType(line_[at + 1]) == kDigit) {
      tokens_.push_back({"-", LexValue::kMinus});
      ++at;
      continue;
    }
    int type = LexValue::kOther;
    if (cls == kDigit) type = LexValue::kNumber;
    if (cls == kLetter) type = LexValue::kWord;
    // A star counts as a star run only as the first token; later ones are kOther.
    if (first == '*' && tokens_.empty()) type = LexValue::kStars;
    std::size_t end = at + 1;
    while (end < line_.size() && MatchType(type, line_[end])) ++end;
    tokens_.push_back({line_.substr(at, end - at), type});
    at = end;
  }
}

// Separators are not skipped: after reading 3 from "3,-5" the cursor stands on the comma and the
// next read fails. Working on the local position keeps a failed read from passing a minus.
bool Lexer::GetValue(int& out, int index) {
  if (index >= 0) cursor_ = static_cast<std::size_t>(index);
  std::size_t at = cursor_;
  if (at >= tokens_.size()) return false;
  const bool negative = tokens_[at].type == LexValue::kMinus;
  if (negative) ++at;
  if (at >= tokens_.size() || tokens_[at].type != LexValue::kNumber) return false;
  errno = 0;
  long value = std::strtol(tokens_[at].text.c_str(), nullptr, 10);
  // A digit run too long for an int reads as the nearest int rather than wrapping around.
  if (value > INT_MAX) value = INT_MAX;
  // Clamping before the negation makes -INT_MAX the lowest result, so the negation cannot
  // overflow.
  out = static_cast<int>(negative ? -value : value);
  cursor_ = at + 1;
  return true;
}

// TextReader and Lexer: the two readers of the tutorial scripts. TextReader splits a script file
// into its numbered lines; Lexer splits one line into tokens and reads integer arguments from
// them. CTutorialView runs the lines; neither reader knows any command.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ScriptData {
  int line = 0;  // one-based line number in the file; 0 for the appended "end"
  std::string text;
};

class TextReader {
 public:
  // Reads `path` through the search paths. Lines end with CR LF; empty lines are dropped; an
  // entry "end" (line 0) follows the last line. A missing file gives no lines at all.
  explicit TextReader(const std::string& path);
  // Splits `text` as a file's content would be split.
  static TextReader fromText(const std::string& text);

  // The next entry's text; the empty string once every entry was read.
  std::string GetString();
  bool isAtEnd() const { return cursor_ >= entries_.size(); }
  bool isLoaded() const { return loaded_; }
  // The line number of the entry GetString returned last (0 before the first).
  int lastLine() const { return lastLine_; }
  const std::vector<ScriptData>& entries() const { return entries_; }

 private:
  TextReader() = default;
  void split(const std::string& text);

  std::vector<ScriptData> entries_;
  std::size_t cursor_ = 0;
  int lastLine_ = 0;
  bool loaded_ = false;
};

struct LexValue {
  enum Type : int { kNumber = 0, kWord = 1, kOther = 2, kStars = 3, kMinus = 4 };
  std::string text;
  int type = kOther;
};

class Lexer {
 public:
  // Character classes of the tokenizer.
  enum CharClass : int { kDigit, kLetter, kSpace, kQuote, kMinusSign, kEnd, kOtherChar };

  explicit Lexer(const std::string& line);

  // Reads the integer at the cursor (after moving it to `index` when index >= 0). A minus token
  // negates the number after it. On a token that is no number the call fails, stores nothing and
  // leaves the cursor there, so every later read of the line fails too.
  bool GetValue(int& out, int index = -1);

  static CharClass CharType(char c);
  // Whether a token of `type` takes `c` next; `type` may turn from number or star run into word.
  static bool MatchType(int& type, char c);
  // The position of the first character at or after `at` that is not white space.
  std::size_t SkipSpace(std::size_t at) const;

  const std::vector<LexValue>& tokens() const { return tokens_; }
  std::size_t count() const { return tokens_.size(); }
  std::size_t cursor() const { return cursor_; }
  const std::string& line() const { return line_; }
  // The first token's text (the command name); empty for a line without tokens.
  std::string name() const { return tokens_.empty() ? std::string() : tokens_.front().text; }

 private:
  std::string line_;
  std::vector<LexValue> tokens_;
  std::size_t cursor_ = 0;
};

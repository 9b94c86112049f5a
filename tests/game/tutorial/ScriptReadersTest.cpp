// Tests of the script readers: how a file becomes lines, a line tokens and tokens arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GameFiles.h"
#include "tutorial/TextReader.h"

namespace {

// Checks script reading at two levels: Lexer cuts one line into typed tokens and reads integers
// from them through a cursor, and TextReader hands out the lines of a text and then "end".
// describe() flattens tokens to type:text pairs, so a table row can state a whole result as one
// string, and readAll() drains a reader into a vector for the same purpose. The other tests keep
// one object across calls, because each result depends on where the previous call left off.
std::string describe(const Lexer& lexer) {
  std::string out;
  for (const LexValue& token : lexer.tokens()) {
    if (!out.empty()) out += ' ';
    out += std::to_string(token.type) + ":" + token.text;
  }
  return out;
}

// A minus directly before a digit has type 4 and any other minus type 2, so "--6" gives 2:- 4:-
// 0:6. A semicolon ends the line except inside quotes, and a newline ends it even inside an open
// quote.
TEST(LexerTest, TokensOfATableOfLines) {
  struct Case {
    const char* line;
    const char* tokens;
  } cases[] = {
      {"delay 500", "1:delay 0:500"},
      {"showTips 3 20 -40 20 300 2000", "1:showTips 0:3 0:20 4:- 0:40 0:20 0:300 0:2000"},
      {"idle 12ab x_1 _y", "1:idle 1:12ab 1:x_1 1:_y"},
      {"say \"two words; no comment\" 7", "1:say 1:two words; no comment 0:7"},
      {"say \"open to the end", "1:say 1:open to the end"},
      {"say \"\" 1", "1:say 1: 0:1"},
      {"*** heading", "3:*** 1:heading"},
      {"**a1 b", "1:**a1 1:b"},
      {"a ** b", "1:a 2:** 1:b"},
      {"showTips 1 2 3 ;4", "1:showTips 0:1 0:2 0:3"},
      {"; a comment only", ""},
      {"   ", ""},
      {"x,;y", "1:x 2:,"},
      {"x - 5 --6", "1:x 2:- 0:5 2:- 4:- 0:6"},
      {"a\xe4\xb8\xad b", "1:a 2:\xe4\xb8\xad 1:b"},
      {"first\nsecond 2", "1:first"},
      {"say \"open\nshowTips 1", "1:say 1:open"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(Lexer(c.line)), c.tokens) << c.line;
  }
}

TEST(LexerTest, GetValueReadsInOrderAndStopsOnANonNumber) {
  Lexer lexer("cmd 7 -12 word 9");
  int value = 0;
  // Index 1 steps over the command word; calls without an index go on from the cursor.
  ASSERT_TRUE(lexer.GetValue(value, 1));
  EXPECT_EQ(value, 7);
  ASSERT_TRUE(lexer.GetValue(value));
  EXPECT_EQ(value, -12);
  value = 99;
  EXPECT_FALSE(lexer.GetValue(value));
  EXPECT_EQ(value, 99) << "a failed read stores nothing";
  EXPECT_FALSE(lexer.GetValue(value)) << "the cursor stays on the word";
  EXPECT_EQ(value, 99);
  // The index counts tokens and the minus is one of them: cmd 0, 7 1, - 2, 12 3, word 4, so the 9
  // is at 5.
  ASSERT_TRUE(lexer.GetValue(value, 5));
  EXPECT_EQ(value, 9);
  EXPECT_FALSE(lexer.GetValue(value)) << "past the last token";
  EXPECT_FALSE(lexer.GetValue(value, 40));

  Lexer trailingMinus("cmd -");
  EXPECT_FALSE(trailingMinus.GetValue(value, 1));
  // A number too big for int is still read, clamped to the largest int.
  Lexer huge("cmd 99999999999999999999");
  ASSERT_TRUE(huge.GetValue(value, 1));
  EXPECT_EQ(value, 2147483647);
}

std::vector<std::string> readAll(TextReader reader) {
  std::vector<std::string> lines;
  while (!reader.isAtEnd()) lines.push_back(reader.GetString());
  EXPECT_EQ(reader.GetString(), "") << "an exhausted reader gives empty strings";
  return lines;
}

TEST(TextReaderTest, LinesEndWithCrLfEmptyOnesDropAndEndFollows) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(readAll(TextReader::fromText("idle\r\n\r\ndelay 5\r\n")),
            (Lines{"idle", "delay 5", "end"}));
  EXPECT_EQ(readAll(TextReader::fromText("idle\ndelay 5\n")), (Lines{"idle\ndelay 5\n", "end"}))
      << "an LF-only file is one line";
  EXPECT_EQ(readAll(TextReader::fromText("")), (Lines{"end"}));

  TextReader reader = TextReader::fromText("a\r\n\r\nb");
  reader.GetString();
  reader.GetString();
  EXPECT_EQ(reader.lastLine(), 3) << "line numbers count the dropped lines";
  reader.GetString();
  // The added "end" has no line in the text, so its number is 0.
  EXPECT_EQ(reader.lastLine(), 0);
}

TEST(TextReaderTest, ReadsThroughTheSearchPathsAndReportsAMissingFile) {
  testing_support::GameFiles files(testing_support::GameFiles::Content::Fresh);
  // Written under Config but opened by its bare name, so the search paths have to find it.
  files.writeContent("Config/mission_script50.txt", "idle\r\nscriptEnd\r\n");
  TextReader reader("mission_script50.txt");
  EXPECT_TRUE(reader.isLoaded());
  EXPECT_EQ(reader.GetString(), "idle");
  TextReader missing("mission_script51.txt");
  EXPECT_FALSE(missing.isLoaded());
}

}  // namespace

// Tests of the shared helpers of CommonFunc: conversions, replacing, splitting, formatting,
// chance draws, rounding, the e-mail check and the XOR scrambling.
#include "Public/CommonFunc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using Pieces = std::vector<std::string>;

TEST(CommonFunc, ConversionsReadAndWriteDecimalText) {
  // Reading stops at the first character that cannot belong to the number, so "42abc" gives 42
  // instead of failing.
  EXPECT_EQ(CommonFunc::toInt("42abc"), 42);
  EXPECT_EQ(CommonFunc::toInt(""), 0);
  // This value needs more than 32 bits, so the case holds only where long has 64.
  EXPECT_EQ(CommonFunc::toLong("-1234567890123"), -1234567890123L);
  EXPECT_DOUBLE_EQ(CommonFunc::toDouble("2.5"), 2.5);
  EXPECT_EQ(CommonFunc::toString(-7), "-7");
  EXPECT_EQ(CommonFunc::toString(7L), "7");
  // A double is written with six digits after the point, trailing zeros included.
  EXPECT_EQ(CommonFunc::toString(0.5), "0.500000");
}

TEST(CommonFunc, ReplaceStringContinuesAfterEachReplacement) {
  EXPECT_EQ(CommonFunc::replaceString("a-b-c", "-", "+"), "a+b+c");
  // The replacement holds the pattern: it must not be replaced again (no endless loop).
  EXPECT_EQ(CommonFunc::replaceString("aa", "a", "aa"), "aaaa");
  EXPECT_EQ(CommonFunc::replaceString("abc", "", "x"), "abc");
}

TEST(CommonFunc, SplitStringKeepsEmptyPiecesButNoneAfterATrailingSeparator) {
  struct Case {
    std::string text, separator;
    Pieces pieces;
  };
  // A separator closes the piece before it: "a,b," ends after "b", while ",a" starts with an empty
  // piece. An empty separator gives no pieces at all, not the whole text.
  const Case cases[] = {
      {"a,b,c", ",", {"a", "b", "c"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,b,", ",", {"a", "b"}},
      {",a", ",", {"", "a"}},
      {"a--b", "--", {"a", "b"}},
      {"", ",", {}},
      {"abc", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommonFunc::splitString(c.text, c.separator), c.pieces) << c.text;
  }
}

TEST(CommonFunc, FormatStringStopsAt1023Characters) {
  std::string longText(3000, 'x');
  EXPECT_EQ(CommonFunc::formatString("%s", longText.c_str()).size(), 1023u);
  EXPECT_EQ(CommonFunc::formatString("%d-%s", 5, "a"), "5-a");
}

TEST(CommonFunc, ChanceDrawsStayInRangeAndFollowThePercentage) {
  // A fixed seed makes the draws of the drand48 family repeat, so the hit count does not vary
  // between runs.
  srand48(11);
  int hits = 0;
  for (int i = 0; i < 10000; ++i) {
    double value = CommonFunc::mathRand(2, 5);
    ASSERT_GE(value, 2);
    ASSERT_LT(value, 5);
    if (CommonFunc::mathProbability(30)) ++hits;
  }
  // 30 percent of 10000 draws is 3000. The standard deviation is about 46, so a margin of 300
  // leaves room for chance but still catches a wrong percentage.
  EXPECT_NEAR(hits, 3000, 300);
  EXPECT_FALSE(CommonFunc::mathProbability(0));
}

// 2.5 + 0.5 is 3.0 and gives 3, 2.49 + 0.5 is 2.99 and gives 2, and -0.4 + 0.5 is 0.1 and gives 0.
TEST(CommonFunc, MathRoundAddsAHalfAndTruncates) {
  EXPECT_EQ(CommonFunc::mathRound(2.5), 3);
  EXPECT_EQ(CommonFunc::mathRound(2.49), 2);
  EXPECT_EQ(CommonFunc::mathRound(-0.4), 0);
}

TEST(CommonFunc, EMailNeedsAnAtAndALaterDot) {
  struct Case {
    const char* text;
    bool valid;
  };
  // A dot before the "@" does not count, as in "ab.c@d", nor does one that ends the text, as in
  // "abc@d.". A second "@" is accepted.
  const Case cases[] = {
      {"a@b.cn", true},
      {"ab@cd.com", true},
      {"@bc.de", false},
      {"abcd", false},
      {"a@bcde", false},
      {"ab.c@d", false},
      {"a@b@c.de", true},
      {"abc@d.", false},
      {"x@y.z", false},
      {"", false},
      // Five characters with the "@" at 1: too close to the end. Eight with "@" at 2, "." at 5.
      {"a@b.c", false},
      {"ab@cd.ef", true},
  };
  for (const auto& c : cases) EXPECT_EQ(CommonFunc::isEMailCorrect(c.text), c.valid) << c.text;
}

TEST(CommonFunc, SimpleXORIsItsOwnInverse) {
  const std::string key = "k3y-of-14-char";
  std::string scrambled = CommonFunc::simpleXOR("123456789012345678", key);
  EXPECT_NE(scrambled, "123456789012345678");
  EXPECT_EQ(scrambled[0], static_cast<char>('1' ^ 'k'));
  // The key has 14 characters and repeats, so the character at index 14, a '5', meets key[0]
  // again.
  EXPECT_EQ(scrambled[14], static_cast<char>('5' ^ 'k'));
  EXPECT_EQ(CommonFunc::simpleXOR(scrambled, key), "123456789012345678");
  EXPECT_EQ(CommonFunc::simpleXOR("abc", ""), "abc");
}

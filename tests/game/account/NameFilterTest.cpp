// Tests of the name filter: the word-list file rule, the longest word at each start, spaces
// inside a word, every occurrence masked, multi-byte words masked byte for byte.
#include <gtest/gtest.h>

#include "account/KeywordShieldMgr.h"
#include "account/StringFilter.h"
#include "tables/paytype.h"
#include "tests/support/GameFiles.h"

namespace {

StringFilter filterOf(const char* list) {
  StringFilter filter;
  EXPECT_TRUE(filter.parse(list));
  return filter;
}

}  // namespace

TEST(NameFilterTest, CensorMasksEveryListedWord) {
  struct Case {
    const char* list;
    const char* text;
    const char* censored;
  };
  const Case cases[] = {
      {"abc", "xabcx", "x***x"},
      {"abc", "a b c", "*****"},           // spaces inside a match are masked too
      {"abc", " abc ", " *** "},           // a leading space is not part of the match
      {"ab\r\nabcd", "abcde", "****e"},    // the longest word at the start wins
      {"bc", "abcbc xbc", "a**** x**"},    // every occurrence, also before the start found
      {"中文", "说中文好", "说******好"},  // one character, three bytes, three masks
      {"a b\r\n\r\n", "xab", "x**"},       // spaces are stripped from entries, empties skipped
      {"ab\ncd", "ab", "ab"},              // bare LF: one entry "ab\ncd"
      {"ab\ncd", "xab\ncd", "x*****"},
      {"abc", "abx", "abx"},  // a prefix alone is no word
      {"", "anything", "anything"},
  };
  for (const Case& c : cases) {
    StringFilter filter = filterOf(c.list);
    bool masked = false;
    EXPECT_EQ(filter.censor(c.text, '*', &masked), c.censored) << c.list << " / " << c.text;
    EXPECT_EQ(masked, std::string(c.text) != c.censored) << c.list << " / " << c.text;
  }
}

TEST(NameFilterTest, OnlyTheFirstParseLoads) {
  StringFilter filter;
  EXPECT_EQ(filter.censor("abc", '*'), "abc");  // unloaded: everything passes
  EXPECT_FALSE(filter.parse(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(filter.isLoaded());
  EXPECT_TRUE(filter.parse("abc"));
  EXPECT_FALSE(filter.parse("xyz"));
  EXPECT_EQ(filter.censor("abc xyz", '*'), "*** xyz");
}

TEST(NameFilterTest, SearchFindsTheWordAsWritten) {
  Trie trie;
  EXPECT_EQ(trie.search("abc"), "");  // empty trie
  trie.insert("abc");
  trie.insert("abc");  // again: nothing changes
  EXPECT_EQ(trie.root().getChildren().size(), 1u);
  EXPECT_EQ(trie.search("a  b c d"), "a  b c");
  EXPECT_EQ(trie.search("  abc"), "abc");
  EXPECT_EQ(trie.search("ab"), "");
  EXPECT_EQ(trie.search(""), "");
}

TEST(NameFilterTest, ReplaceAndSplitKeepTheirRules) {
  EXPECT_EQ(StringFilter::replace("aaa", "a", "aa"), "aaaaaa");  // goes on after each insertion
  EXPECT_EQ(StringFilter::replace("abab", "ab", ""), "");
  EXPECT_EQ(StringFilter::split("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(NameFilterTest, ShippedListsLoadAndShield) {
  testing_support::GameFiles files;
  KeywordShieldMgr* names = KeywordShieldMgr::getInst();
  ASSERT_TRUE(names->load("word.txt"));
  EXPECT_FALSE(names->load("word.txt"));  // once per process
  std::string nick = "我是管理员";
  EXPECT_FALSE(names->shield(nick));
  EXPECT_EQ(nick, "我是*********");
  std::string fine = "tufty";
  EXPECT_TRUE(names->shield(fine));
  EXPECT_EQ(fine, "tufty");

  EXPECT_FALSE(paytype::load("missing.txt"));
  ASSERT_TRUE(paytype::load("paytype.txt"));
  std::string title = "300 coins (test)";
  EXPECT_FALSE(paytype::shield(title));
  std::string real = "300 coins";
  EXPECT_TRUE(paytype::shield(real));
}

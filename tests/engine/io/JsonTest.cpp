// Tests of the JSON reader: what parses, how members of the wrong type read, and that numbers
// outside the range of the result never become garbage.
#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using engine::JsonDocument;
using engine::JsonItem;

TEST(JsonTest, OnlyOneWholeValueParses) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"{\"status\":0}", true},
      {"  [1, 2]\r\n", true},
      {"\"text\"", true},
      {"", false},
      {"{", false},
      {"{\"a\":1} trailing", false},
      {"{\"a\":1}{\"b\":2}", false},
      {"nil", false},
      {"{\"a\":1,}", false},
      {"{\"a\":\"unterminated}", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonDocument::parse(c.text).valid(), c.valid) << c.text;
  }
  // A NUL inside the text ends what cJSON sees; the rest makes it invalid, not ignored.
  EXPECT_FALSE(JsonDocument::parse(std::string("{\"a\":1}\0{", 9)).valid());
}

TEST(JsonTest, MembersOfTheWrongTypeReadAsAbsent) {
  JsonDocument document = JsonDocument::parse(
      R"({"n":12.9,"neg":-7.5,"s":"5","b":true,"z":null,"list":[3,"x",{"k":1}],"o":{"k":"v"}})");
  JsonItem root = document.root();
  ASSERT_TRUE(root.isObject());
  EXPECT_EQ(root.member("n").asInt(), 12);
  EXPECT_EQ(root.member("neg").asInt(), -7);
  EXPECT_DOUBLE_EQ(root.member("n").asDouble(), 12.9);
  EXPECT_EQ(root.member("s").asInt(-1), -1);  // a number inside a string is not a number
  EXPECT_EQ(root.member("s").asString(), "5");
  EXPECT_EQ(root.member("n").asString("none"), "none");
  EXPECT_EQ(root.member("b").asInt(), 0);
  EXPECT_TRUE(root.member("b").asBool());
  EXPECT_EQ(root.member("z").type(), JsonItem::Type::Null);
  EXPECT_EQ(root.member("z").asString(), "");
  EXPECT_FALSE(root.member("missing").exists());
  EXPECT_FALSE(root.member("missing").member("deeper").element(3).exists());

  JsonItem list = root.member("list");
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.element(0).asInt(), 3);
  EXPECT_EQ(list.element(1).asInt(), 0);
  EXPECT_EQ(list.element(2).member("k").asInt(), 1);
  EXPECT_FALSE(list.element(3).exists());
  EXPECT_FALSE(list.member("k").exists());  // an array has no members
  EXPECT_EQ(root.member("s").size(), 0u);

  EXPECT_EQ(root.element(6).name(), "o");
  EXPECT_EQ(root.member("o").toText(), R"({"k":"v"})");
}

TEST(JsonTest, NumbersOutsideTheRangeAreClamped) {
  JsonDocument document =
      JsonDocument::parse(R"([1e300,-1e300,4294967296,9.3e18,-9.3e18,2147483647])");
  JsonItem list = document.root();
  EXPECT_EQ(list.element(0).asInt(), INT_MAX);
  EXPECT_EQ(list.element(1).asInt(), INT_MIN);
  EXPECT_EQ(list.element(2).asInt(), INT_MAX);
  EXPECT_EQ(list.element(2).asInt64(), 4294967296LL);
  EXPECT_EQ(list.element(3).asInt64(), INT64_MAX);
  EXPECT_EQ(list.element(4).asInt64(), INT64_MIN);
  EXPECT_EQ(list.element(5).asInt(), 2147483647);
}

TEST(JsonTest, DeepNestingIsRefusedNotOverflowingTheStack) {
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  EXPECT_FALSE(JsonDocument::parse(deep).valid());
}

// Tests of the body decoding and the settings file: the pieces every request and start rely on.
#include "server/FormBody.h"
#include "server/Settings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace server_test {

// A null value in the table means find must return nullptr, which is not the same as a field with
// an empty value: "nil" and " " hold no "=", yet each must be found with the value "". "x==y"
// shows that only the first "=" splits name from value.
TEST(ServerFormBody, DecodesFieldsAsTheClientWritesThem) {
  struct Case {
    const char* body;
    const char* name;
    const char* value;  // nullptr: absent
  } cases[] = {
      {"acct=bob&password=a+b", "password", "a b"},
      {"msg=50%25%20off", "msg", "50% off"},
      {"msg=%zz%4", "msg", "%zz%4"},  // bad escapes are kept as written
      {"nick=%E4%B8%AD", "nick", "\xE4\xB8\xAD"},
      {"a=1&a=2", "a", "1"},  // the first occurrence wins
      {"nil", "nil", ""},
      {" ", " ", ""},
      {"x==y", "x", "=y"},
      {"&&x=1&&", "x", "1"},
      {"", "x", nullptr},
  };
  for (const Case& c : cases) {
    const server::FormBody form = server::FormBody::parse(c.body);
    const std::string* value = form.find(c.name);
    if (!c.value) {
      EXPECT_EQ(value, nullptr) << c.body;
    } else {
      // Fatal on purpose: the next line dereferences the pointer.
      ASSERT_NE(value, nullptr) << c.body;
      EXPECT_EQ(*value, c.value) << c.body;
    }
  }
}

// The bad list is tried with bounds of -100 to 100, so "101" is well formed but one too large,
// while the long run of nines does not even fit in 64 bits. A sign alone, as in "-" or "+", is no
// number.
TEST(ServerFormBody, IntegersAreDecimalAndBounded) {
  EXPECT_EQ(server::parseInteger("42", 0, 100), 42);
  EXPECT_EQ(server::parseInteger("-7", -10, 10), -7);
  for (const char* bad : {"", "-", "4 2", "0x10", "1e3", "101", "99999999999999999999999", "+"})
    EXPECT_FALSE(server::parseInteger(bad, -100, 100)) << bad;
}

TEST(ServerSettings, MalformedFileIsAnErrorNamingTheFile) {
  testing_support::TempDir folder;
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // loadSettings reads it. The missing closing brace is what makes the JSON malformed.
  std::ofstream(folder.file("settings.json")) << "{\"sign_salt\": 12";
  try {
    server::loadSettings(folder.path());
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("settings.json"), std::string::npos);
  }
}

TEST(ServerSettings, FileValuesOverrideDefaultsAndMissingKeysAreAdded) {
  testing_support::TempDir folder;
  std::ofstream(folder.file("settings.json")) << R"({"sign_salt": "abcdefghi", "vitality_max": 7})";
  const server::Settings settings = server::loadSettings(folder.path());
  EXPECT_EQ(settings.signSalt, "abcdefghi");
  EXPECT_EQ(settings.vitalityMax, 7);
  EXPECT_EQ(settings.vitalityPeriodSeconds, server::Settings().vitalityPeriodSeconds);
  // The file written above has no store key, so equal keys from two loads mean the key of the
  // first load was kept for the second.
  EXPECT_EQ(server::loadSettings(folder.path()).storeKey, settings.storeKey);
  EXPECT_FALSE(settings.storeKey.empty());
}

}  // namespace server_test

// Tests of the log redaction: no credential survives at any depth, in a reply carried inside a
// string, or in a form body; secret replies are left out whole; other members are kept.
#include "net/LogRedaction.h"

#include <gtest/gtest.h>

#include "net/CAppDataRecive.h"

TEST(LogRedactionTest, CredentialsAreMaskedWhereverTheySit) {
  struct Case {
    const char* body;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"status":0,"token":"abc"})", R"({"status":0,"token":"***"})"},
      {R"({"a":{"b":[{"Password":"p1","x":1}]}})", R"({"a":{"b":[{"Password":"***","x":1}]}})"},
      {R"({"tokenKey":{"nested":"k"},"session":7,"sessionid":null})",
       R"({"tokenKey":"***","session":"***","sessionid":"***"})"},
      {R"({"page":"{\"token\":\"t\",\"n\":2}"})", R"({"page":"{\"token\":\"***\",\"n\":2}"})"},
      {R"({"msg":"say \"hi\"\n","n":-1.5})", R"({"msg":"say \"hi\"\n","n":-1.5})"},
      {"acct=bob&password=s3cret&plat_id=0&session=zz",
       "acct=bob&password=***&plat_id=0&session=***"},
      {"order_number=1&cardno=5&cardpwd=99", "order_number=1&cardno=5&cardpwd=***"},
      {"nil", "nil"},
  };
  for (const Case& c : cases) EXPECT_EQ(redactForLog(c.body, 1022), c.logged) << c.body;
}

TEST(LogRedactionTest, LoginAndRegistrationRepliesStayOutWhole) {
  for (int id : {1000, 1005, 1008, 1009, 1053, 1054, 1055}) {
    EXPECT_EQ(redactForLog(R"({"status":0,"user_detail":{"acct":"bob"}})", id), "") << id;
  }
  EXPECT_NE(redactForLog(R"({"status":0})", 1019), "");
}

TEST(LogRedactionTest, OutstandingListRemovesTheFirstEqualEntry) {
  for (unsigned id : {1019u, 1030u, 1019u}) CAppDataRecive::addAcId(id);
  CAppDataRecive::delAcById(1019);
  EXPECT_EQ(CAppDataRecive::getAllAcId(), (std::vector<unsigned>{1030, 1019}));
  CAppDataRecive::delAcById(1074);  // absent: nothing changes
  EXPECT_EQ(CAppDataRecive::getAllAcId().size(), 2u);
  CAppDataRecive::delAlAcId();
  EXPECT_TRUE(CAppDataRecive::getAllAcId().empty());
}

// The request catalogue as the server sees it: path, form body and token line of every
// operation, before and after login; free text that cannot add fields; bodies never cut.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "net/CNetDelegate.h"
#include "net/MD5.h"
#include "net/NetSettings.h"
#include "tests/game/net/CatalogueCases.h"
#include "tests/game/support/ShellTestSupport.h"

namespace {

using Request = CClientNet::tagPostInfo;

// Captures requests as the network delegate makes them and compares their text with what the
// server expects. SetUp puts an observer on the shared delegate, a test passes a sending call to
// only(), and the request that comes back is checked field by field. The delegate outlives each
// fixture, so its observer and token have to be reset afterwards. The address tests further down
// need no requests and use the settings functions directly.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    net()->setRequestObserver([this](const Request& request) { sent.push_back(request); });
  }
  // The observer holds a pointer to this fixture, so it has to go before the fixture does. The
  // token is cleared as well, or the next test would start logged in. The harness is a member and
  // is still alive here.
  void TearDown() override {
    net()->setRequestObserver({});
    net()->setTokenStr("");
  }
  static CNetDelegate* net() { return CNetDelegate::getInst(); }
  // The one request `send` made.
  Request only(const std::function<void()>& send) {
    // Requests from earlier calls are dropped, so the count covers this send alone. The observer
    // must be called before send returns for the request to be seen.
    sent.clear();
    send();
    EXPECT_EQ(sent.size(), 1u);
    // The expectation above does not stop the test, and front() on an empty vector is undefined,
    // so a blank request stands in when nothing was sent.
    return sent.empty() ? Request{} : sent.front();
  }

  testing_support::EngineHarness harness;
  std::vector<Request> sent;
};

}  // namespace

TEST_F(Catalogue, EveryRequestHasItsIdPathBodyAndTokenRuleBeforeAndAfterLogin) {
  const std::string base = net()->getIpAddr();
  // An assertion that stops the test, because every URL below is built on this base.
  ASSERT_EQ(base, "https://" + NetSettings::get().serverAddress + "/api");
  for (const char* token : {"", "Token:t0k3n"}) {
    // Set before the inner loop, so the whole catalogue runs once without a token and once with
    // it.
    net()->setTokenStr(token);
    for (const catalogue_test::Case& c : catalogue_test::catalogue()) {
      SCOPED_TRACE(std::to_string(c.id) + " " + c.path + " token=" + token);
      const Request request = only([&] { c.send(net()); });
      EXPECT_EQ(request.id(), c.id);
      EXPECT_EQ(request.url, base + c.path);
      EXPECT_EQ(request.body, c.body);
      EXPECT_EQ(request.userAgentHeader, net()->getUserAgent());
      EXPECT_EQ(request.promotionHeader, "PromotionId:0000000001");
      // Before login nothing carries a token line; after it exactly the token column does.
      EXPECT_EQ(request.tokenHeader, c.token ? token : "");
    }
  }
}

TEST_F(Catalogue, LoginRemembersTheAccountOfTheRequest) {
  only([] { net()->LoginReq("first", "p", 0, ""); });
  // A different login operation replaces the account the first one left, so the latest request
  // wins.
  only([] { net()->LoginForTokenReq("second", "p", 0, ""); });
  EXPECT_EQ(net()->getAccount(), "second");
}

TEST_F(Catalogue, FreeTextCannotAddOrChangeFields) {
  struct TextCase {
    std::function<void()> send;
    const char* body;
  };
  // Separators inside a value are percent-encoded: in the first case "&" becomes %26 and "="
  // becomes %3D, which leaves pic_id=1000 as the only real pic_id field. A space becomes %20 and a
  // plus sign %2B, so the two stay distinct. Text outside ASCII is encoded byte by byte as UTF-8,
  // three bytes for each Chinese character.
  const std::vector<TextCase> cases = {
      {[] { net()->useNick("a&pic_id=1021", 1000); }, "nick=a%26pic_id%3D1021&pic_id=1000"},
      {[] { net()->sendMsgReq(3, "x=1&match_id=9"); }, "match_id=3&msg=x%3D1%26match_id%3D9"},
      {[] { net()->LoginReq("me&plat_id=5", "p w+%", 0, ""); },
       "acct=me%26plat_id%3D5&password=p%20w%2B%25&plat_id=0&uin=&session="},
      {[] { net()->submitOpinions("草地&"); }, "content=%E8%8D%89%E5%9C%B0%26"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(only(c.send).body, c.body);
}

TEST_F(Catalogue, LongBodiesAreSentWhole) {
  // A store receipt far beyond a kilobyte keeps the order number that follows it.
  const std::string receipt(5000, 'r');
  const Request whole = only([&] { net()->requestVerifyReceipt("ORDER-7", receipt); });
  EXPECT_EQ(whole.body, "order_number=ORDER-7&receiptdata=" + receipt);
  // A message of 1,200 "&" percent-encodes to 3,600 bytes and keeps every one of them.
  const Request message = only([] { net()->sendMsgReq(3, std::string(1200, '&')); });
  // The prefix is 15 bytes, so the whole body must be 3,615 bytes long.
  EXPECT_EQ(message.body.size(), std::string("match_id=3&msg=").size() + 3600);
}

TEST_F(Catalogue, ConnectionPropertiesNameThisClient) {
  // The frame size goes into the user agent as 720x1280, so it has to be set before
  // getUserAgentInf builds the text.
  engine::Director::getInstance().setFrameSize({720, 1280});
  net()->getUserAgentInf();
  EXPECT_EQ(net()->getUserAgent(), "User-Agent:CLIENT(v1.06.001;Linux720x1280;find 5;1.0)");
  EXPECT_EQ(net()->getVersion(), "1.06.001");
  EXPECT_EQ(net()->getClientVer(), "v1.06.001");
  EXPECT_EQ(net()->getPlatId(), "platid:0");
  EXPECT_EQ(net()->getChannelId(), "channelid:1000001");
  // rfind with position 0 looks only at the start, so a result of 0 means the text begins with
  // this prefix.
  EXPECT_EQ(net()->getTimeStamp().rfind("TimeStamp:", 0), 0u);
  // The clock moves on, so only the length can be compared: 10 characters of prefix and 19 of date
  // and time.
  EXPECT_EQ(net()->getTimeStamp().size(), std::string("TimeStamp:2026-01-01 00:00:00").size());
  const std::string shown = net()->getClientVerForShow();
  EXPECT_EQ(shown.rfind("1000001_v1.06.001", 0), 0u) << shown;
  // The shared values the server and every installation must agree on are read, not invented.
  EXPECT_EQ(NetSettings::get().signSalt.size(), 9u);
  EXPECT_EQ(NetSettings::get().deviceId.size(), 10u);

  const std::vector<std::pair<int, const char*>> names = {
      {0, "Windows"}, {1, "Linux"},      {2, "MacOS"}, {3, "Android"},    {4, "ios"},
      {5, "ios"},     {6, "BlackBerry"}, {7, "NaCl"},  {8, "Emscripten"}, {9, "Tizen"}};
  // Codes 4 and 5 share the name "ios", so a name cannot be turned back into a single code.
  for (const auto& [code, name] : names) EXPECT_STREQ(CNetDelegate::platformName(code), name);
}

TEST(NetSettingsAddress, OnlyHostPortAndPathAreServerAddresses) {
  const std::vector<std::pair<const char*, bool>> cases = {{"127.0.0.1:8443/api", true},
                                                           {"game.example.org", true},
                                                           {"h-1.example:1/a/b", true},
                                                           {"", false},
                                                           {":8443/api", false},
                                                           {"host:/api", false},
                                                           {"host:123456", false},
                                                           {"host:0", false},
                                                           {"user@host", false},
                                                           {"https://host", false},
                                                           {"host/a b", false},
                                                           {"host/a?x=1", false},
                                                           {"ho st", false}};
  for (const auto& [address, valid] : cases) {
    EXPECT_EQ(isServerAddress(address), valid) << address;
  }
}

// A payment page from a reply is opened only over https on the server's own host or a
// configured provider's, whatever else the address tries.
TEST(NetSettingsAddress, OnlyHttpsPagesOfTheServerOrAProviderArePaymentPages) {
  testing_support::EngineHarness harness;  // the settings file is read through the engine
  harness.boot();
  // edit() gives the shared settings, so these values hold for the whole process until the reload
  // at the end.
  NetSettings& settings = NetSettings::edit();
  settings.serverAddress = "127.0.0.1:8443/api";
  settings.paymentHosts = {"pay.example.invalid"};
  // The port plays no part: the server is set with 8443, yet its address without a port is
  // accepted. Letter case in the host is ignored, as PAY shows. The host has to match as a whole,
  // so a longer name that merely begins with a provider's is refused, and text before an "@" does
  // not count as the host.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"https://127.0.0.1:8443/sim/pay/T12", true},
      {"https://127.0.0.1/sim/pay/T12", true},
      {"https://PAY.example.invalid/checkout?order=T12", true},
      {"http://127.0.0.1:8443/sim/pay/T12", false},
      {"https://evil.example/sim/pay/T12", false},
      {"https://pay.example.invalid.evil.example/", false},
      {"https://127.0.0.1@evil.example/", false},
      {"https://evil.example\\@127.0.0.1/", false},
      {"https://127.0.0.1:8443/a b", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"", false}};
  for (const auto& [url, allowed] : cases) EXPECT_EQ(isAllowedPaymentPage(url), allowed) << url;
  // Puts the values from the settings file back, while the harness it is read through still
  // exists.
  NetSettings::reload();
}

TEST_F(Catalogue, MatchEndIsSignedOverItsNumbersAndTheSalt) {
  // The numbers are in the order of the signed text: match 41, character number 0, 25 coins, mark
  // 12000, 33 lines and 4 mushrooms.
  const CNetDelegate::tagSendMatchEndInfo info{41, 0, 25, 12000, 33, 4};
  const std::string salt = NetSettings::get().signSalt;
  // Stops right after "match_type=", so the same text serves type 2 and type 3 once the digit is
  // added.
  const std::string signedText =
      "match_id=41&character_num=0&coin=25&mark=12000&lines=33&mushroom_count=4&match_type=";
  // The salt follows the type digit directly, with no separator; a changed order would give
  // another value.
  const std::string verify = MD5_hex(signedText + "2" + salt);

  const Request rank = only([&] { net()->requestMatchEnd(info, 2, 0, 0, 0, "3,7", 5, 6); });
  EXPECT_EQ(rank.id(), 1071);
  EXPECT_EQ(rank.url, net()->getIpAddr() + "/game/match_end");
  EXPECT_EQ(rank.body,
            signedText + "2&tool_id=3%2C7&verify=" + verify + "&character_id=5&character_show=6");
  EXPECT_EQ(rank.body.find(salt), std::string::npos) << "the salt itself is never sent";

  // Type 3 sends the three att_id, exp_add and att_mark numbers and leaves out the tool list,
  // although "3,7" is passed; type 2 does the reverse. These fields and the character fields are
  // outside the signed text.
  const Request attack = only([&] { net()->requestMatchEnd(info, 3, 88, 40, 9000, "3,7", 5, 6); });
  EXPECT_EQ(attack.body, signedText + "3&att_id=88&exp_add=40&att_mark=9000&verify=" +
                             MD5_hex(signedText + "3" + salt) + "&character_id=5&character_show=6");

  // Equal numbers sign equally; any signed number changes the value.
  EXPECT_EQ(CNetDelegate::matchEndVerify(info, 2, salt), verify);
  for (int field = 0; field < 7; ++field) {
    // A fresh copy each round, so exactly one number differs from the signed set. Round 3, for
    // example, turns the mark 12000 into 12001, and round 6 changes the match type, which is not
    // part of the struct.
    CNetDelegate::tagSendMatchEndInfo changed = info;
    int type = 2;
    int* numbers[] = {&changed.matchId, &changed.characterNum,  &changed.coin, &changed.mark,
                      &changed.lines,   &changed.mushroomCount, &type};
    ++*numbers[field];
    EXPECT_NE(CNetDelegate::matchEndVerify(changed, type, salt), verify) << field;
  }
}

// Tests of the transport against the scripted HTTPS server: the exact request on the wire, the
// waiting indicator and the outstanding list with requests in flight, every failure route, the
// replies that are not replies, certificate and host checks, the log, and keep-alive.
#include <gtest/gtest.h>

#include "Public/CProcessLayer.h"
#include "app/CStringManager.h"
#include "net/CAppDataRecive.h"
#include "net/CClientNet.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/NetDialogs.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/ScriptedServer.h"

namespace net_test {
namespace {


// Drives the client's network layer against a local scripted HTTPS server and checks both ends:
// what arrived on the wire and what the client did with the answer. A test may set a script, then
// sends through the delegate or posts a record straight to the transport, and waits with settle or
// waitFor before it looks at the server's list, the log, the dialogs or the waiting indicator.
// Looped tests share one log and one set of dialogs, so they clear whatever the next case would
// misread.
class TransportTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so server_ must stay above net_: its port
  // and authority path are read here to build net_. On the way down net_ goes first, while the
  // server still runs.
  TransportTest() : net_("127.0.0.1:" + std::to_string(server_.port()), server_.authorityPath()) {}

  CNetDelegate* delegate() { return CNetDelegate::getInst(); }
  // The comma ends the number, so asking for 102 does not match a line for 1022. An id once
  // handled stays true until the log is cleared.
  bool replyHandled(int id) { return net_.log.contains("Rec ID = " + std::to_string(id) + ","); }
  // The lines of the client's own headers, in the order they arrived.
  static std::vector<std::string> clientLines(const ReceivedRequest& request) {
    std::vector<std::string> lines;
    for (const std::string& line : request.headerLines) {
      for (const char* name :
           {"User-Agent:", "PromotionId:", "Token:", "version:", "platid:", "channelid:"}) {
        if (line.rfind(name, 0) == 0) lines.push_back(line);
      }
    }
    return lines;
  }
  // A record as a catalogue operation builds it, posted to the transport.
  void postRecord(int id, const char* path) {
    CClientNet::tagPostInfo record;
    record.url = delegate()->getIpAddr() + path;
    record.requestId = std::make_unique<int>(id);
    CClientNet::getInst()->post(record);
  }
  void closeDialogs() {
    CExceptionLayer::freeInstance();
    CReConnectLayer::freeInstance();
  }

  ScriptedServer server_;
  NetHarness net_;
};

TEST_F(TransportTest, RequestsGoOutExactlyWithTheirHeaderLinesInOrder) {
  const std::string agent = "User-Agent:CLIENT(v1.06.001;Linux640x960;find 5;1.0)";
  struct Case {
    std::function<void()> send;
    const char* token;  // the connection's token line at the time
    const char* target;
    const char* body;
  };
  // The last case shows why values are escaped: sent raw, "a&b=c" would end msg at "a" and start a
  // field b, so it must go out as a%26b%3Dc. Requests without fields still carry a body, a single
  // space or "nil".
  const Case cases[] = {
      {[this] { delegate()->requestCheckVersion(0, 1000001); }, "", "/api/game/check_version",
       "version=v1.06.001&platform_id=0&channel_id=1000001"},
      {[this] { delegate()->fastRegReq("dev0000001"); }, "", "/api/user/getruser",
       "dev_id=dev0000001"},
      {[this] { delegate()->HeadImgReq(); }, "Token:t0k3n", "/api/pic/get_pic_list", " "},
      {[this] { delegate()->setNickName(); }, "Token:t0k3n", "/api/user/getrnick", "nil"},
      {[this] { delegate()->sendMsgReq(7, "a&b=c"); }, "Token:t0k3n", "/api/game/match_msg_send",
       "match_id=7&msg=a%26b%3Dc"},
  };
  // Each request is settled before the next goes out, so received[i] belongs to cases[i].
  for (const Case& c : cases) {
    delegate()->setTokenStr(c.token);
    c.send();
    ASSERT_TRUE(net_.settle());
  }
  const std::vector<ReceivedRequest> received = server_.received();
  ASSERT_EQ(received.size(), std::size(cases));
  for (std::size_t i = 0; i < received.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(received[i].method, "POST");
    EXPECT_EQ(received[i].target, c.target);
    EXPECT_EQ(received[i].body, c.body);
    std::vector<std::string> expected = {agent, "PromotionId:0000000001"};
    // With no token the line is left out, not sent empty: five client lines instead of six. Its
    // place is between PromotionId and version.
    if (*c.token) expected.push_back(c.token);
    for (const char* line : {"version:v1.06.001", "platid:0", "channelid:1000001"})
      expected.push_back(line);
    EXPECT_EQ(clientLines(received[i]), expected) << c.target;
    EXPECT_EQ(received[i].header("Content-Type"),
              "Content-Type: application/x-www-form-urlencoded");
  }
}

TEST_F(TransportTest, TheIndicatorStaysUntilTheLastReplyAndGoesAtOnceOnAFailure) {
  // Holding the version check back for 400 ms makes the request sent first finish last. The 500
  // carries a good JSON body with status 0, so the HTTP status alone has to make it a failure.
  server_.setScript([](const ReceivedRequest& request) {
    if (request.target == "/api/game/check_version") {
      ScriptedReply late = ScriptedServer::json(R"({"status":0})");
      late.delayMs = 400;
      return late;
    }
    return ScriptedServer::reply(500, R"({"status":0})");
  });
  delegate()->requestCheckVersion(0, 1000001);
  delegate()->HeadImgReq();
  EXPECT_TRUE(CProcessLayer::isOpened());
  EXPECT_EQ(CAppDataRecive::getAllAcId(), (std::vector<unsigned>{1019, 1022}));

  // The second fails first: the list is cleared and the indicator goes at once.
  ASSERT_TRUE(net_.waitFor([] { return CExceptionLayer::current() != nullptr; }));
  EXPECT_FALSE(CProcessLayer::isOpened());
  EXPECT_TRUE(CAppDataRecive::getAllAcId().empty());
  EXPECT_FALSE(replyHandled(1019));

  // The late success of the first is still handed on.
  ASSERT_TRUE(net_.settle());
  EXPECT_TRUE(replyHandled(1019));
  EXPECT_FALSE(CProcessLayer::isOpened());
}

TEST_F(TransportTest, TheSilentUploadNeverShowsOrRemovesTheIndicator) {
  delegate()->requestSetPassLevel(3, 1200, 2, 75);
  EXPECT_FALSE(CProcessLayer::isOpened());
  EXPECT_TRUE(CAppDataRecive::getAllAcId().empty());
  ASSERT_TRUE(net_.settle());
  EXPECT_TRUE(replyHandled(1074));

  server_.setScript([](const ReceivedRequest& request) {
    ScriptedReply answer = ScriptedServer::json(R"({"status":0})");
    if (request.target == "/api/game/check_version") answer.delayMs = 400;
    return answer;
  });
  delegate()->requestCheckVersion(0, 1000001);
  delegate()->requestSetPassLevel(4, 900, 1, 80);
  // The count is two because the log still holds the upload from the first half. This wait, unlike
  // settle, ends while the version check is held back, so an upload that closed the indicator
  // would be noticed.
  ASSERT_TRUE(net_.waitFor([this] { return net_.log.count("Rec ID = 1074,") == 2; }));
  EXPECT_TRUE(CProcessLayer::isOpened());  // still up for the version check
  ASSERT_TRUE(net_.settle());
  EXPECT_FALSE(CProcessLayer::isOpened());
}

TEST_F(TransportTest, EveryBrokenReplyIsAFailureWithItsDialog) {
  struct Case {
    const char* what;
    ScriptedReply reply;
  };
  ScriptedReply truncated;
  // The length promises 50 bytes and 11 follow before the close, so the reply ends 39 short.
  truncated.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{\"status\":0";
  truncated.close = true;
  ScriptedReply hangUp;
  hangUp.close = true;
  ScriptedReply badLength;
  badLength.bytes = "HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n{}";
  badLength.close = true;
  // Several bodies are chosen to leave a single fault: the 500 has good JSON, [1,2,3] parses but
  // is no object, and the oversized reply is a well-formed object of kMaxReplyBytes plus the 21
  // bytes around the padding, so size alone rules it out.
  const Case cases[] = {
      {"server error", ScriptedServer::reply(500, R"({"status":0})")},
      {"not found", ScriptedServer::reply(404, "")},
      {"redirect", ScriptedServer::reply(302, "")},
      {"not JSON", ScriptedServer::json("<html>busy</html>")},
      {"broken JSON", ScriptedServer::json(R"({"status":0,)")},
      {"JSON but no object", ScriptedServer::json("[1,2,3]")},
      {"empty body", ScriptedServer::json("")},
      {"cut off", truncated},
      {"no reply", hangUp},
      {"bad length", badLength},
      {"oversized", ScriptedServer::json(R"({"status":0,"pad":")" +
                                         std::string(CClientNet::kMaxReplyBytes, 'x') + "\"}")},
  };
  DataCenter::setBool(kFlagNetworkFailureFatal, true);
  for (const Case& c : cases) {
    server_.setScript([&c](const ReceivedRequest&) { return c.reply; });
    delegate()->HeadImgReq();
    ASSERT_TRUE(net_.settle()) << c.what;
    ASSERT_NE(CExceptionLayer::current(), nullptr) << c.what;
    EXPECT_EQ(CExceptionLayer::current()->getText(),
              CStringManager::getInst()->getString("TIPS_WLLJSB"));
    EXPECT_TRUE(CExceptionLayer::current()->exitsOnClose()) << c.what;
    EXPECT_FALSE(replyHandled(1022)) << c.what;
    EXPECT_FALSE(CProcessLayer::isOpened()) << c.what;
    EXPECT_TRUE(net_.log.contains("error buffer:")) << c.what;
    // Without this, an "error buffer:" line from the case before would satisfy the check above for
    // a case that logged none.
    net_.log.clear();
    closeDialogs();
  }
}

TEST_F(TransportTest, FailuresAreRoutedByRequest) {
  server_.setScript([](const ReceivedRequest&) { return ScriptedServer::reply(503, ""); });
  struct Case {
    const char* what;
    std::function<void()> send;
    bool fatal;
    bool exception;
    bool reconnect;
  };
  // In these cases the flag decides whether closing the failure dialog exits. It does not replace
  // the version check's retry dialog, and the two score-screen requests open neither dialog.
  const Case cases[] = {
      {"any request after the first login", [this] { delegate()->HeadImgReq(); }, false, true,
       false},
      {"any request at start-up", [this] { delegate()->coinShopReq(); }, true, true, false},
      {"version check", [this] { delegate()->requestCheckVersion(0, 1000001); }, true, false, true},
      {"match end goes to the score screen", [this] { postRecord(1071, "/game/match_end"); }, false,
       false, false},
      {"head additions go to the score screen", [this] { delegate()->requestHeadAdd(); }, false,
       false, false},
  };
  for (const Case& c : cases) {
    DataCenter::setBool(kFlagNetworkFailureFatal, c.fatal);
    c.send();
    ASSERT_TRUE(net_.settle()) << c.what;
    EXPECT_EQ(CExceptionLayer::current() != nullptr, c.exception) << c.what;
    if (c.exception) {
      EXPECT_EQ(CExceptionLayer::current()->exitsOnClose(), c.fatal) << c.what;
    }
    EXPECT_EQ(CReConnectLayer::current() != nullptr, c.reconnect) << c.what;
    if (c.reconnect) {
      EXPECT_EQ(CReConnectLayer::current()->getRetryKind(), CReConnectLayer::kRetryVersionCheck);
    }
    closeDialogs();
  }
}

TEST_F(TransportTest, EveryRequestVerifiesCertificateAndHostName) {
  ScriptedServer otherAuthority;          // a server whose CA the client does not trust
  ScriptedServer wrongName("127.0.0.2");  // its certificate names localhost and 127.0.0.1 only
  struct Case {
    const char* what;
    std::string base;
    const ScriptedServer* reached;  // the server that must see no request body
  };
  // The last case speaks plain HTTP to the TLS port of the server whose authority the client does
  // trust. Nothing else in this test has been sent to server_ by then, so its list must be empty.
  const Case cases[] = {
      {"unknown authority", otherAuthority.baseUrl(), &otherAuthority},
      {"certificate for another host", wrongName.baseUrl("127.0.0.2"), &wrongName},
      {"plain HTTP", "http://127.0.0.1:" + std::to_string(server_.port()), &server_},
  };
  for (const Case& c : cases) {
    delegate()->setIpAddr(c.base + "/api");
    delegate()->HeadImgReq();
    ASSERT_TRUE(net_.settle()) << c.what;
    EXPECT_NE(CExceptionLayer::current(), nullptr) << c.what;
    EXPECT_TRUE(c.reached->received().empty()) << c.what;
    EXPECT_FALSE(replyHandled(1022)) << c.what;
    closeDialogs();
  }
  // The same request over "localhost" verifies.
  delegate()->setIpAddr(server_.baseUrl("localhost") + "/api");
  // The counter-check: with a trusted authority and a name the certificate carries, the request
  // goes through, so changing the address is not in itself what made the cases above fail.
  delegate()->HeadImgReq();
  ASSERT_TRUE(net_.settle());
  EXPECT_TRUE(replyHandled(1022));
}

TEST_F(TransportTest, CredentialsNeverReachTheLog) {
  server_.setScript([](const ReceivedRequest& request) {
    if (request.target == "/api/user/login") {
      return ScriptedServer::json(R"({"status":0,"token":"SECRET1","user_detail":{"acct":"bob"}})");
    }
    // The secrets sit at different depths: session inside a list entry, tokenKey inside a string
    // that itself holds JSON, which a walk over the parsed fields alone would pass over.
    return ScriptedServer::json(
        R"({"status":0,"list":[{"pic_id":1001,"session":"SECRET2"}],"page":"{\"tokenKey\":\"SECRET3\"}"})");
  });
  delegate()->LoginReq("bob", "SECRET4", 0, "");
  delegate()->setTokenStr("Token:SECRET5");
  delegate()->HeadImgReq();
  ASSERT_TRUE(net_.settle());
  EXPECT_TRUE(replyHandled(1008));
  EXPECT_TRUE(replyHandled(1022));
  // For the login the whole reply is left out of the log, not only its token: nothing follows
  // "Data = ".
  EXPECT_EQ(net_.log.firstStartingWith("Rec ID = 1008,"), "Rec ID = 1008, Data = ");
  EXPECT_TRUE(net_.log.contains(R"("pic_id":1001,"session":"***")")) << net_.log.text();
  // All five secrets, from requests and replies, begin with the same word, so one search covers
  // them.
  EXPECT_FALSE(net_.log.contains("SECRET")) << net_.log.text();
}

TEST_F(TransportTest, ABurstOfRequestsCostsOneHandshake) {
  for (int i = 0; i < 20; ++i) {
    // Settling each round keeps one request in flight at a time, so a single kept-alive connection
    // can carry all 20.
    delegate()->HeadImgReq();
    ASSERT_TRUE(net_.settle());
  }
  EXPECT_EQ(server_.received().size(), 20u);
  EXPECT_EQ(server_.connections(), 1);
}

TEST_F(TransportTest, TheAnsweredRecordIsKeptForASecondSending) {
  // The reply handling may send the answered request once more (after renewing the token);
  // the transport offers its record only while the reply is handled.
  CClientNet::tagPostInfo record;
  record.url = server_.baseUrl() + "/api/pic/get_pic_list";
  record.body = " ";
  record.tokenHeader = "Token:old";
  record.requestId = std::make_unique<int>(1022);
  CClientNet::getInst()->post(record);
  EXPECT_EQ(CClientNet::getInst()->answeredRequest(), nullptr);
  ASSERT_TRUE(net_.settle());
  EXPECT_EQ(CClientNet::getInst()->answeredRequest(), nullptr);

  // The copy gets its own id object with the same value, as a unique_ptr cannot be shared. That
  // the id is still there shows that post left the record usable, which the second sending relies
  // on.
  CClientNet::tagPostInfo copy = record;
  ASSERT_NE(copy.requestId, nullptr);
  EXPECT_NE(copy.requestId.get(), record.requestId.get());
  EXPECT_EQ(copy.id(), 1022);
  copy.tokenHeader = "Token:new";
  CClientNet::getInst()->post(copy);
  ASSERT_TRUE(net_.settle());
  const std::vector<ReceivedRequest> received = server_.received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].header("Token"), "Token:new");
  EXPECT_EQ(received[1].body, received[0].body);
}

}  // namespace
}  // namespace net_test

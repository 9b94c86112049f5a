// Every operation of the request catalogue as it arrives at a server: method, target, header
// lines in order and body, before login and after it.
#include <gtest/gtest.h>

#include "net/CClientNet.h"
#include "net/CNetDelegate.h"
#include "net/NetDialogs.h"
#include "tests/game/net/CatalogueCases.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/ScriptedServer.h"

namespace net_test {
namespace {

// The client's own lines among those that arrived, in their order.
std::vector<std::string> clientLines(const ReceivedRequest& request) {
  std::vector<std::string> lines;
  for (const std::string& line : request.headerLines) {
    for (const char* name :
         {"User-Agent:", "PromotionId:", "Token:", "version:", "platid:", "channelid:"}) {
      if (line.rfind(name, 0) == 0) lines.push_back(line);
    }
  }
  return lines;
}

TEST(CatalogueWire, EveryRequestArrivesWithItsTargetHeaderLinesAndBody) {
  ScriptedServer server;
  // Every answer is a failure, so that no reply handling sends requests of its own.
  server.setScript([](const ReceivedRequest&) { return ScriptedServer::reply(503, ""); });
  NetHarness net("127.0.0.1:" + std::to_string(server.port()), server.authorityPath());
  CNetDelegate* delegate = CNetDelegate::getInst();
  const std::vector<catalogue_test::Case> cases = catalogue_test::catalogue();
  for (const char* token : {"", "Token:t0k3n"}) {
    for (const catalogue_test::Case& c : cases) {
      delegate->setTokenStr(token);
      c.send(delegate);
      ASSERT_TRUE(net.settle()) << c.id;
      CExceptionLayer::freeInstance();
    }
  }
  const std::vector<ReceivedRequest> received = server.received();
  ASSERT_EQ(received.size(), 2 * cases.size());
  for (std::size_t i = 0; i < received.size(); ++i) {
    const catalogue_test::Case& c = cases[i % cases.size()];
    const bool loggedIn = i >= cases.size();
    SCOPED_TRACE(std::to_string(c.id) + (loggedIn ? " after login" : " before login"));
    EXPECT_EQ(received[i].method, "POST");
    EXPECT_EQ(received[i].target, std::string("/api") + c.path);
    EXPECT_EQ(received[i].body, c.body);
    std::vector<std::string> expected = {"User-Agent:CLIENT(v1.06.001;Linux640x960;find 5;1.0)",
                                         "PromotionId:0000000001"};
    if (loggedIn && c.token) expected.push_back("Token:t0k3n");
    for (const char* line : {"version:v1.06.001", "platid:0", "channelid:1000001"}) {
      expected.push_back(line);
    }
    EXPECT_EQ(clientLines(received[i]), expected);
  }
}

}  // namespace
}  // namespace net_test

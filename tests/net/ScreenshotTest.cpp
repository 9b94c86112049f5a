// Tests of the screenshot: the picture of a node saved in the writable directory, and its upload
// to game-server as a multipart form over verified HTTPS, which succeeds only with status 0.
#include "net/Screenshot.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/ui/Sprite.h"
#include "server/GameServer.h"
#include "tests/net/ScriptedServer.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempDir.h"

namespace net_test {
namespace {

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.boot();
    engine_.run(engine::Scene::create());
    server::GameServer::Options options;
    options.dataDir = data_.path();
    options.quiet = true;
    options.adjust = [](server::Settings& settings) {
      settings.passwordIterations = 1000;
      // The headless renderer writes a plain PNG, far larger than the JPEG of the game.
      settings.uploadMaxBytes = 16 << 20;
    };
    server_ = std::make_unique<server::GameServer>(options);
    ASSERT_TRUE(server_->start());
    engine::HttpClient::getInstance().setCertificateAuthority(server_->authorityPath());
    httplib::SSLClient client("127.0.0.1", server_->port());
    client.set_ca_cert_path(server_->authorityPath().c_str());
    client.enable_server_certificate_verification(true);
    auto registered = client.Post(
        "/api/user/reg",
        "dev_id=dev0000001&acct=shooter&password=pw&plat_id=0&version=v1.06.001&platform=Linux&"
        "channel_id=1000001",
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(registered && registered->status == 200);
  }
  std::string uploadUrl() const {
    return "https://127.0.0.1:" + std::to_string(server_->port()) + "/api/upload/screenshot";
  }

  testing_support::EngineHarness engine_;
  testing_support::TempDir data_;
  std::unique_ptr<server::GameServer> server_;
};

TEST_F(ScreenshotTest, ThePictureIsSavedAndUploadedUnderTheServersPath) {
  Screenshot* shot = Screenshot::instance();
  EXPECT_EQ(shot->screenshotImage(nullptr), "");
  // The headless renderer writes PNG only; the window's renderer writes the default JPEG too.
  const std::string local = shot->screenshotImage(engine_.scene(), "screenshot.png");
  ASSERT_EQ(local, engine_.writablePath() + "screenshot.png");
  const std::string bytes = engine::FileUtils::readFile(local).value_or("");
  EXPECT_EQ(bytes.substr(0, 4), "\x89PNG");
  EXPECT_EQ(shot->getLocalPath(), local);

  const std::string path = shot->uploadScreenshotImage(uploadUrl(), "shooter", local);
  EXPECT_EQ(path.rfind("/uploads/", 0), 0u) << path;
  EXPECT_EQ(shot->getUrlPath(), path);
}

TEST_F(ScreenshotTest, EveryFailedOrRefusedUploadGivesNothing) {
  Screenshot* shot = Screenshot::instance();
  const std::string local = shot->screenshotImage(engine_.scene(), "shared.png");
  ASSERT_FALSE(local.empty());
  ScriptedServer scripted;
  struct Case {
    const char* what;
    std::string url;
    std::string account;
    std::string file;
    ScriptedReply reply;
  };
  const std::string scriptedUrl = scripted.baseUrl() + "/api/upload/screenshot";
  const Case cases[] = {
      {"no such account (status 26)", uploadUrl(), "nobody", local, {}},
      {"empty account", uploadUrl(), "", local, {}},
      {"empty address", "", "shooter", local, {}},
      {"no such picture", uploadUrl(), "shooter", local + ".missing", {}},
      {"status 1", scriptedUrl, "shooter", local,
       ScriptedServer::json(R"({"status":1,"image_path":"/uploads/x.jpg"})")},
      {"status 2", scriptedUrl, "shooter", local,
       ScriptedServer::json(R"({"status":2,"image_path":"/uploads/x.jpg"})")},
      {"HTTP 500", scriptedUrl, "shooter", local,
       ScriptedServer::reply(500, R"({"status":0,"image_path":"/uploads/x.jpg"})")},
      {"not JSON", scriptedUrl, "shooter", local, ScriptedServer::json("/uploads/x.jpg")},
      {"certificate of another authority", scriptedUrl, "shooter", local,
       ScriptedServer::json(R"({"status":0,"image_path":"/uploads/x.jpg"})")},
  };
  const std::string keptPath = shot->getUrlPath();
  for (const Case& c : cases) {
    scripted.setScript([&c](const ReceivedRequest&) { return c.reply; });
    // The scripted server's authority is trusted except in the last case.
    const bool trustScripted =
        std::string(c.what).rfind("certificate", 0) != 0 && c.url == scriptedUrl;
    engine::HttpClient::getInstance().setCertificateAuthority(
        trustScripted ? scripted.authorityPath() : server_->authorityPath());
    EXPECT_EQ(shot->uploadScreenshotImage(c.url, c.account, c.file), "") << c.what;
  }
  // The multipart form the server was sent: the account and the picture.
  ASSERT_FALSE(scripted.received().empty());
  const ReceivedRequest sent = scripted.received().front();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_NE(sent.header("Content-Type").find("multipart/form-data"), std::string::npos);
  EXPECT_NE(sent.body.find("name=\"acct\"\r\n\r\nshooter"), std::string::npos);
  EXPECT_NE(sent.body.find("name=\"image\"; filename=\"shared.png\""), std::string::npos);
  EXPECT_EQ(shot->getUrlPath(), keptPath);  // a failure keeps the last good path
}

}  // namespace
}  // namespace net_test

// The test's own native, Tufty_7.BridgeTest.run(step): drives the bridge from the C++ side the
// way the game does and answers what it got back, so that BridgeTest can check each round trip.
#include <jni.h>

#include <string>

#include "JniBridge.h"
#include "SubPlatform.h"
#include "UMengSub.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace {

std::string runStep(const std::string& step) {
  SubPlatform platform;
  UMengSub analytics;
  if (step == "types") {
    return std::to_string(platform.getAccountType()) + "|" +
           std::to_string(platform.getChannelType()) + "|" + platform.getProductVersion();
  }
  if (step == "account") {
    return platform.getAccount() + "|" + platform.getPassword() + "|" + platform.getSessionId();
  }
  if (step == "accountBytes") {
    // The game's texts are UTF-8: a character beyond U+FFFF arrives as its four bytes.
    const std::string expected = "\xE7\x8E\xA9\xE5\xAE\xB6\xF0\x9F\x8C\xB1";  // 玩家🌱
    return platform.getAccount() == expected ? "utf-8" : "other bytes";
  }
  if (step == "openURL") {
    platform.openURL("https://downloads.invalid/tufty.apk", true);
    return {};
  }
  if (step == "buy") {
    platform.buyAsyn(7, "ORDER-0042", "42", "一袋金币\xF0\x9F\x8C\xB1", "金币", 6.5f, 1,
                     [](const tagBuyResult&) { engine::log("completion called"); });
    return {};
  }
  if (step == "umeng") {
    analytics.initUMeng();
    analytics.setPlayerAccount(1, 2, 3, 4, 5);
    analytics.startLevel(3);
    analytics.finishLevel(4);
    analytics.failLevel(5);
    analytics.share("share text", "share_image.jpg", "https://share.invalid/");
    return {};
  }
  if (step == "missing") {
    // buyCoin is left out of the Java stand-in on purpose.
    testing_support::LogCapture log;
    analytics.buyCoin(1.5, 100, 0.99);
    analytics.startLevel(9);
    return log.text();
  }
  if (step == "exit") {
    platform.appExit();
    return {};
  }
  return "unknown step " + step;
}

}  // namespace

extern "C" JNIEXPORT jstring JNICALL Java_Tufty_17_BridgeTest_run(JNIEnv* env, jclass,
                                                                  jstring step) {
  return JniBridge::toJava(env, runStep(JniBridge::fromJava(env, step)));
}

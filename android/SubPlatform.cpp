// SubPlatform: the Android platform's calls into the Java side (see SubPlatform.h).
#include "SubPlatform.h"

#include "JniBridge.h"
#include "app/CUMengManager.h"

namespace {

// The texts last handed over by the Java side.
struct Received {
  std::string account;
  std::string password;
  std::string sessionId;
};

// The static is built on first use, so the getters and the receive functions share one instance;
// each text is empty until the Java side has sent it.
Received& received() {
  static Received texts;
  return texts;
}

}  // namespace

// The Java method returns nothing itself: the text comes in through receiveAccount while the call
// is still running. The call's result is ignored, so after a failed call the caller gets the
// earlier text, or an empty one if none ever came.
std::string SubPlatform::getAccount() {
  JniBridge::callStaticVoid("getAccount", "()V");
  return received().account;
}

std::string SubPlatform::getPassword() {
  JniBridge::callStaticVoid("getPasswd", "()V");
  return received().password;
}

std::string SubPlatform::getSessionId() {
  JniBridge::callStaticVoid("getSessionID", "()V");
  return received().sessionId;
}

void SubPlatform::openURL(const std::string& url, bool exitAfter) {
  JNIEnv* env = JniBridge::env();
  if (!env) return;
  jstring address = JniBridge::toJava(env, url);
  JniBridge::callStaticVoid("cppCall_static_openURL", "(Ljava/lang/String;Z)V", address,
                            static_cast<jboolean>(exitAfter));
  // On a thread attached from native code no return to Java frees local references, so without
  // this they would pile up.
  env->DeleteLocalRef(address);
}

void SubPlatform::buyAsyn(int orderId, const std::string& orderNumber, const std::string& product,
                          const std::string& name, const std::string& secondName, float coins,
                          int count, BuyCallback done) {
  JNIEnv* env = JniBridge::env();
  if (!env) return;
  jstring order = JniBridge::toJava(env, orderNumber);
  jstring first = JniBridge::toJava(env, name);
  jstring second = JniBridge::toJava(env, secondName);
  JniBridge::callStaticVoid("cppCall_static_buyAsyn",
                            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;FI)V", order,
                            first, second, static_cast<jfloat>(coins), static_cast<jint>(count));
  env->DeleteLocalRef(order);
  env->DeleteLocalRef(first);
  env->DeleteLocalRef(second);
}

void SubPlatform::share(const std::string& text, const std::string& image, const std::string& url) {
  CUMengManager::getInstance()->getFunc()->share(text, image, url);
}

void SubPlatform::appExit() { JniBridge::callStaticVoid("appExit", "()V"); }

// A null Java string reaches this as empty text, through fromJava, and so clears the earlier
// account.
void SubPlatform::receiveAccount(const std::string& text) { received().account = text; }
void SubPlatform::receivePassword(const std::string& text) { received().password = text; }
void SubPlatform::receiveSessionId(const std::string& text) { received().sessionId = text; }

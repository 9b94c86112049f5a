// UMengSub: analytics reports to the Java side (see UMengSub.h).
#include "UMengSub.h"

#include "JniBridge.h"

// The result is dropped here as in the other reports: one that cannot be delivered is lost with a
// log line, and the game carries on.
void UMengSub::initUMeng() { JniBridge::callStaticVoid("initUMeng", "()V"); }

void UMengSub::setPlayerAccount(int accountId, int accountType, int level, int gender, int age) {
  JniBridge::callStaticVoid("setPlayerAccount", "(IIIII)V", static_cast<jint>(accountId),
                            static_cast<jint>(accountType), static_cast<jint>(level),
                            static_cast<jint>(gender), static_cast<jint>(age));
}

void UMengSub::startLevel(int mission) {
  JniBridge::callStaticVoid("startLevel", "(I)V", static_cast<jint>(mission));
}

void UMengSub::finishLevel(int mission) {
  JniBridge::callStaticVoid("finishLevel", "(I)V", static_cast<jint>(mission));
}

void UMengSub::failLevel(int mission) {
  JniBridge::callStaticVoid("failLevel", "(I)V", static_cast<jint>(mission));
}

// The letters D, I, D must stay in step with money, coins and price, since the call reads its
// arguments by them.
void UMengSub::buyCoin(double money, int coins, double price) {
  JniBridge::callStaticVoid("buyCoin", "(DID)V", static_cast<jdouble>(money),
                            static_cast<jint>(coins), static_cast<jdouble>(price));
}

// Making the strings needs an environment, so without one this returns early, before
// callStaticVoid could log the skipped call.
void UMengSub::share(const std::string& text, const std::string& image, const std::string& url) {
  JNIEnv* env = JniBridge::env();
  if (!env) return;
  jstring first = JniBridge::toJava(env, text);
  jstring third = JniBridge::toJava(env, url);
  JniBridge::callStaticVoid("openShareBoard", "(Ljava/lang/String;Ljava/lang/String;)V", first,
                            third);
  // Both strings are local references owned here, and are released whether or not the call
  // succeeded.
  env->DeleteLocalRef(first);
  env->DeleteLocalRef(third);
}

// The natives of the Java class Tufty_7.javaNative: the Java side hands over the platform
// account, password and session id, which SubPlatform then returns. (An underscore in a package
// name is written "_1" in the exported names.)
#include <jni.h>

#include "JniBridge.h"
#include "SubPlatform.h"

extern "C" {

JNIEXPORT void JNICALL Java_Tufty_17_javaNative_sentAccound(JNIEnv* env, jclass, jstring text) {
  SubPlatform::receiveAccount(JniBridge::fromJava(env, text));
}

JNIEXPORT void JNICALL Java_Tufty_17_javaNative_sentPasswd(JNIEnv* env, jclass, jstring text) {
  SubPlatform::receivePassword(JniBridge::fromJava(env, text));
}

JNIEXPORT void JNICALL Java_Tufty_17_javaNative_sentSessionID(JNIEnv* env, jclass, jstring text) {
  SubPlatform::receiveSessionId(JniBridge::fromJava(env, text));
}

}  // extern "C"

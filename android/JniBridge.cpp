// JniBridge: keeps the Java VM and calls the main Java class (see JniBridge.h).
#include "JniBridge.h"

#include <cstdarg>

#include "engine/core/Log.h"

namespace {

JavaVM* javaVM = nullptr;
// Found once while the library loads, when the application's class loader is at hand; threads
// the VM did not start could otherwise only see the system classes.
jclass mainClass = nullptr;

jclass findMainClass(JNIEnv* env) {
  if (mainClass) return mainClass;
  jclass local = env->FindClass(JniBridge::kMainClass);
  if (!local) {
    env->ExceptionClear();
    return nullptr;
  }
  mainClass = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return mainClass;
}

}  // namespace

namespace JniBridge {

void setJavaVM(JavaVM* vm) { javaVM = vm; }

JNIEnv* env() {
  if (!javaVM) return nullptr;
  JNIEnv* environment = nullptr;
  jint state = javaVM->GetEnv(reinterpret_cast<void**>(&environment), JNI_VERSION_1_6);
  if (state == JNI_EDETACHED) {
    if (javaVM->AttachCurrentThread(reinterpret_cast<void**>(&environment), nullptr) != JNI_OK) {
      return nullptr;
    }
  } else if (state != JNI_OK) {
    return nullptr;
  }
  return environment;
}

bool callStaticVoid(const char* name, const char* signature, ...) {
  JNIEnv* environment = env();
  if (!environment) {
    engine::log("JniBridge: no Java VM, %s skipped", name);
    return false;
  }
  jclass owner = findMainClass(environment);
  if (!owner) {
    engine::log("JniBridge: class %s not found, %s skipped", kMainClass, name);
    return false;
  }
  jmethodID method = environment->GetStaticMethodID(owner, name, signature);
  if (!method) {
    environment->ExceptionClear();
    engine::log("JniBridge: method %s%s not found, skipped", name, signature);
    return false;
  }
  va_list arguments;
  va_start(arguments, signature);
  environment->CallStaticVoidMethodV(owner, method, arguments);
  va_end(arguments);
  if (environment->ExceptionCheck()) {
    environment->ExceptionDescribe();
    environment->ExceptionClear();
    engine::log("JniBridge: %s threw", name);
    return false;
  }
  return true;
}

jstring toJava(JNIEnv* environment, const std::string& text) {
  return environment->NewStringUTF(text.c_str());
}

std::string fromJava(JNIEnv* environment, jstring value) {
  if (!value) return {};
  const char* chars = environment->GetStringUTFChars(value, nullptr);
  if (!chars) return {};
  std::string text = chars;
  environment->ReleaseStringUTFChars(value, chars);
  return text;
}

}  // namespace JniBridge

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  JniBridge::setJavaVM(vm);
  if (JNIEnv* environment = JniBridge::env()) findMainClass(environment);
  return JNI_VERSION_1_6;
}

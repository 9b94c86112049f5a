// JniBridge: keeps the Java VM and calls the main Java class (see JniBridge.h).
#include "JniBridge.h"

#include <cstdarg>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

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

// Java's "UTF" calls speak modified UTF-8 (characters beyond U+FFFF as two three-byte halves,
// NUL as two bytes), which is not the UTF-8 of the game's texts. The conversions therefore go
// through UTF-16, which both sides agree on.
jstring toJava(JNIEnv* environment, const std::string& text) {
  std::vector<jchar> units;
  units.reserve(text.size());
  for (char32_t code : engine::utf8::decode(text)) {
    if (code > 0xFFFF) {
      code -= 0x10000;
      units.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
      units.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
    } else {
      units.push_back(static_cast<jchar>(code));
    }
  }
  return environment->NewString(units.data(), static_cast<jsize>(units.size()));
}

std::string fromJava(JNIEnv* environment, jstring value) {
  if (!value) return {};
  const jsize length = environment->GetStringLength(value);
  const jchar* units = environment->GetStringChars(value, nullptr);
  if (!units) return {};
  std::string text;
  text.reserve(static_cast<std::size_t>(length));
  for (jsize i = 0; i < length; ++i) {
    char32_t code = units[i];
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    if (high && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;  // half of a pair without its other half
    }
    engine::utf8::append(text, code);
  }
  environment->ReleaseStringChars(value, units);
  return text;
}

}  // namespace JniBridge

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  JniBridge::setJavaVM(vm);
  if (JNIEnv* environment = JniBridge::env()) findMainClass(environment);
  return JNI_VERSION_1_6;
}

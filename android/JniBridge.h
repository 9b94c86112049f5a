// JniBridge: the native side's hold on the Java VM of the Android application. It keeps the VM
// handed over at library load and calls static methods of the application's main Java class;
// a method that cannot be found is skipped with a log line, never a crash.
#pragma once

#include <jni.h>

#include <string>

namespace JniBridge {

// The application's main Java class, which provides every static method the bridge calls.
inline constexpr const char* kMainClass = "Tufty_7/GameActivity";

void setJavaVM(JavaVM* vm);
// The environment of the calling thread (attached on demand), or null without a VM.
JNIEnv* env();

// Calls the static void method `name` with JNI signature `signature` of the main class.
// False (and a log line) when there is no VM, no class or no such method, or when the Java
// method threw (the exception is cleared).
bool callStaticVoid(const char* name, const char* signature, ...);

// A local Java string of UTF-8 `text` (the caller deletes it), and the UTF-8 text of `value`.
jstring toJava(JNIEnv* env, const std::string& text);
std::string fromJava(JNIEnv* env, jstring value);

}  // namespace JniBridge

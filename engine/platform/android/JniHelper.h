// JNI access for the Android build: the Java VM handed over in JNI_OnLoad,
// the current thread's environment and static calls into the host classes.
#pragma once

#ifdef __ANDROID__

#include <jni.h>

#include <string>

#include "engine/platform/HostBridge.h"

namespace engine::jni {

/// The VM stored by JNI_OnLoad (null before).
JavaVM* getJavaVM();
/// The calling thread's environment, attaching the thread when needed;
/// null without a VM.
JNIEnv* getEnv();
/// Modified UTF-8 bytes of a Java string ("" for null).
std::string toStdString(JNIEnv* env, jstring text);

/// Calls the recorded static void method; a missing class or method is
/// logged once and the pending Java exception cleared.
void callStaticVoidMethod(const HostCall& call);
/// The same for a static method returning boolean; false on failure.
bool callStaticBooleanMethod(const HostCall& call);

}  // namespace engine::jni

#endif  // __ANDROID__

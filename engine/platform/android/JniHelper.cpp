/*
 * Runs static Java methods described by a `HostCall`. JNI_OnLoad must have stored the VM first;
 * until then `getEnv` gives null and both call functions return without doing anything. A call
 * takes the thread's environment, has `prepare` resolve the class and method and turn the
 * arguments into jvalues, makes the call, then clears a Java exception before it drops the class
 * reference.
 */
#ifdef __ANDROID__

#include "engine/platform/android/JniHelper.h"

#include <vector>

#include "engine/base/Log.h"

namespace engine::jni {

namespace {

JavaVM* javaVM = nullptr;

// Local references made for string arguments, freed after the call.
struct CallArgs {
    JNIEnv* env;
    std::vector<jvalue> values;
    std::vector<jobject> locals;
    // Runs when the calling function's scope ends, so the strings outlive the Java call. A thread
    // attached from native code has no return to Java that would free its local references, and
    // they would pile up.
    ~CallArgs() {
        for (jobject local : locals) env->DeleteLocalRef(local);
    }
};

// Tells whether an exception was pending. It has to be cleared before other work, since very few
// JNI functions may be called while one is pending.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

bool prepare(JNIEnv* env, const HostCall& call, const std::string& signature, jclass* cls, jmethodID* method,
             CallArgs* args) {
    *cls = env->FindClass(call.className.c_str());
    if (!*cls || clearException(env)) {
        logOnce("JNI: no class %s", call.className.c_str());
        return false;
    }
    *method = env->GetStaticMethodID(*cls, call.methodName.c_str(), signature.c_str());
    if (!*method || clearException(env)) {
        logOnce("JNI: no method %s.%s%s", call.className.c_str(), call.methodName.c_str(), signature.c_str());
        // On success the class reference passes to the caller, which deletes it after the call.
        // Here the caller returns at once, so it is dropped now.
        env->DeleteLocalRef(*cls);
        return false;
    }
    for (const HostArg& arg : call.args) {
        jvalue value{};
        if (const int* i = std::get_if<int>(&arg))
            value.i = *i;
        else if (const bool* b = std::get_if<bool>(&arg))
            value.z = *b ? JNI_TRUE : JNI_FALSE;
        else if (const float* f = std::get_if<float>(&arg))
            value.f = *f;
        else {
            jstring text = env->NewStringUTF(std::get<std::string>(arg).c_str());
            args->locals.push_back(text);
            value.l = text;
        }
        args->values.push_back(value);
    }
    return true;
}

}  // namespace

JavaVM* getJavaVM() { return javaVM; }

JNIEnv* getEnv() {
    if (!javaVM) return nullptr;
    JNIEnv* env = nullptr;
    jint status = javaVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_EDETACHED && javaVM->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    return env;
}

std::string toStdString(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const char* bytes = env->GetStringUTFChars(text, nullptr);
    if (!bytes) return {};
    // The bytes belong to the VM and end with the release, so they are copied first.
    std::string copy(bytes);
    env->ReleaseStringUTFChars(text, bytes);
    return copy;
}

void callStaticVoidMethod(const HostCall& call) {
    JNIEnv* env = getEnv();
    if (!env) return;
    jclass cls = nullptr;
    jmethodID method = nullptr;
    CallArgs args{env, {}, {}};
    if (!prepare(env, call, call.signature, &cls, &method, &args)) return;
    env->CallStaticVoidMethodA(cls, method, args.values.data());
    clearException(env);
    env->DeleteLocalRef(cls);
}

bool callStaticBooleanMethod(const HostCall& call) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = nullptr;
    jmethodID method = nullptr;
    CallArgs args{env, {}, {}};
    if (!prepare(env, call, call.signature, &cls, &method, &args)) return false;
    jboolean result = env->CallStaticBooleanMethodA(cls, method, args.values.data());
    // A method that threw has no meaningful result, so an exception counts as false whatever
    // `result` holds.
    bool failed = clearException(env);
    env->DeleteLocalRef(cls);
    return !failed && result == JNI_TRUE;
}

}  // namespace engine::jni

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::jni::javaVM = vm;
    return JNI_VERSION_1_6;
}

#endif  // __ANDROID__

/*
 * Passes calls to the host platform and keeps a record of them. A call gets a JNI-style signature,
 * is appended to the shared record and shown to the answerer if one is installed; on Android it
 * then goes on to the Java side. Elsewhere the record and the answerer are the only effects.
 */
#include "engine/platform/HostBridge.h"

#include <utility>

#include "engine/base/Log.h"

#ifdef __ANDROID__
#include "engine/platform/android/JniHelper.h"
#endif

namespace engine {

namespace {

struct BridgeState {
    std::vector<HostCall> calls;
    HostBridge::Answerer answerer;
};

BridgeState& state() {
    static BridgeState bridge;
    return bridge;
}

std::string argText(const HostArg& arg) {
    if (const int* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (const bool* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
    if (const float* f = std::get_if<float>(&arg)) return formatString("%g", static_cast<double>(*f));
    return std::get<std::string>(arg);
}

HostCall record(const std::string& className, const std::string& methodName, const std::string& signature,
                std::vector<HostArg> args) {
    // Kept as a local copy because nested calls from the answerer may reallocate the vector. It is
    // recorded first, so the answerer already finds it in getCalls.
    HostCall call{className, methodName, signature, std::move(args)};
    state().calls.push_back(call);
    // A copy: the answerer may make further calls, which grow the record.
    if (HostBridge::Answerer answerer = state().answerer) answerer(call);
    return call;
}

}  // namespace

std::string HostCall::argsText() const {
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) text += ", ";
        text += argText(args[i]);
    }
    return text;
}

// Class "A", method "f" and the single int 3 read as "A.f(I)V 3".
std::string HostCall::toString() const { return className + "." + methodName + signature + " " + argsText(); }

// An int followed by a string gives "(ILjava/lang/String;)V"; the return type is void throughout,
// so openURL, which needs a boolean, spells out its own signature.
std::string HostBridge::signatureOf(const std::vector<HostArg>& args) {
    std::string signature = "(";
    for (const HostArg& arg : args) {
        if (std::holds_alternative<int>(arg))
            signature += "I";
        else if (std::holds_alternative<bool>(arg))
            signature += "Z";
        else if (std::holds_alternative<float>(arg))
            signature += "F";
        else
            signature += "Ljava/lang/String;";
    }
    return signature + ")V";
}

void HostBridge::call(const std::string& className, const std::string& methodName, std::vector<HostArg> args) {
    // Must come before the next line, which moves args away.
    std::string signature = signatureOf(args);
    HostCall call = record(className, methodName, signature, std::move(args));
#ifdef __ANDROID__
    jni::callStaticVoidMethod(call);
#endif
}

bool HostBridge::openURL(const std::string& url) {
    // Read before the call, since the answerer may replace or remove itself while running. On
    // Android the Java result overrides this value.
    bool taken = hasAnswerer();
    HostCall call = record(ENGINE_HELPER_CLASS, "openURL", "(Ljava/lang/String;)Z", {url});
#ifdef __ANDROID__
    taken = jni::callStaticBooleanMethod(call);
#endif
    return taken;
}

void HostBridge::setAnswerer(Answerer answerer) { state().answerer = std::move(answerer); }

bool HostBridge::hasAnswerer() { return static_cast<bool>(state().answerer); }

const std::vector<HostCall>& HostBridge::getCalls() { return state().calls; }

void HostBridge::clearCalls() { state().calls.clear(); }

}  // namespace engine

// The bridge to the host activity (the Java side on Android).
//
// The library calls static Java methods by class, name and argument list;
// every call is recorded in order, so tests and the desktop runner can see
// what the game asked of the host, and an installed answerer is called for
// each one (the desktop runner logs them; a test may act as the host). On
// Android the call also goes through JNI (engine/platform/android/).
//
// The methods the host calls into the library are plain C++ functions of
// the game; only their JNI export wrappers are Android-specific.
//
// Main thread only, like all game code.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

/// One argument of a host call: Java int, boolean, float or String.
using HostArg = std::variant<int, bool, float, std::string>;

struct HostCall {
    std::string className;
    std::string methodName;
    /// JNI signature, e.g. "(ZFFFF)V".
    std::string signature;
    std::vector<HostArg> args;

    /// The arguments as text, separated by ", " (bool as true/false, floats
    /// in shortest form, strings unquoted).
    std::string argsText() const;
    /// "class.method(signature) args" for logs and tests.
    std::string toString() const;
};

class HostBridge {
public:
    using Answerer = std::function<void(const HostCall& call)>;

    /// The host class that takes the engine's own requests (URL opening).
    static constexpr const char* ENGINE_HELPER_CLASS = "org/murvel/lib/EngineHelper";

    /// Calls `static void className.methodName(args...)`; each argument is an
    /// int, a bool, a float or a string (double is refused at compile time so
    /// that the signature is never guessed).
    template <typename... Args>
    static void callStaticVoidMethod(const std::string& className, const std::string& methodName, const Args&... args) {
        std::vector<HostArg> list;
        list.reserve(sizeof...(Args));
        (list.push_back(toArg(args)), ...);
        call(className, methodName, std::move(list));
    }

    /// The non-template form: records the call, answers it, forwards it.
    static void call(const std::string& className, const std::string& methodName, std::vector<HostArg> args);

    /// Asks the host to open a URL (recorded as ENGINE_HELPER_CLASS.openURL).
    /// True when the host took it: an answerer is installed, or on Android
    /// the Java side reported success.
    static bool openURL(const std::string& url);

    /// JNI signature of a void method taking these arguments.
    static std::string signatureOf(const std::vector<HostArg>& args);

    /// Called for every call after it is recorded; empty removes it.
    static void setAnswerer(Answerer answerer);
    static bool hasAnswerer();

    /// Every call so far, in order.
    static const std::vector<HostCall>& getCalls();
    static void clearCalls();

private:
    static HostArg toArg(int value) { return value; }
    static HostArg toArg(bool value) { return value; }
    static HostArg toArg(float value) { return value; }
    static HostArg toArg(const std::string& value) { return value; }
    static HostArg toArg(const char* value) { return std::string(value ? value : ""); }
    template <size_t N>
    static HostArg toArg(const char (&value)[N]) {
        return std::string(value);
    }
    template <typename T>
    static HostArg toArg(const T&) {
        static_assert(!std::is_same_v<T, T>, "host calls take int, bool, float or string arguments");
        return 0;
    }
};

}  // namespace engine

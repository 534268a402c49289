/*
 * Checks the path from a typed static call to the host into a recorded entry holding class,
 * method, signature and argument text. The call list and the answerer are static state of the
 * bridge, so the fixture resets both around each test. One test compares recorded entries with a
 * table, one lets the answerer call back into the bridge, and one follows a URL from an
 * application object to the same list.
 */
#include "engine/platform/HostBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"

namespace engine {
namespace {

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { HostBridge::clearCalls(); }
    void TearDown() override {
        // Answerers here capture locals of a test body by reference. One left installed would be
        // run by a later test's calls, after those locals are gone.
        HostBridge::setAnswerer(nullptr);
        HostBridge::clearCalls();
    }
};

TEST_F(HostBridgeTest, CallsAreRecordedInOrderWithTheirSignatures) {
    const std::string host = "org/murvel/game/Host";
    HostBridge::callStaticVoidMethod(host, "showInterstitialsAds");
    HostBridge::callStaticVoidMethod(host, "setDieCount", 4);
    HostBridge::callStaticVoidMethod(host, "googleLoadSave", 3, 11);
    HostBridge::callStaticVoidMethod(host, "googleSign", true);
    HostBridge::callStaticVoidMethod(host, "showNativeAds", false, 1.5f, 0.0f, 200.0f, 80.25f);
    // A string literal must be taken as a string. Converted from pointer to bool, it would be
    // recorded as "(Z)V".
    HostBridge::callStaticVoidMethod(host, "trackEvent", "enter map1");
    HostBridge::callStaticVoidMethod(host, "setUserPropery", std::string("stage_id"), std::string("3"));

    struct Row {
        const char* method;
        const char* signature;
        const char* args;
    };
    const Row rows[] = {
        {"showInterstitialsAds", "()V", ""},
        {"setDieCount", "(I)V", "4"},
        {"googleLoadSave", "(II)V", "3, 11"},
        {"googleSign", "(Z)V", "true"},
        {"showNativeAds", "(ZFFFF)V", "false, 1.5, 0, 200, 80.25"},
        {"trackEvent", "(Ljava/lang/String;)V", "enter map1"},
        {"setUserPropery", "(Ljava/lang/String;Ljava/lang/String;)V", "stage_id, 3"},
    };
    const std::vector<HostCall>& calls = HostBridge::getCalls();
    // The loop below indexes `rows` with positions from `calls`, so a size mismatch has to end the
    // test here.
    ASSERT_EQ(calls.size(), std::size(rows));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].className, host);
        EXPECT_EQ(calls[i].methodName, rows[i].method);
        EXPECT_EQ(calls[i].signature, rows[i].signature) << rows[i].method;
        EXPECT_EQ(calls[i].argsText(), rows[i].args) << rows[i].method;
    }
    EXPECT_EQ(calls[2].toString(), host + ".googleLoadSave(II)V 3, 11");
}

TEST_F(HostBridgeTest, AnswererSeesEachCallAndMayCallBack) {
    std::vector<std::string> seen;
    HostBridge::setAnswerer([&](const HostCall& call) {
        seen.push_back(call.methodName);
        // A host answering at once re-enters the bridge.
        if (call.methodName == "showRewardedAd") HostBridge::callStaticVoidMethod("Host", "ack");
    });
    // The name is pushed before the nested call, which gives the order "showRewardedAd", "ack".
    // The nested call does not match the condition, so the recursion ends one level down.
    HostBridge::callStaticVoidMethod("Host", "showRewardedAd");
    EXPECT_EQ(seen, (std::vector<std::string>{"showRewardedAd", "ack"}));
    EXPECT_EQ(HostBridge::getCalls().size(), 2u);
}

TEST_F(HostBridgeTest, OpenURLGoesThroughTheBridge) {
    struct TestApp : Application {
        bool applicationDidFinishLaunching() override { return true; }
    } app;
    // With no answerer the call is still recorded, but the result is false. With one installed,
    // the same call returns true.
    EXPECT_FALSE(app.openURL("https://example.org/privacy"));
    ASSERT_EQ(HostBridge::getCalls().size(), 1u);
    EXPECT_EQ(HostBridge::getCalls()[0].methodName, "openURL");
    EXPECT_EQ(HostBridge::getCalls()[0].argsText(), "https://example.org/privacy");

    std::string opened;
    HostBridge::setAnswerer([&](const HostCall& call) { opened = call.argsText(); });
    EXPECT_TRUE(app.openURL("market://details?id=x"));
    EXPECT_EQ(opened, "market://details?id=x");
}

}  // namespace
}  // namespace engine

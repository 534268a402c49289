/*
 * Checks the shared log: plain lines, lines reported once per key, and printf-style formatting.
 * The log is a singleton, so the fixture clears both its lines and its remembered keys around each
 * test.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

using engine::Log;

namespace {

class LogTest : public testing::Test {
protected:
    void SetUp() override {
        log->setEcho(false);
        log->clear();
        log->resetOnce();
    }
    void TearDown() override {
        log->clear();
        log->resetOnce();
    }
    Log* log = Log::getInstance();
};

}  // namespace

TEST_F(LogTest, WriteAppendsAndOnceKeysReportOnlyTheFirstTime) {
    log->write("first");
    log->writeOnce("missing:a.png", "cannot open a.png");
    log->writeOnce("missing:a.png", "cannot open a.png again");
    log->writeOnce("missing:b.png", "cannot open b.png");
    // Without an explicit key the formatted text decides: "value 3" is written once, while "value
    // 4" from the same format is new.
    engine::logOnce("value %d", 3);
    engine::logOnce("value %d", 3);
    engine::logOnce("value %d", 4);
    // %05.1f pads with zeros to five characters, so 2.5 becomes 002.5.
    engine::log("%s=%05.1f", "x", 2.5);
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"first", "cannot open a.png", "cannot open b.png", "value 3",
                                                      "value 4", "x=002.5"}));
    EXPECT_TRUE(log->contains("open b"));
    EXPECT_FALSE(log->contains("again"));

    // Forgets the keys but not the lines, so a known key may report again.
    log->resetOnce();
    log->writeOnce("missing:a.png", "reported again");
    EXPECT_TRUE(log->contains("reported again"));
}

TEST_F(LogTest, FormatsLongTexts) {
    // Long enough to reveal a formatter that cuts text at a small fixed buffer.
    std::string longText(5000, 'x');
    EXPECT_EQ(engine::formatString("%s!", longText.c_str()), longText + "!");
    EXPECT_EQ(engine::formatString("%s", ""), "");
}

/*
 * Sends events through the one shared event tracker and checks the name and value that arrive at a
 * recording callback. The fixture installs that callback before each test and takes it out
 * afterwards, because the tracker outlives the fixture object the callback captures. The in-place
 * replace helper is tested directly on strings.
 */
#include "framework/analytics/EventTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Kerno::EventTracker;

class EventTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventTracker::getInstance()->setCallback(
            [this](const std::string& name, int value) { events.emplace_back(name, value); });
    }
    void TearDown() override { EventTracker::getInstance()->setCallback(nullptr); }

    std::vector<std::pair<std::string, int>> events;
};

TEST_F(EventTrackerTest, CleansSpacesDashesAndDots) {
    // Each space, dash or dot becomes one underscore and runs are not merged, so the length stays
    // the same: " -." gives "___". An empty name is still delivered.
    const std::pair<const char*, const char*> rows[] = {
        {"plain_Name", "plain_Name"},
        {"a.b-c d", "a_b_c_d"},
        {"finish level 1-2", "finish_level_1_2"},
        {"two  spaces", "two__spaces"},
        {"enter village.tmx", "enter_village_tmx"},
        {" -.", "___"},
        {"", ""},
    };
    for (const auto& [name, cleaned] : rows) {
        events.clear();
        EventTracker::getInstance()->trackEvent(name, 7);
        ASSERT_EQ(events.size(), 1u) << name;
        EXPECT_EQ(events[0].first, cleaned);
        EXPECT_EQ(events[0].second, 7);
    }
}

TEST_F(EventTrackerTest, WithoutCallbackEventsAreDroppedAndASecondCallbackReplacesTheFirst) {
    EventTracker* tracker = EventTracker::getInstance();
    EXPECT_EQ(tracker, EventTracker::getInstance());
    tracker->setCallback(nullptr);
    // Nothing holds this event back for later: the callback set next sees only "kept".
    tracker->trackEvent("lost", 1);

    std::vector<std::string> second;
    tracker->setCallback([&](const std::string& name, int) { second.push_back(name); });
    tracker->trackEvent("kept", 2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(second, std::vector<std::string>{"kept"});
}

// The search goes on behind the inserted text, so three "a" become six instead of growing without
// end. An empty search string changes nothing.
TEST(EventTrackerReplace, ReplacedTextIsNotSearchedAgain) {
    std::string text = "aaa";
    EventTracker::ReplaceStringInPlace(text, "a", "aa");
    EXPECT_EQ(text, "aaaaaa");
    text = "x--y";
    EventTracker::ReplaceStringInPlace(text, "--", "-");
    EXPECT_EQ(text, "x-y");
    text = "abc";
    EventTracker::ReplaceStringInPlace(text, "", "z");
    EXPECT_EQ(text, "abc");
}

}  // namespace

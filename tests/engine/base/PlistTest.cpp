/*
 * Checks the reading of XML property lists into Value trees, and of the brace notation for points,
 * sizes and rectangles. Bad input does not throw: a text that cannot be parsed gives a null Value,
 * a missing file an empty map, and missing numbers read as 0. The fixture silences and empties the
 * log first, because one test looks for its message there.
 */
#include "engine/base/Plist.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"

using namespace engine;

namespace {

class PlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::getInstance()->setEcho(false);
        Log::getInstance()->clear();
        Log::getInstance()->resetOnce();
    }
    void TearDown() override { Log::getInstance()->setEcho(true); }
};

TEST_F(PlistTest, ReadsEveryElementKind) {
    const std::string text = R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
  <key>name</key><string>fire</string>
  <key>count</key><integer>-12</integer>
  <key>rate</key><real>2.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2026-01-01T00:00:00Z</date>
  <key>list</key><array><integer>1</integer><dict><key>k</key><string>v</string></dict></array>
  <string>a value without a key is dropped</string>
</dict></plist>)";
    // The second argument names the source; in the nesting test below it turns up in the log
    // message.
    Value root = Plist::parse(text, "inline");
    ASSERT_EQ(root.getType(), Value::Type::MAP);
    const ValueMap& map = root.asValueMap();
    // Seven keys, since the string without a key adds no entry. The date stays plain text.
    EXPECT_EQ(map.size(), 7u);
    EXPECT_EQ(map.at("name").asString(), "fire");
    EXPECT_EQ(map.at("count").asInt(), -12);
    EXPECT_FLOAT_EQ(map.at("rate").asFloat(), 2.5f);
    EXPECT_TRUE(map.at("on").asBool());
    EXPECT_FALSE(map.at("off").asBool());
    EXPECT_EQ(map.at("when").asString(), "2026-01-01T00:00:00Z");
    const ValueVector& list = map.at("list").asValueVector();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asValueMap().at("k").asString(), "v");
}

TEST_F(PlistTest, BadTextGivesNullAndIsLogged) {
    // Well-formed but 200 arrays deep, so it is refused for its depth alone. The limit keeps
    // hostile nesting from growing the parser's work without bound.
    std::string deep = "<plist>";
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    deep += "</plist>";
    // In order: no text, a document cut off after a key, the wrong root element, and a plist with
    // no value inside.
    const char* rows[] = {"", "<plist><dict><key>a</key>", "<html/>", "<plist></plist>"};
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Plist::parse(text, "bad").isNull());
    }
    EXPECT_TRUE(Plist::parse(deep, "deep").isNull());
    EXPECT_TRUE(Log::getInstance()->contains("Plist: property list deep nests too deep"));
}

TEST_F(PlistTest, GeometryTexts) {
    EXPECT_EQ(Plist::rectFromString("{{1,2},{30,40}}"), Rect(1, 2, 30, 40));
    // Signs, fractions and spaces after commas are accepted.
    EXPECT_EQ(Plist::rectFromString("{{-1.5, 2.25}, {3, 4}}"), Rect(-1.5f, 2.25f, 3, 4));
    EXPECT_EQ(Plist::pointFromString("{0.5,-7}"), Vec2(0.5f, -7));
    EXPECT_EQ(Plist::sizeFromString("{12,6}"), Size(12, 6));
    EXPECT_EQ(Plist::rectFromString("{{1,2}}"), Rect(1, 2, 0, 0)) << "missing numbers read 0";
    // Text without any numbers gives the zero point rather than an error.
    EXPECT_EQ(Plist::pointFromString("garbage"), Vec2());
}

TEST_F(PlistTest, AMissingFileIsAnEmptyDictionary) { EXPECT_TRUE(Plist::readFile("/no/such/file.plist").empty()); }

}  // namespace

/*
 * Checks item records: how an id is turned into pictures, texts and flags, and how a record is
 * saved to and restored from a line of bag text. Pictures and flags depend on the id alone, while
 * texts are looked up through the Lang singleton in the language set when the record is built.
 * Lang and the log are shared state, so tests destroy or clear them around their checks. The
 * fixture supplies a tiny text table of its own; the bundled-table test does without the fixture
 * in order to read the real one.
 */
#include "Classes/hero/PickableData.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "Classes/data/Lang.h"
#include "Classes/hero/PickableItem.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

class PickableDataTest : public ::testing::Test {
protected:
    // Lang is destroyed first so that its next use reads the table written here. The table holds
    // texts for the food and the pass, so other items get empty texts in the fixture's tests. If
    // the write fails, the ASSERT ends the set-up and gtest skips the test body.
    void SetUp() override {
        Lang::destroyInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        ASSERT_TRUE(files->writeStringToFile("id,en,id\n"
                                             "10,Food,Makanan\n"
                                             "11,Eat,Makan\n"
                                             "41,Fills you up,Mengenyangkan\n"
                                             "115,Pass,Pas\n"
                                             "116,Lets you in,Boleh masuk\n"
                                             "117,Use the pass?,Pakai pas?\n",
                                             driver.getTempDir() + Lang::FILE_NAME));
        files->addSearchPath(driver.getTempDir(), true);
        engine::Log::getInstance()->setEcho(false);
        engine::Log::getInstance()->clear();
        engine::Log::getInstance()->resetOnce();
    }
    // Drops the small table, so that a later test does not go on reading it, and turns the log's
    // echo back on.
    void TearDown() override {
        Lang::destroyInstance();
        engine::Log::getInstance()->setEcho(true);
    }

    // As a member it is built before SetUp, which needs its temp directory, and lives until after
    // TearDown.
    engine::HeadlessDriver driver;
};

TEST_F(PickableDataTest, RecordsCarryTheirTableRowInTheCurrentLanguage) {
    struct Row {
        int id;
        const char* frame;
        const char* icon;
        const char* iconBig;
        const char* title;
        const char* useLabel;
        const char* description;
        const char* confirm;
        bool usableInAir;
        bool droppable;
    };
    // The empty texts of most rows come from the small table, not from the items themselves. An id
    // with no entry, such as 77, still gives a usable record: empty strings with both flags true.
    // The vases cannot be dropped, and CP_PORT can neither be dropped nor used in the air.
    const Row rows[] = {
        {PickableItem::FOOD, "food.png", "images/items_food.png", "images/items_food_big.png", "Food", "Eat",
         "Fills you up", "", true, true},
        {PickableItem::BATTERY, "battery.png", "images/items_battery.png", "", "", "", "", "", true, true},
        {PickableItem::KAME, "", "images/items_kame.png", "images/items_kame_big.png", "", "", "", "", true, true},
        {PickableItem::CP_PORT, "", "images/items_cp.png", "images/items_cp_big.png", "", "", "", "", false, false},
        {PickableItem::VASE_1, "vase1.png", "images/items_vase1.png", "images/items_vase1_big.png", "", "", "", "",
         true, false},
        {PickableItem::VASE_6, "vase6.png", "images/items_vase6.png", "images/items_vase6_big.png", "", "", "", "",
         true, false},
        {PickableItem::TIME, "time.png", "images/time.png", "images/time.png", "", "", "", "", true, true},
        {PickableItem::PASS, "pass.png", "images/items_pass.png", "images/items_pass_big.png", "Pass", "",
         "Lets you in", "Use the pass?", true, true},
        {PickableItem::COIN, "", "", "", "", "", "", "", true, true},
        {PickableItem::DIVE_TOOL, "dive_tools.png", "images/items_dive.png", "images/items_dive_big.png", "", "", "",
         "", true, true},
        {77, "", "", "", "", "", "", "", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const PickableData data(row.id);
        EXPECT_EQ(data.id, row.id);
        EXPECT_EQ(data.frame, row.frame);
        EXPECT_EQ(data.icon, row.icon);
        EXPECT_EQ(data.iconBig, row.iconBig);
        EXPECT_EQ(data.title, row.title);
        EXPECT_EQ(data.useLabel, row.useLabel);
        EXPECT_EQ(data.description, row.description);
        EXPECT_EQ(data.confirmText, row.confirm);
        EXPECT_EQ(data.usableInAir, row.usableInAir);
        EXPECT_EQ(data.droppable, row.droppable);
        // A record built from an id alone starts with value 0 and source -1, whatever the item.
        EXPECT_FLOAT_EQ(data.value, 0);
        EXPECT_EQ(data.sourceTid, -1);
    }
    // The language is switched before a new record is built, because the texts are fetched during
    // construction.
    Lang::getInstance()->setLang(1);
    EXPECT_EQ(PickableData(PickableItem::FOOD).title, "Makanan");
}

// Every text the item table names is in the bundled text table, in both
// languages: a missing one shows as an empty name in the bag and the shops.
TEST(PickableTextsTest, EveryItemsTextsAreInTheBundledTableInBothLanguages) {
    engine::HeadlessDriver driver;
    engine::Log::getInstance()->setEcho(false);
    // Forces a fresh load, so that a table read by an earlier test is not the one checked.
    Lang::destroyInstance();
    // Ids are found by probing 0 to 50; an item given an id above 50 is not covered until this
    // bound is raised.
    for (int id = 0; id <= 50; ++id) {
        if (!PickableData::isKnownId(id)) continue;
        SCOPED_TRACE(id);
        // Cleared for each id, so that the lines reported below belong to this item, in either
        // language.
        engine::Log::getInstance()->clear();
        Lang::getInstance()->setLang(0);
        const PickableData english(id);
        Lang::getInstance()->setLang(1);
        const PickableData indonesian(id);
        // Any line logged while building the two records counts as a failure. This catches a text
        // missing from both languages, which the comparison below would accept as two empty
        // strings.
        for (const std::string& line : engine::Log::getInstance()->lines()) ADD_FAILURE() << line;
        const std::pair<const std::string&, const std::string&> texts[] = {
            {english.title, indonesian.title},
            {english.useLabel, indonesian.useLabel},
            {english.description, indonesian.description},
            {english.confirmText, indonesian.confirmText},
        };
        // An empty text is legitimate, as for an item without a use label, so the check is that
        // both languages are empty or both are filled.
        for (const auto& [en, in] : texts) EXPECT_EQ(en.empty(), in.empty()) << "\"" << en << "\" / \"" << in << "\"";
    }
    // The vases share one name.
    struct Name {
        int language;
        const char* text;
    };
    for (const Name& name : {Name{0, "Vase"}, Name{1, "Guci"}}) {
        Lang::getInstance()->setLang(name.language);
        // Relies on the vase ids being consecutive from VASE_1 to VASE_6.
        for (int vase = PickableItem::VASE_1; vase <= PickableItem::VASE_6; ++vase)
            EXPECT_EQ(PickableData(vase).title, name.text) << vase;
    }
    // Also discards the language chosen above, so that later tests do not start in Indonesian.
    Lang::destroyInstance();
    engine::Log::getInstance()->setEcho(true);
}

TEST_F(PickableDataTest, BagRecordsAreWrittenAndReadBack) {
    PickableData battery(PickableItem::BATTERY);
    battery.value = 75.9f;
    battery.sourceTid = 12;
    battery.sourceMap = "level01.tmx";
    // A record is "id,value,source". The value is cut to a whole number, 75.9 to 75, the source is
    // written as -1 even though it is 12 here, and the map name is left out.
    EXPECT_EQ(battery.toRecord(), "12,75,-1");
    std::optional<PickableData> back = PickableData::fromRecord(battery.toRecord());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->id, PickableItem::BATTERY);
    EXPECT_FLOAT_EQ(back->value, 75);
    EXPECT_EQ(back->sourceTid, -1);
    EXPECT_EQ(back->sourceMap, "");
    // The icon is not in the text; reading looks it up again from the id.
    EXPECT_EQ(back->icon, "images/items_battery.png");

    PickableData food(PickableItem::FOOD);
    EXPECT_EQ(food.toRecord(), "11,0,-1");
    // The cut is towards zero, so -3.7 becomes -3 and not -4.
    food.value = -3.7f;
    EXPECT_EQ(food.toRecord(), "11,-3,-1");
    // A damaged number in memory still writes a record that reads back.
    food.value = 1e30f;
    EXPECT_EQ(food.toRecord(), "11,2147483520,-1");
    food.value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(food.toRecord(), "11,0,-1");
}

TEST_F(PickableDataTest, MalformedBagRecordsAreSkippedWithALine) {
    struct Row {
        const char* text;
        bool read;
        int id;
        float value;
        int sourceTid;
    };
    // Accepted are spaces around a field, a single plus sign, a fraction in the value and extra
    // fields after the third. Refused are missing or empty fields, trailing characters in a
    // number, values that are not finite or overflow (1e40 is too large for a float), and ids the
    // item table does not know, such as 10 and 42. In refused rows the last three columns are not
    // looked at.
    const Row rows[] = {
        {"11,0,-1", true, 11, 0, -1},
        {" 12 , 2.5 ,7", true, 12, 2.5f, 7},
        {"40,0,-1,more", true, 40, 0, -1},
        {"11,+3,-1", true, 11, 3, -1},
        {"", false, 0, 0, 0},
        {"11", false, 0, 0, 0},
        {"11,0", false, 0, 0, 0},
        {"11,,-1", false, 0, 0, 0},
        {"x,0,-1", false, 0, 0, 0},
        {"11x,0,-1", false, 0, 0, 0},
        {"11,abc,-1", false, 0, 0, 0},
        {"11,0,zz", false, 0, 0, 0},
        {"11,0,-1.5", false, 0, 0, 0},
        {"11,1e40,-1", false, 0, 0, 0},
        {"11,nan,-1", false, 0, 0, 0},
        {"11,inf,-1", false, 0, 0, 0},
        {"99999999999,0,-1", false, 0, 0, 0},
        {"11,0,99999999999", false, 0, 0, 0},
        {"42,0,-1", false, 0, 0, 0},
        {"10,0,-1", false, 0, 0, 0},
        {"0,0,-1", false, 0, 0, 0},
        {"-11,0,-1", false, 0, 0, 0},
        {"++11,0,-1", false, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Without this, the line of an earlier row could satisfy the search below.
        engine::Log::getInstance()->clear();
        std::optional<PickableData> data = PickableData::fromRecord(row.text);
        // Has to be an ASSERT: after a mismatch the code below could read an empty optional.
        ASSERT_EQ(data.has_value(), row.read);
        // The message quotes the text exactly as it was given, and a record that reads well must
        // not produce it.
        const bool logged = engine::Log::getInstance()->contains("skipped saved bag record \"" +
                                                                 std::string(row.text) + "\"");
        EXPECT_EQ(logged, !row.read);
        if (!row.read) continue;
        EXPECT_EQ(data->id, row.id);
        EXPECT_FLOAT_EQ(data->value, row.value);
        EXPECT_EQ(data->sourceTid, row.sourceTid);
    }
}

}  // namespace

/*
 * Checks how a Weapon is read from comma-separated text and written back. The string constructor
 * fills absent fields with zeros, while Weapon::fromRecord is strict: it returns an empty optional
 * and logs a line for a record it refuses.
 */
#include "Classes/hero/Weapon.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

TEST(Weapon, TextFormRoundTrips) {
    engine::HeadlessDriver driver;
    struct Row {
        const char* text;
        int type;
        float value;
        float value2;
        const char* written;
    };
    // A fourth field is dropped: "2,50,1,9" is written back as "2,50,1".
    const Row rows[] = {
        {"3,0", 3, 0, 0, "3,0,0"},
        {"2,33.3333,3", 2, 33.3333f, 3, "2,33.3333,3"},
        {"2,50,1,9", 2, 50, 1, "2,50,1"},
        {"7", 7, 0, 0, "7,0,0"},
        {"", 0, 0, 0, "0,0,0"},
    };
    for (const Row& row : rows) {
        Weapon weapon{std::string(row.text)};
        EXPECT_EQ(weapon.getType(), row.type) << row.text;
        EXPECT_FLOAT_EQ(weapon.getValue(), row.value) << row.text;
        EXPECT_FLOAT_EQ(weapon.getValue2(), row.value2) << row.text;
        EXPECT_EQ(weapon.toString(), row.written) << row.text;
    }
    // The constructor keeps a type that has no picture; fromRecord below refuses the same type.
    EXPECT_EQ(Weapon(7, 0, 0).getIcon(), "");
    Weapon stick(Weapon::STICK, 0, 0);
    stick.init(0, 0, 0);
    EXPECT_EQ(stick.getType(), 0);
    EXPECT_EQ(stick.getIcon(), "images/items_weapon1.png");
}

TEST(Weapon, SavedRecordsThatDoNotReadAreSkippedWithALine) {
    engine::HeadlessDriver driver;
    // The log is a shared instance, so this setting outlasts the test body unless switched back.
    engine::Log::getInstance()->setEcho(false);
    struct Row {
        const char* text;
        const char* read;  // the record written back, or null when skipped
    };
    // A record needs two fields: "3,0" reads, "4" does not. Spaces around a number pass, trailing
    // letters do not, and 1e39 is refused because a float ends near 3.4e38.
    const Row rows[] = {
        {"1,0,0", "1,0,0"},
        {"2,50,1", "2,50,1"},
        {"3,0", "3,0,0"},
        {"2,33.3333,3", "2,33.3333,3"},
        {"2,50,1,9", "2,50,1"},
        {" 6 , 0 ", "6,0,0"},
        {"", nullptr},
        {"4", nullptr},
        {",4", nullptr},
        {"0,0,0", nullptr},
        {"7,0,0", nullptr},
        {"-1,0", nullptr},
        {"2147483647,0", nullptr},
        {"99999999999,0", nullptr},
        {"abc,0", nullptr},
        {"2x,0", nullptr},
        {"2,abc", nullptr},
        {"2,50,x", nullptr},
        {"2,nan,0", nullptr},
        {"2,50,inf", nullptr},
        {"2,1e39", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        engine::Log::getInstance()->clear();
        std::optional<Weapon> weapon = Weapon::fromRecord(row.text);
        ASSERT_EQ(weapon.has_value(), row.read != nullptr);
        // Checked both ways: a refused record must be logged with its raw text, an accepted one
        // must not.
        EXPECT_EQ(engine::Log::getInstance()->contains("skipped saved weapon record \"" + std::string(row.text) + "\""),
                  row.read == nullptr);
        // A skipped row leaves the optional empty, so the dereferences below must not run.
        if (row.read == nullptr) continue;
        EXPECT_EQ(weapon->toString(), row.read);
        EXPECT_FALSE(weapon->getIcon().empty());
        EXPECT_FALSE(weapon->getIconBig().empty());
    }
    engine::Log::getInstance()->setEcho(true);
}

}  // namespace

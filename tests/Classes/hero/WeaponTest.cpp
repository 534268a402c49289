#include "Classes/hero/Weapon.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(Weapon(7, 0, 0).getIcon(), "");
    Weapon stick(Weapon::STICK, 0, 0);
    stick.init(0, 0, 0);
    EXPECT_EQ(stick.getType(), 0);
    EXPECT_EQ(stick.getIcon(), "images/items_weapon1.png");
}

}  // namespace

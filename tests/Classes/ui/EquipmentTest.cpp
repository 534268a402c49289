/*
 * Checks the text form of equipment and the reading of saved lists: a record is its kind, a comma
 * and a whole value, and records are joined by a bar.
 */
#include "Classes/ui/Equipment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/HeadlessDriver.h"

namespace {

TEST(Equipment, TextFormCutsTheValueToAWholeNumber) {
    engine::HeadlessDriver driver;
    struct Row {
        int kind;
        float value;
        const char* written;
    };
    // The cut goes toward zero, so -0.5 gives 0 without a sign, and 1e30 is held to 2147483520,
    // the largest float below 2^31.
    const Row rows[] = {
        {3, 100, "3,100"}, {4, 37.9f, "4,37"}, {4, -0.5f, "4,0"}, {10, 5, "10,5"}, {2, 1e30f, "2,2147483520"}};
    for (const Row& row : rows) EXPECT_EQ(Equipment(row.kind, row.value).toString(), row.written);
    EXPECT_EQ(Equipment().kind, -1);
    EXPECT_EQ(Equipment(Equipment::TYPE_POWER_BANK, 0).icon, "");
    EXPECT_EQ(Equipment(10, 5).icon, "");
}

TEST(Equipment, SavedListsReadBothValueFormsAndSkipBadRecords) {
    engine::HeadlessDriver driver;
    // Only records with two readable numbers and an accepted kind are kept; 10,5 is dropped here
    // although it can be built directly.
    const std::vector<Equipment> list = Equipment::listFromString("1,0||2,100|4,55.5| 3 , 37.5 |4|x,1|5,y|10,5|");
    std::vector<std::string> read;
    for (const Equipment& e : list) read.push_back(e.toString());
    EXPECT_EQ(read, (std::vector<std::string>{"1,0", "2,100", "4,55", "3,37"}));
    EXPECT_FLOAT_EQ(list[2].value, 55.5f);
    EXPECT_EQ(list[2].name, Equipment(Equipment::TYPE_SHIELD, 0).name);
    // The fraction lives only in memory: 55.5 is written as 55.
    EXPECT_EQ(Equipment::listToString(list), "1,0|2,100|4,55|3,37");
    EXPECT_EQ(Equipment::listToString({}), "");
    EXPECT_TRUE(Equipment::listFromString("").empty());
}

}  // namespace

#include "Classes/ui/Equipment.h"

#include <gtest/gtest.h>

#include "engine/testing/HeadlessDriver.h"

namespace {

TEST(Equipment, TextFormCutsTheValueToAWholeNumber) {
    engine::HeadlessDriver driver;
    struct Row {
        int kind;
        float value;
        const char* written;
    };
    const Row rows[] = {{3, 100, "3,100"}, {4, 37.9f, "4,37"}, {4, -0.5f, "4,0"},
                        {10, 5, "10,5"},   {2, 1e30f, "2,2147483520"}};
    for (const Row& row : rows) EXPECT_EQ(Equipment(row.kind, row.value).toString(), row.written);
    EXPECT_EQ(Equipment().kind, -1);
    EXPECT_EQ(Equipment(Equipment::TYPE_POWER_BANK, 0).icon, "");
    EXPECT_EQ(Equipment(10, 5).icon, "");
}

}  // namespace

/*
 * Checks that a fresh InterLevel starts with full gauges and empty lists, and that a copy shares
 * no strings or items with the record it was made from.
 */
#include "Classes/level/InterLevel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(InterLevel, StartsAtFullHealthAndAFullGun) {
    InterLevel record;
    EXPECT_FLOAT_EQ(record.health, 1.0f);
    EXPECT_FLOAT_EQ(record.waterGunFill, 1.0f);
    EXPECT_TRUE(record.items.empty());
    EXPECT_TRUE(record.cpMap.empty());
}

TEST(InterLevel, CopyIsIndependentOfTheOriginal) {
    InterLevel original;
    original.coins = 120;
    original.cpMap = "cave.tmx";
    original.cpId = 9;
    for (int id : {11, 12, 28}) {
        PickableData item(id);
        // Half the id, so each item differs: 11 gives 5.5, the value looked for again at the end.
        item.value = static_cast<float>(id) / 2;
        item.sourceMap = "level01.tmx";
        original.items.push_back(item);
    }

    auto copy = std::make_unique<InterLevel>(original);
    ASSERT_EQ(copy->items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->items[i].id, original.items[i].id);
        EXPECT_FLOAT_EQ(copy->items[i].value, original.items[i].value);
        EXPECT_EQ(copy->items[i].sourceMap, "level01.tmx");
    }
    EXPECT_EQ(copy->cpMap, "cave.tmx");
    // The copy is changed and then destroyed before the original is read again, so storage shared
    // between the two would show.
    copy->items[0].value = 99;
    copy->cpMap = "other.tmx";
    copy.reset();

    ASSERT_EQ(original.items.size(), 3u);
    EXPECT_FLOAT_EQ(original.items[0].value, 5.5f);
    EXPECT_EQ(original.items[2].id, 28);
    EXPECT_EQ(original.cpMap, "cave.tmx");
    EXPECT_EQ(original.coins, 120);
}

}  // namespace

/*
 * Checks the seeded random helpers: the same seed repeats a sequence, and draws stay within their
 * bounds. Each test seeds first, because the generator is shared and earlier draws would otherwise
 * change the outcome.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::RandomHelper;

TEST(Random, SeedRepeatsTheSequence) {
    RandomHelper::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(engine::random(0, 1000));
    RandomHelper::seed(42);
    std::vector<int> second;
    for (int i = 0; i < 10; ++i) second.push_back(engine::random(0, 1000));
    EXPECT_EQ(first, second);
}

TEST(Random, IntegersIncludeBothEndsAndRealsExcludeTheTop) {
    RandomHelper::seed(7);
    std::set<int> seen;
    // With five possible integers, 1000 draws make a missing value practically impossible, so the
    // set must hold both ends, -2 and 2.
    for (int i = 0; i < 1000; ++i) {
        int value = RandomHelper::random_int(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        seen.insert(value);
        float real = RandomHelper::random_real(1.0f, 1.5f);
        ASSERT_GE(real, 1.0f);
        ASSERT_LT(real, 1.5f);
        float unit = engine::rand_minus1_1();
        ASSERT_GE(unit, -1.0f);
        ASSERT_LT(unit, 1.0f);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // Empty or reversed ranges give the low end instead of undefined draws.
    EXPECT_EQ(RandomHelper::random_int(5, 5), 5);
    // Reversed bounds return the first argument, 5, not the smaller number.
    EXPECT_EQ(RandomHelper::random_int(5, 3), 5);
    EXPECT_EQ(RandomHelper::random_real(2.0, 2.0), 2.0);
}

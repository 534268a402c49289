/*
 * Checks a variant type that holds null, scalars, strings, lists or maps. Reading a value as
 * another type does not fail: a table lists the expected result of each conversion, and numbers
 * out of range are clamped. The remaining tests cover containers: copies are independent,
 * comparison looks at type and content, and reading a container from a scalar gives an empty one.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// One input and what each scalar getter must return for it. The float result has no column because
// it is derived from asDouble.
struct ConversionRow {
    const char* label;
    Value value;
    bool asBool;
    int asInt;
    unsigned asUnsigned;
    double asDouble;
    const char* asString;
};

TEST(ValueTest, ConvertsEveryTypeToEveryScalar) {
    // Negative numbers read as unsigned give 0, and 4000000000 read as int gives INT_MAX. Strings
    // use their leading number, so "12px" is 12, while inf, nan and 1e999 count as 0. As a bool,
    // "TRUE" is true although its number is 0, and "abc" is false.
    const ConversionRow rows[] = {
        {"null", Value(), false, 0, 0u, 0.0, ""},
        {"true", Value(true), true, 1, 1u, 1.0, "true"},
        {"false", Value(false), false, 0, 0u, 0.0, "false"},
        {"int", Value(-7), true, -7, 0u, -7.0, "-7"},
        {"unsigned", Value(4000000000u), true, INT_MAX, 4000000000u, 4000000000.0, "4000000000"},
        {"float", Value(2.75f), true, 2, 2u, 2.75, "2.75"},
        {"negative float", Value(-2.75f), true, -2, 0u, -2.75, "-2.75"},
        {"double", Value(1e12), true, INT_MAX, UINT_MAX, 1e12, "1e+12"},
        {"numeric string", Value("42"), true, 42, 42u, 42.0, "42"},
        {"fraction string", Value(" 3.5"), true, 3, 3u, 3.5, " 3.5"},
        {"plus sign", Value("+8"), true, 8, 8u, 8.0, "+8"},
        {"number then text", Value("12px"), true, 12, 12u, 12.0, "12px"},
        {"word", Value("abc"), false, 0, 0u, 0.0, "abc"},
        {"empty string", Value(""), false, 0, 0u, 0.0, ""},
        {"true word", Value("TRUE"), true, 0, 0u, 0.0, "TRUE"},
        {"false word", Value("false"), false, 0, 0u, 0.0, "false"},
        {"zero string", Value("0"), false, 0, 0u, 0.0, "0"},
        {"not finite", Value("inf"), false, 0, 0u, 0.0, "inf"},
        {"nan", Value("nan"), false, 0, 0u, 0.0, "nan"},
        {"huge exponent", Value("1e999"), false, 0, 0u, 0.0, "1e999"},
        {"vector", Value(ValueVector{Value(1)}), false, 0, 0u, 0.0, ""},
    };
    for (const auto& row : rows) {
        // Adds the row's label to a failure message, which would otherwise not tell the rows
        // apart.
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.value.asBool(), row.asBool);
        EXPECT_EQ(row.value.asInt(), row.asInt);
        EXPECT_EQ(row.value.asUnsignedInt(), row.asUnsigned);
        EXPECT_DOUBLE_EQ(row.value.asDouble(), row.asDouble);
        EXPECT_FLOAT_EQ(row.value.asFloat(), static_cast<float>(row.asDouble));
        EXPECT_EQ(row.value.asString(), row.asString);
    }
}

TEST(ValueTest, ExtremeNumbersClampInsteadOfOverflowing) {
    EXPECT_EQ(Value(-1e300).asInt(), INT_MIN);
    // A double beyond the float range becomes the largest float, not infinity.
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(Value("-99999999999").asInt(), INT_MIN);
    EXPECT_EQ(Value(-5).asUnsignedInt(), 0u);
}

TEST(ValueTest, NestedContainersCopyDeeplyAndCompareByContent) {
    ValueMap point{{"x", Value(1.5f)}, {"y", Value(-2.0f)}};
    ValueMap object{{"name", Value("coin")}, {"points", Value(ValueVector{Value(point), Value(point)})}};
    Value original(object);
    Value copy = original;
    // Changes the copy at two depths, a map entry and a nested list, so a container shared at
    // either level would show in the original.
    copy.asValueMap()["name"] = Value("gem");
    copy.asValueMap()["points"].asValueVector().pop_back();

    EXPECT_EQ(original.asValueMap().at("name").asString(), "coin");
    EXPECT_EQ(original.asValueMap().at("points").asValueVector().size(), 2u);
    EXPECT_EQ(copy.asValueMap().at("points").asValueVector().size(), 1u);
    EXPECT_NE(original, copy);
    EXPECT_EQ(original, Value(object));
    // Equal numbers of different types are not equal values: int 1 differs from unsigned 1.
    EXPECT_NE(Value(1), Value(1u));
}

TEST(ValueTest, AssigningAPartOfItselfKeepsTheData) {
    Value outer(ValueMap{{"inner", Value(ValueVector{Value("kept")})}});
    // The right side is a reference into outer itself. Assignment must secure that part before it
    // frees the old map, or it would read destroyed data.
    outer = outer.asValueMap().at("inner");
    ASSERT_EQ(outer.getType(), Value::Type::VECTOR);
    EXPECT_EQ(outer.asValueVector().at(0).asString(), "kept");

    Value moved(std::move(outer));
    // Moving from a Value leaves it null, a defined state that may be read again.
    EXPECT_TRUE(outer.isNull());
    EXPECT_EQ(moved.asValueVector().size(), 1u);
}

TEST(ValueTest, ContainerReadsOnOtherTypesAreEmpty) {
    const Value number(3);
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(Value::Null.isNull());

    ValueMap map;
    // The map's operator[] inserts a default Value for an absent key, and a null Value reads as
    // false and as an empty string.
    EXPECT_FALSE(map["missing"].asBool());
    EXPECT_EQ(map["missing"].asString(), "");
}

}  // namespace

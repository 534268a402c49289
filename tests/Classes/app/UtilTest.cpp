/*
 * Checks the text helpers: splitting, trimming, writing numbers and reading them back. Most cases
 * are rows of input and expected result, run through one loop that prints the input when a row
 * fails.
 */
#include "Classes/app/Util.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

TEST(UtilSplit, DropsEmptyPiecesAndMatchesWholeSeparators) {
    // Separators are matched from the left and as a whole: ":::x" at "::" uses up the first two
    // colons and leaves ":x", while the single colon in "b:c" does not split.
    const struct {
        const char* text;
        const char* separator;
        Pieces pieces;
    } rows[] = {
        {"1,0,-1|12,5,-1", "|", {"1,0,-1", "12,5,-1"}},
        {"|a||b|", "|", {"a", "b"}},
        {"||", "|", {}},
        {"", "|", {}},
        {"abc", "|", {"abc"}},
        {"a::b:c::", "::", {"a", "b:c"}},
        {"a:b", "::", {"a:b"}},
        {":::x", "::", {":x"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Util::split(row.text, row.separator), row.pieces)
            << '"' << row.text << "\" at \"" << row.separator << '"';
    }
}

TEST(UtilTrim, RemovesTheSixBlanksAtBothEndsOnly) {
    // The bytes C2 A0 are a no-break space in UTF-8. It is not one of the six blanks, so it stays,
    // as does the space inside "a b".
    const struct {
        const char* text;
        const char* trimmed;
    } rows[] = {
        {" \t2026/12/26\r\n", "2026/12/26"},        {"\v\f a b \f\v", "a b"}, {" \t\r\n", ""}, {"", ""},
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
    };
    for (const auto& row : rows) EXPECT_EQ(Util::trim(row.text), row.trimmed) << '"' << row.text << '"';
}

TEST(UtilToString, WritesAsAStandardStreamDoes) {
    EXPECT_EQ(Util::to_string(-5), "-5");
    EXPECT_EQ(Util::to_string(0), "0");
    // INT_MIN has no positive counterpart in an int, so code that negates first would overflow
    // here.
    EXPECT_EQ(Util::to_string(INT_MIN), "-2147483648");
    EXPECT_EQ(Util::to_string(-9000000000L), "-9000000000");
    EXPECT_EQ(Util::to_string(100.0f), "100");
    EXPECT_EQ(Util::to_string(37.5f), "37.5");
    // A stream writes six significant digits by default, so 1234567 is rounded to 1.23457e+06.
    EXPECT_EQ(Util::to_string(1234567.0f), "1.23457e+06");
    EXPECT_EQ(Util::to_string(-0.25f), "-0.25");
}

TEST(UtilParse, ReadsTheLeadingNumberAndNeverThrows) {
    const struct {
        const char* text;
        int integer;
        float real;
    } rows[] = {
        {"12", 12, 12.0f},   {"  -7,3", -7, -7.0f}, {"+4x", 4, 4.0f},
        {"37.5", 37, 37.5f}, {"abc", 0, 0.0f},      {"", 0, 0.0f},
        {"-", 0, 0.0f},      {"+-3", 0, 0.0f},      {"99999999999", 0, 99999999999.0f},
        {"1e50", 1, 0.0f},   {"nan", 0, 0.0f},      {"inf", 0, 0.0f},
    };
    for (const auto& row : rows) {
        // Both readers get the same text but may differ: "1e50" gives the integer 1, read up to
        // the "e", yet 0 as a float because it is out of range. "99999999999" is too big for an
        // int and gives 0, not the largest int.
        EXPECT_EQ(Util::parseInt(row.text), row.integer) << '"' << row.text << '"';
        EXPECT_FLOAT_EQ(Util::parseFloat(row.text), row.real) << '"' << row.text << '"';
    }
}

}  // namespace

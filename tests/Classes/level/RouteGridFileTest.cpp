/*
 * Checks how a route grid's text is inflated and parsed into a flat list of cell costs. Compressed
 * text must first inflate within a limit worked out from the map's columns and rows, and parsing
 * then turns it upside down, so the bottom line fills the first cells. Both steps report a refusal
 * through their return value and an exact error text.
 */
#include "Classes/level/RouteGridFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/HeadlessDriver.h"
#include "framework/data/StringCompresser.h"

namespace {

std::string repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// A small stream that would inflate far beyond what a grid's text can be
// stops at the limit; one within it inflates whole.
TEST(RouteGridFileTest, InflatingStopsAtTheGridsLimit) {
    StringCompresser codec;
    const size_t limit = RouteGridFile::maxTextSize(100, 100);
    EXPECT_EQ(limit, 100u * (100 * RouteGridFile::MAX_CELL_CHARS + 2));
    // This is 8,000,000 bytes of text, while the limit for a 100 by 100 grid is 120,200 bytes at
    // 12 characters a cell.
    const std::string bomb = codec.compress_string(repeated("1,", 4000000), 9);
    ASSERT_LT(bomb.size(), limit) << "small enough to pass the file-size check";
    std::string text = "untouched";
    std::string error;
    EXPECT_FALSE(RouteGridFile::inflate(bomb, limit, &text, &error));
    EXPECT_EQ(error, "inflates to more than the " + std::to_string(limit) + " bytes the map's grid can take");
    EXPECT_EQ(text, "untouched");

    // Each line has 99 * 4 + 2 = 398 bytes, so the grid's 39,800 bytes stay within the limit.
    const std::string grid = repeated(repeated("255,", 99) + "1\n", 100);
    ASSERT_TRUE(RouteGridFile::inflate(codec.compress_string(grid, 9), limit, &text, &error));
    EXPECT_EQ(text, grid);
    const std::string damaged = codec.compress_string(grid, 9).substr(0, 20);
    EXPECT_FALSE(RouteGridFile::inflate(damaged, limit, &text, &error));
    EXPECT_EQ(error, "does not inflate");
}

TEST(RouteGridFileTest, TheLastLineIsRowZeroAndOnlyTheMapsShapeIsRead) {
    engine::HeadlessDriver driver;
    std::vector<int> costs;
    std::string error;
    ASSERT_TRUE(RouteGridFile::parse("1,1,1\n255,255,255\n", 3, 2, &costs, &error));
    EXPECT_EQ(costs, (std::vector<int>{255, 255, 255, 1, 1, 1}));
    // Empty pieces and the blank line are skipped and take up no cell or row, while x keeps its
    // cell as 0.
    ASSERT_TRUE(RouteGridFile::parse(" +4,x,-1,\n\n,,7,8,9", 3, 2, &costs, &error));
    EXPECT_EQ(costs, (std::vector<int>{7, 8, 9, 4, 0, -1})) << "spaces, signs and empty pieces";
    EXPECT_TRUE(driver.logContains("RouteGridFile: 1 cost pieces are no number; read as 0"));
    // Out of range of a cost: read as 0 with the line, never an exception.
    ASSERT_TRUE(RouteGridFile::parse("99999999999999999999,1\n1,1", 2, 2, &costs, &error));
    EXPECT_EQ(costs, (std::vector<int>{1, 1, 0, 1}));

    // Line numbers in the errors count from the top of the text, not from row zero.
    const struct {
        const char* text;
        int columns, rows;
        const char* error;
    } refused[] = {
        {"1,1\n1,1", 0, 2, "the map has no grid"},
        {"1,1\n1,1\n1,1", 2, 2, "has more than the map's 2 rows"},
        {"1,1", 2, 2, "has 1 of the map's 2 rows"},
        {"1,1,1\n1,1", 3, 2, "line 2 has 2 of the map's 3 columns"},
        {",,,\n1,1,1", 3, 2, "line 1 has 0 of the map's 3 columns"},
        {"1,1,1,1\n1,1,1", 3, 2, "line 1 has more than the map's 3 columns"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.text);
        std::vector<int> kept = {42};
        EXPECT_FALSE(RouteGridFile::parse(row.text, row.columns, row.rows, &kept, &error));
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(kept, std::vector<int>{42}) << "nothing is written on a refusal";
    }
    // The limit is 2 * (3 * 12 + 2) = 76 bytes. This text also has the wrong shape, so the error
    // shows that size is checked first.
    const std::string tooLong(RouteGridFile::maxTextSize(3, 2) + 1, '1');
    EXPECT_FALSE(RouteGridFile::parse(tooLong, 3, 2, &costs, &error));
    EXPECT_EQ(error, "holds 77 bytes, more than the map's grid can take");
}

}  // namespace

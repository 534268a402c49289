/*
 * Checks CSVParser through its public calls: text goes in by constructor or load, and rows come
 * back through getRow and getText. One table-driven test fixes the splitting rules, and two more
 * cover repeated loading, row removal and reads past the data. allRows copies the parser's state
 * into plain nested vectors, so a whole parse can be compared in one expectation.
 */
#include "framework/data/CSVParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows allRows(CSVParser& parser) {
    Rows rows;
    for (int i = 0; i < parser.getNumRows(); ++i) rows.push_back(parser.getRow(i));
    return rows;
}

struct CsvCase {
    const char* name;
    std::string text;
    Rows expected;
};

TEST(CSVParser, SplitsLinesAndFields) {
    // Quotes can open in mid-field, and the byte just after a closing quote is swallowed: "a" b
    // loses its space and goes on with b, giving ab.
    const CsvCase cases[] = {
        {"empty lines dropped", "a,b\n\nc", {{"a", "b"}, {"c"}}},
        {"leading and trailing breaks", "\n\nx\n", {{"x"}}},
        {"empty fields kept", "x,,y,", {{"x", "", "y", ""}}},
        {"doubled quote inside quotes", "\"he said \"\"hi\"\"\",2", {{"he said \"hi\"", "2"}}},
        {"byte after closing quote dropped", "\"a\" b", {{"ab"}}},
        {"comma inside quotes", "\"1,5\",x", {{"1,5", "x"}}},
        {"quote opening mid-field", "ab\"c,d\"e", {{"abc,d"}}},
        {"quote closed right before comma", "\"a\",\"b\"", {{"a", "b"}}},
        {"unclosed quote ends the field", "\"abc,d", {{"abc,d"}}},
        {"carriage return stays in last field", "k,v\r\nk2,v2\r\n", {{"k", "v\r"}, {"k2", "v2\r"}}},
        {"spaces kept", " a , b ", {{" a ", " b "}}},
        {"only commas", ",,", {{"", "", ""}}},
        {"field cut at zero byte", std::string("ab\0cd,e", 7), {{"ab", "e"}}},
        {"nothing", "", {}},
    };
    for (const CsvCase& c : cases) {
        CSVParser parser(c.text);
        EXPECT_EQ(allRows(parser), c.expected) << c.name;
    }
}

TEST(CSVParser, LoadAccumulatesAndRowsCanBeRemoved) {
    CSVParser parser;
    parser.load("a\nb");
    parser.load("c,d");
    EXPECT_EQ(allRows(parser), (Rows{{"a"}, {"b"}, {"c", "d"}}));
    // Indexes count from 0 over all loaded text, so 1 is row b, and the c,d row moves up into its
    // place.
    parser.removeRow(1);
    EXPECT_EQ(allRows(parser), (Rows{{"a"}, {"c", "d"}}));
}

TEST(CSVParser, MissingFieldsReadEmpty) {
    CSVParser parser("1,2,3");
    EXPECT_EQ(parser.getText(0, 2), "3");
    EXPECT_EQ(parser.getText(0, 3), "");
    EXPECT_EQ(parser.getText(0, 5), "");
    EXPECT_EQ(parser.getText(0, -1), "");
    // Row indexes outside the rows are never passed by callers; they must
    // still not read out of bounds.
    EXPECT_EQ(parser.getText(4, 0), "");
    EXPECT_TRUE(parser.getRow(-1).empty());
    parser.removeRow(7);
    EXPECT_EQ(parser.getNumRows(), 1);
}

}  // namespace

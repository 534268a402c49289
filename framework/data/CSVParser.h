// Comma-separated text into rows of text fields. The caller reads the file;
// the parser does no file access, no trimming and no type conversion.
// Lines end only at "\n" (a "\r" stays in the last field); empty lines give
// no row; commas inside double quotes belong to the field and "" inside
// quotes is one quote.
#pragma once

#include <string>
#include <vector>

class CSVParser {
public:
    CSVParser() = default;
    explicit CSVParser(const std::string& text);
    virtual ~CSVParser() = default;

    /// Appends the rows of `text` to those already held.
    void load(const std::string& text);
    /// The fields of one line (no line break inside).
    std::vector<std::string> readCSVRow(const std::string& line);

    int getNumRows() const { return static_cast<int>(rows_.size()); }
    /// Row i; an index outside the rows gives an empty row.
    std::vector<std::string>& getRow(int i);
    /// Removes row i; the rows behind it move up.
    void removeRow(int i);
    /// Field `col` of row `row`, or the empty text when the row has no such
    /// field (also for a row index outside the rows).
    const std::string& getText(int row, int col) const;

private:
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::string> emptyRow_;
    std::string empty_;
};

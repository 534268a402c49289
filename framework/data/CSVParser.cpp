/*
 * Splits text into lines and runs each through a small state machine that builds its fields, then
 * serves the rows by index. Reads outside the rows or fields give empty results instead of
 * failing.
 */
#include "framework/data/CSVParser.h"

namespace {

enum class CsvState { Unquoted, Quoted, QuoteInQuoted };

}  // namespace

CSVParser::CSVParser(const std::string& text) { load(text); }

// Lines are cut before quotes are looked at, so a quoted field cannot span two lines. For "a\n"
// the second pass starts at 2, finds nothing to add and ends the loop.
void CSVParser::load(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) rows_.push_back(readCSVRow(text.substr(start, end - start)));
        start = end + 1;
    }
}

std::vector<std::string> CSVParser::readCSVRow(const std::string& line) {
    // Starting with one field keeps `back()` valid; "a," gives two fields, the last one empty.
    std::vector<std::string> fields(1);
    CsvState state = CsvState::Unquoted;
    for (char c : line) {
        switch (state) {
            case CsvState::Unquoted:
                if (c == ',') {
                    fields.emplace_back();
                } else if (c == '"') {
                    state = CsvState::Quoted;
                } else {
                    fields.back() += c;
                }
                break;
            case CsvState::Quoted:
                if (c == '"') {
                    state = CsvState::QuoteInQuoted;
                } else {
                    fields.back() += c;
                }
                break;
            // Only the next byte tells an escaped quote from a closing one: `"a""b",c` gives `a"b`
            // and `c`.
            case CsvState::QuoteInQuoted:
                if (c == '"') {
                    fields.back() += '"';
                    state = CsvState::Quoted;
                } else if (c == ',') {
                    fields.emplace_back();
                    state = CsvState::Unquoted;
                } else {
                    // The byte right after a closing quote is dropped.
                    state = CsvState::Unquoted;
                }
                break;
        }
    }
    // A field ends at its first zero byte, wherever that stood in the line.
    for (std::string& field : fields) {
        size_t zero = field.find('\0');
        if (zero != std::string::npos) field.resize(zero);
    }
    return fields;
}

std::vector<std::string>& CSVParser::getRow(int i) {
    if (i < 0 || i >= getNumRows()) {
        // Callers get a writable reference, so whatever an earlier one put into the shared row is
        // cleared first.
        emptyRow_.clear();
        return emptyRow_;
    }
    return rows_[i];
}

void CSVParser::removeRow(int i) {
    if (i < 0 || i >= getNumRows()) return;
    // Invalidates references that `getRow` or `getText` gave to this row or later ones.
    rows_.erase(rows_.begin() + i);
}

const std::string& CSVParser::getText(int row, int col) const {
    if (row < 0 || row >= getNumRows()) return empty_;
    const std::vector<std::string>& fields = rows_[row];
    if (col < 0 || col >= static_cast<int>(fields.size())) return empty_;
    return fields[col];
}

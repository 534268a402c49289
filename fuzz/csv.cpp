// CSV reader on arbitrary text: every field read back must be in bounds,
// hold no zero byte, and the row count must match the non-empty lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/data/CSVParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CSVParser parser(text);

    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) ++lines;
        start = end + 1;
    }
    if (parser.getNumRows() != lines) std::abort();

    for (int row = 0; row < parser.getNumRows(); ++row) {
        const int fields = static_cast<int>(parser.getRow(row).size());
        if (fields < 1) std::abort();
        for (int col = -1; col <= fields; ++col) {
            const std::string& field = parser.getText(row, col);
            if (field.find('\0') != std::string::npos || field.find('\n') != std::string::npos) std::abort();
            if ((col < 0 || col == fields) && !field.empty()) std::abort();
        }
    }
    while (parser.getNumRows() > 0) parser.removeRow(0);
    return 0;
}

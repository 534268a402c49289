// Route-grid file text (".as", and the same bytes as a ".bin" stream): the
// reader must accept only a grid of the map's own size, whatever the text.
// The first two bytes choose the map's columns and rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/level/RouteGridFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int columns = data[0] % 64;
    const int rows = data[1] % 64;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<int> costs = {7};
    std::string error;
    if (RouteGridFile::parse(text, columns, rows, &costs, &error)) {
        if (costs.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows) || !error.empty()) std::abort();
    } else if (error.empty() || costs != std::vector<int>{7}) {
        std::abort();
    }

    const size_t limit = RouteGridFile::maxTextSize(columns, rows);
    std::string inflated;
    if (RouteGridFile::inflate(text, limit, &inflated, &error)) {
        if (inflated.size() > limit) std::abort();
        RouteGridFile::parse(inflated, columns, rows, &costs, &error);
    }
    return 0;
}

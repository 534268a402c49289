// Numbers read from the saved text records that the world map and its side
// menu go through (bag items, equipment: fields joined by ",", records by
// "|"). A field that is missing or does not read as a number reads as 0,
// with one logged line per record and field, so a damaged save never stops
// the map.
#pragma once

#include <string>
#include <vector>

class MapRecord {
public:
    /// The integer at `index` of the fields of `record`, or 0 (logged).
    static int intField(const std::vector<std::string>& fields, size_t index, const std::string& record);
    /// The number at `index` of the fields of `record`, or 0 (logged).
    static float floatField(const std::vector<std::string>& fields, size_t index, const std::string& record);
};

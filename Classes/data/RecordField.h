// Strict reading of the number fields of saved records (bag items,
// weapons): the records reach the game from cloud saves and the host, so a
// field must be a number as a whole, not only start with one. Nothing here
// throws.
#pragma once

#include <string>

class RecordField {
public:
    /// A decimal integer that fits 32 bits (blanks around it and a sign
    /// allowed); false, `out` untouched, for anything else.
    static bool readInt(const std::string& field, int* out);
    /// A finite decimal number (blanks around it and a sign allowed, an
    /// exponent too); false, `out` untouched, for anything else.
    static bool readFloat(const std::string& field, float* out);
    /// The value cut toward zero, held inside the int range (NaN reads 0),
    /// so no stored number makes the conversion undefined.
    static int truncate(float value);
};

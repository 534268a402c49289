/*
 * Turns text fields into numbers, accepting a field only when the number fills it. readInt and
 * readFloat share numberText for the trimming, let std::from_chars parse the rest, and write the
 * result only after the checks have passed. truncate stands apart and turns a float into an int.
 */
#include "Classes/data/RecordField.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

/// The field without blanks around it and without a leading "+".
std::string_view numberText(const std::string& field) {
    const char* blanks = " \t\r\n\f\v";
    const size_t begin = field.find_first_not_of(blanks);
    if (begin == std::string::npos) return {};
    const size_t end = field.find_last_not_of(blanks);
    std::string_view text(field.data() + begin, end - begin + 1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

// The largest floats on either side that still convert to an int.
constexpr float INT_FLOAT_MAX = 2147483520.0f;
// Just below 2^31 floats lie 128 apart, so the upper limit is 2^31 - 128, while -2^31 itself is
// exact.
constexpr float INT_FLOAT_MIN = -2147483648.0f;

}  // namespace

bool RecordField::readInt(const std::string& field, int* out) {
    const std::string_view text = numberText(field);
    // A field of blanks or a lone plus arrives here as empty text.
    if (text.empty() || text.front() == '+') return false;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the dot of "3.5"; only the end check refuses it.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    *out = value;
    return true;
}

bool RecordField::readFloat(const std::string& field, float* out) {
    const std::string_view text = numberText(field);
    if (text.empty() || text.front() == '+') return false;
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

int RecordField::truncate(float value) {
    // NaN fails both comparisons below and would reach the cast.
    if (std::isnan(value)) return 0;
    if (value >= INT_FLOAT_MAX) return static_cast<int>(INT_FLOAT_MAX);
    if (value <= INT_FLOAT_MIN) return static_cast<int>(INT_FLOAT_MIN);
    return static_cast<int>(value);
}

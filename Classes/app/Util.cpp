/*
 * Converts, splits and trims text without depending on the process locale and without throwing on
 * malformed numbers. `parseInt` and `parseFloat` share `numberStart` for the prefix and leave the
 * digits to `std::from_chars`, turning its errors into 0. `readDecimal` is the strict counterpart,
 * which tells failure apart from a real zero.
 */
#include "Classes/app/Util.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

/// Start of the number in `text`: after leading blanks and a '+' sign
/// (from_chars takes '-' itself but not '+').
const char* numberStart(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && isBlank(*begin)) ++begin;
    // The '+' is skipped only when something other than '-' follows. "+5" reads as 5, while "+-5"
    // keeps its '+', fails in `from_chars` and gives 0 instead of -5.
    if (begin < end && *begin == '+' && begin + 1 < end && *(begin + 1) != '-') ++begin;
    return begin;
}

}  // namespace

std::string Util::to_string(int value) { return std::to_string(value); }

std::string Util::to_string(long value) { return std::to_string(value); }

std::string Util::to_string(float value) {
    std::ostringstream out;
    // The classic locale keeps '.' as the decimal mark and adds no digit grouping, whatever the
    // global locale is.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::vector<std::string> Util::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t found = text.find(separator, start);
        if (found == std::string::npos) found = text.size();
        // Drops empty pieces: "|a||b" split at "|" gives "a" and "b".
        if (found > start) pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    return pieces;
}

std::string Util::trim(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && isBlank(text[begin])) ++begin;
    return text.substr(begin, end - begin);
}

void Util::replaceString(std::string& text, const std::string& pattern, const std::string& replacement) {
    if (pattern.empty()) return;
    // Resuming behind the inserted text keeps the loop finite when the replacement contains the
    // pattern, such as "a" becoming "aa".
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + replacement.size()))
        text.replace(at, pattern.size(), replacement);
}

int Util::parseInt(const std::string& text) {
    const char* begin = numberStart(text);
    int value = 0;
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

float Util::parseFloat(const std::string& text) {
    const char* begin = numberStart(text);
    float value = 0;
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    (void)end;
    // `from_chars` accepts "inf" and "nan" as valid floats, so success alone is not enough.
    if (error != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

bool Util::readDecimal(const std::string& text, int* value) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the accumulation below
    // cannot overflow.
    constexpr size_t kMaxDigits = 9;
    if (text.empty() || text.size() > kMaxDigits) return false;
    int result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    *value = result;
    return true;
}

std::vector<std::string> Util::splitAll(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The rest is added even when empty, so the result has at least one piece: "" gives one, "a-"
    // gives two.
    pieces.push_back(text.substr(start));
    return pieces;
}

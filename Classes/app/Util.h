// Stateless text helpers for number texts and for the save's text records
// (lists joined by "|", fields by ","). Nothing here throws: texts from the
// save or the host that do not read as numbers read as 0.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

class Util {
public:
    /// Decimal text as a standard output stream writes it ("-5", "0").
    static std::string to_string(int value);
    static std::string to_string(long value);
    /// Default stream format, at most 6 significant digits ("37.5", "1.23457e+06").
    static std::string to_string(float value);

    /// The non-empty pieces of `text` between occurrences of `separator`, in
    /// order. An empty separator gives the text itself (when not empty).
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    /// `text` without leading and trailing space, tab, line feed, vertical
    /// tab, form feed and carriage return.
    static std::string trim(const std::string& text);
    /// Replaces every `pattern` in `text` from left to right; the search goes
    /// on after each inserted replacement. An empty pattern changes nothing.
    static void replaceString(std::string& text, const std::string& pattern, const std::string& replacement);

    /// The leading decimal integer of `text` (leading blanks and a sign
    /// allowed, reading stops at the first other character); 0 when there is
    /// none or it does not fit 32 bits.
    static int parseInt(const std::string& text);
    /// The leading decimal number of `text`, read like `parseInt` but as a
    /// float; 0 when there is none, it is not finite or out of range.
    static float parseFloat(const std::string& text);

    /// Reads a text that is only decimal digits (no sign, no blanks, at most
    /// nine digits) into `value`; false, leaving `value` alone, for anything
    /// else. For texts from the host or a server that must have one shape.
    static bool readDecimal(const std::string& text, int* value);
    /// The pieces of `text` between every occurrence of the one-character
    /// `separator`, empty pieces included ("a--b" gives three).
    static std::vector<std::string> splitAll(const std::string& text, char separator);

    /// Erases every element equal to `value`, keeping the order of the others.
    template <typename T>
    static void removeFromVector(std::vector<T>& list, const T& value) {
        list.erase(std::remove(list.begin(), list.end(), value), list.end());
    }
};

// Byte strings to zlib streams (RFC 1950) and back. Route grids are stored
// this way at level 9. Failures throw std::runtime_error; a caller reading
// content must catch it and treat the file as unreadable.
#pragma once

#include <string>

class StringCompresser {
public:
    /// Output buffer of each deflate / inflate call, in bytes.
    static constexpr size_t BUFFER_SIZE = 32768;

    StringCompresser() = default;
    virtual ~StringCompresser() = default;

    /// The whole input deflated at the zlib level (0..9, or -1 for zlib's default).
    std::string compress_string(const std::string& bytes, int level);
    /// The whole stream inflated.
    std::string decompress_string(const std::string& bytes);
};

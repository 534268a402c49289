// Route-grid decoding on arbitrary bytes: inflating either gives a result
// or throws std::runtime_error, never anything else; a result compresses
// and inflates back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "framework/data/StringCompresser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StringCompresser codec;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string text;
    try {
        text = codec.decompress_string(bytes);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (codec.decompress_string(codec.compress_string(text, 9)) != text) std::abort();
    return 0;
}

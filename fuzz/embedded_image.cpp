// A picture embedded in a particle file: the input bytes are what the
// base64 text holds (gzip or zlib of a PNG, or anything). A picture is
// accepted only within the size limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/particles/EmbeddedImage.h"

namespace {

std::string base64(const uint8_t* data, size_t size) {
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < size; i += 3) {
        uint32_t chunk = uint32_t(data[i]) << 16;
        if (i + 1 < size) chunk |= uint32_t(data[i + 1]) << 8;
        if (i + 2 < size) chunk |= data[i + 2];
        text += digits[(chunk >> 18) & 63];
        text += digits[(chunk >> 12) & 63];
        text += i + 1 < size ? digits[(chunk >> 6) & 63] : '=';
        text += i + 2 < size ? digits[chunk & 63] : '=';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    std::string error;
    if (engine::EmbeddedImage::decode(base64(data, size), &width, &height, &error)) {
        if (width <= 0 || height <= 0 || width > int(engine::EmbeddedImage::MAX_SIDE) ||
            height > int(engine::EmbeddedImage::MAX_SIDE))
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}

// A picture embedded in a particle file ("textureImageData"): base64 of a
// gzip- or zlib-compressed PNG, as particle editors write it.
//
// The data comes from content, so every step is bounded: the text, the
// inflated PNG and the picture's sides have limits well above what an
// editor embeds, and anything larger or malformed is refused with a reason.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class EmbeddedImage {
public:
    /// Longest base64 text read, in bytes.
    static constexpr size_t MAX_TEXT_BYTES = size_t(1) << 22;
    /// Largest PNG accepted after inflating, in bytes.
    static constexpr size_t MAX_PNG_BYTES = size_t(1) << 22;
    /// Longest side of the picture, in pixels.
    static constexpr unsigned MAX_SIDE = 1024;

    /// Decodes the whole picture (so a damaged one is found now, not when
    /// drawn) and gives its size in pixels. False with a short reason in
    /// `error` when the data is refused.
    static bool decode(std::string_view text, int* width, int* height, std::string* error);
};

}  // namespace engine

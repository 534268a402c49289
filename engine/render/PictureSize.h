// A picture's pixel size read from its file's header, before anything
// decodes it, and the largest picture the engine takes. A header is only a
// claim: a few bytes can say 100000 x 100000, and decoding that would ask
// for tens of gigabytes, so every place that loads a picture asks here
// first and refuses what is larger than MAX_SIDE on a side.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class PictureSize {
public:
    /// Pixels on a side; the content's largest pictures are a few thousand.
    static constexpr int MAX_SIDE = 8192;

    /// Width and height from the header of PNG or JPEG bytes; false when
    /// the bytes are neither or the header is cut short.
    static bool read(const unsigned char* data, size_t size, int* width, int* height);
    /// "" when a picture of width x height pixels can be taken (1 to
    /// `limit` on each side), else why not, for a log line.
    static std::string refusal(int width, int height, int limit = MAX_SIDE);
};

}  // namespace engine

/*
 * Turns embedded base64 text into a verified PNG and reports its size. The text becomes bytes,
 * which are either a PNG already or are inflated into one, and libpng then decodes every pixel as
 * a test. The pixels are dropped on return, and `width` and `height` are written only on success.
 */
#include "engine/particles/EmbeddedImage.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "engine/tilemap/TMXLayerData.h"

namespace engine {

namespace {

/// Output of each inflate call, in bytes.
constexpr size_t INFLATE_CHUNK = 32768;
/// Window bits that make zlib accept both a zlib and a gzip header.
constexpr int ZLIB_OR_GZIP = 15 + 32;
constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= sizeof(PNG_SIGNATURE) &&
           std::memcmp(bytes.data(), PNG_SIGNATURE, sizeof(PNG_SIGNATURE)) == 0;
}

// Appends the inflated bytes to `out`, checking the limit after each chunk, so a small input that
// expands hugely is stopped before more than `limit` bytes are stored. On failure `out` may hold
// part of the data.
bool inflateAtMost(const std::vector<unsigned char>& in, size_t limit, std::vector<unsigned char>* out,
                   std::string* error) {
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit2(&stream, ZLIB_OR_GZIP) != Z_OK) {
        *error = "cannot start inflating";
        return false;
    }
    // zlib declares the input pointer non-const by default but does not write through it.
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    unsigned char buffer[INFLATE_CHUNK];
    int code = Z_OK;
    while (code == Z_OK) {
        stream.next_out = buffer;
        stream.avail_out = sizeof(buffer);
        code = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof(buffer) - stream.avail_out;
        // Exactly `limit` bytes are still accepted.
        if (out->size() + produced > limit) {
            inflateEnd(&stream);
            *error = "inflates to more than " + std::to_string(limit) + " bytes";
            return false;
        }
        out->insert(out->end(), buffer, buffer + produced);
    }
    inflateEnd(&stream);
    // Only a complete stream ends with Z_STREAM_END. Truncated input leaves the loop with
    // Z_BUF_ERROR, once inflate can make no progress, and is refused here too.
    if (code != Z_STREAM_END) {
        *error = "is not gzip or zlib data";
        return false;
    }
    return true;
}

}  // namespace

bool EmbeddedImage::decode(std::string_view text, int* width, int* height, std::string* error) {
    // Checked before decoding, so the size of the text bounds the work that follows.
    if (text.size() > MAX_TEXT_BYTES) {
        *error = "is longer than " + std::to_string(MAX_TEXT_BYTES) + " bytes";
        return false;
    }
    std::vector<unsigned char> packed;
    if (!decodeBase64(text, packed) || packed.empty()) {
        *error = "is not base64";
        return false;
    }
    std::vector<unsigned char> file;
    // An uncompressed PNG is taken as it is. It needs no limit of its own: base64 carries 3 bytes
    // in 4 characters, so 4 MiB of text gives at most 3 MiB.
    if (isPng(packed)) {
        file = std::move(packed);
    } else if (!inflateAtMost(packed, MAX_PNG_BYTES, &file, error)) {
        return false;
    }
    if (!isPng(file)) {
        *error = "is not a PNG picture";
        return false;
    }

    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        *error = std::string("is not a readable PNG (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    // The header alone gives the sides, so this runs before the pixel buffer is allocated. At 1024
    // x 1024 with 4 bytes per pixel, that buffer is at most 4 MiB.
    if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE || image.height > MAX_SIDE) {
        *error = "is a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                 " pixels, more than " + std::to_string(MAX_SIDE) + " on a side";
        png_image_free(&image);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        *error = std::string("is a damaged PNG (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
}

}  // namespace engine

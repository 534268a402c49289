/*
 * Finds a picture's size in the fixed header of a PNG or by walking the segments of a JPEG,
 * without touching pixels. `read` tries the two in turn, each recognised by its opening bytes, and
 * sets the outputs only when it returns true. A side of zero can pass `read`; `refusal` is what
 * turns it down, so a caller needs both.
 */
#include "engine/render/PictureSize.h"

#include <cstdint>

namespace engine {

namespace {

constexpr unsigned char PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened before the shift: 0x80 or more shifted by 24 would not fit a signed int.
// Bytes 00 00 01 00 give 256.
uint32_t bigEndian32(const unsigned char* at) {
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | uint32_t(at[3]);
}

unsigned bigEndian16(const unsigned char* at) { return (unsigned(at[0]) << 8) | unsigned(at[1]); }

/// Signature, then the IHDR chunk first: length, type, width, height.
bool readPng(const unsigned char* data, size_t size, int* width, int* height) {
    constexpr size_t HEADER = 8 + 4 + 4 + 4 + 4;
    if (size < HEADER) return false;
    for (size_t i = 0; i < sizeof PNG_SIGNATURE; ++i)
        if (data[i] != PNG_SIGNATURE[i]) return false;
    const unsigned char* type = data + 12;
    if (type[0] != 'I' || type[1] != 'H' || type[2] != 'D' || type[3] != 'R') return false;
    const uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    // The format's own limit: a side fits 31 bits.
    if (w > 0x7fffffffu || h > 0x7fffffffu) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

/// The start-of-frame segment's height and width, walking the segments
/// from the start-of-image marker.
bool readJpeg(const unsigned char* data, size_t size, int* width, int* height) {
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xff) return false;
        const unsigned char marker = data[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        // These markers stand alone, with no length field; the bytes after them already belong to
        // the next marker.
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return false;  // end, or the scan before any frame
        const size_t length = bigEndian16(data + at + 2);
        if (length < 2) return false;
        // 0xc4, 0xc8 and 0xcc lie inside the frame range but start no frame (Huffman tables, a
        // reserved code, arithmetic coding conditions).
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Seven bytes cover the length field, one precision byte, the height and the width.
            // The last byte read is at + 8, hence the bound of at + 9.
            if (length < 7 || at + 4 + 5 > size) return false;
            *height = static_cast<int>(bigEndian16(data + at + 5));
            *width = static_cast<int>(bigEndian16(data + at + 7));
            return true;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20.
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool PictureSize::read(const unsigned char* data, size_t size, int* width, int* height) {
    if (!data) return false;
    return readPng(data, size, width, height) || readJpeg(data, size, width, height);
}

std::string PictureSize::refusal(int width, int height, int limit) {
    if (width <= 0 || height <= 0) {
        return "its header says " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    }
    if (width <= limit && height <= limit) return {};
    return "it is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
           std::to_string(limit) + " on a side";
}

}  // namespace engine

// The start of a PNG file whose header claims any size: the signature, an
// IHDR chunk of 8-bit RGBA, an empty IDAT and IEND, each with its right
// checksum, so a reader takes the header as valid and only decoding the
// pixels would show that none are there.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

inline void appendChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    auto put32 = [&out](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
    };
    put32(static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
}

inline std::vector<unsigned char> craftedPng(uint32_t width, uint32_t height) {
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<unsigned char>(value >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, not interlaced
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", {});
    appendChunk(out, "IEND", {});
    return out;
}

inline bool writeCraftedPng(const std::string& path, uint32_t width, uint32_t height) {
    const std::vector<unsigned char> bytes = craftedPng(width, height);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace engine

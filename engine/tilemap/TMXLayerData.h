// Decoding of a tile layer's <data> text: CSV, or base64 of little-endian
// 32-bit gids, optionally zlib, gzip or zstd compressed.
//
// The decoder never produces more than the layer's tile count: output
// buffers are sized from the layer, so a compressed bomb or an oversized
// stream fails as a size mismatch instead of exhausting memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Decodes exactly `count` raw gids (flip bits kept) into `gids`. On failure
/// returns false with a short reason in `error` and leaves `gids` empty.
/// `encoding` is "csv" or "base64"; `compression` is "", "zlib", "gzip" or
/// "zstd" (base64 only).
bool decodeTMXLayerData(const std::string& encoding, const std::string& compression, std::string_view text,
                        size_t count, std::vector<uint32_t>& gids, std::string& error);

/// Standard base64 (whitespace ignored, padding optional); false on any
/// other character or a dangling single character.
bool decodeBase64(std::string_view text, std::vector<unsigned char>& bytes);

}  // namespace engine

/*
 * Decodes the text of a layer's data into exactly one 32-bit gid per tile. decodeTMXLayerData
 * chooses the route: csv text is parsed straight into gids, while base64 text becomes bytes, is
 * decompressed if needed and is then joined into gids four bytes at a time. Every route checks its
 * result against the tile count, so a layer that is too short or too long is refused. On failure
 * gids is left empty and error tells why; on success error is not touched.
 */
#include "engine/tilemap/TMXLayerData.h"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <limits>

namespace engine {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Expects gids to be empty, since its size is compared with count. Commas and white space are
// skipped in runs, so "1,,2," reads as two values.
bool decodeCSV(std::string_view text, size_t count, std::vector<uint32_t>& gids, std::string& error) {
    gids.reserve(count);
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (isSpace(text[i]) || text[i] == ',')) ++i;
        if (i >= text.size()) break;
        uint64_t value = 0;
        size_t digits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            value = value * 10 + static_cast<uint64_t>(text[i] - '0');
            // Checked after each digit, so value is at most 4294967295 before the next one and the
            // 64-bit product cannot overflow.
            if (value > std::numeric_limits<uint32_t>::max()) {
                error = "csv value out of range";
                return false;
            }
        }
        // No digits means a foreign character such as a minus sign; digits followed by anything
        // but a separator, as in "12a", are refused as well.
        if (digits == 0 || (i < text.size() && !isSpace(text[i]) && text[i] != ',')) {
            error = "csv data holds something other than numbers";
            return false;
        }
        // Tested before the push, so overlong text stops at the first surplus tile instead of
        // growing the vector.
        if (gids.size() == count) {
            error = "csv data has more tiles than the layer";
            return false;
        }
        gids.push_back(static_cast<uint32_t>(value));
    }
    if (gids.size() != count) {
        error = "csv data has " + std::to_string(gids.size()) + " tiles, the layer " + std::to_string(count);
        return false;
    }
    return true;
}

/// Inflates zlib or gzip (detected from the header) into exactly `size`
/// bytes.
bool inflateExact(const std::vector<unsigned char>& in, size_t size, std::vector<unsigned char>& out,
                  std::string& error) {
    // zlib counts in uInt. The size must stay below the maximum, not just reach it, because the
    // buffer is one byte larger.
    if (in.size() > std::numeric_limits<uInt>::max() || size >= std::numeric_limits<uInt>::max()) {
        error = "data too large";
        return false;
    }
    // One spare byte tells a stream that is too long from one that fits.
    out.assign(size + 1, 0);
    z_stream stream{};
    // 15 is the largest window, and adding 32 makes zlib recognise a zlib or gzip header by
    // itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "cannot start inflate";
        return false;
    }
    stream.next_in = const_cast<unsigned char*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // The loop ends at the end of the stream, on an error or when the buffer is full. Truncated
    // input ends it too, because inflate reports Z_BUF_ERROR once it can make no progress.
    int result = Z_OK;
    while (result == Z_OK && stream.avail_out > 0) result = inflate(&stream, Z_NO_FLUSH);
    size_t produced = out.size() - stream.avail_out;
    // Called before the checks, so the failing returns free zlib's state as well.
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        // A full buffer means the spare byte was used. For 80 tiles the layer needs 320 bytes and
        // the buffer has 321, so a fitting stream ends with one byte free.
        error = stream.avail_out == 0 ? "inflated data larger than the layer" : "data does not inflate";
        return false;
    }
    if (produced != size) {
        error = "inflated data has " + std::to_string(produced) + " bytes, the layer needs " + std::to_string(size);
        return false;
    }
    out.resize(size);
    return true;
}

bool zstdExact(const std::vector<unsigned char>& in, size_t size, std::vector<unsigned char>& out, std::string& error) {
    // The spare byte serves as in inflateExact: data one byte too long decodes and fails the size
    // check, and longer data gives the dstSize_tooSmall error.
    out.assign(size + 1, 0);
    size_t produced = ZSTD_decompress(out.data(), out.size(), in.data(), in.size());
    // The return value is either a byte count or an error code, so it has to be tested before it
    // is used as a size.
    if (ZSTD_isError(produced)) {
        error = ZSTD_getErrorCode(produced) == ZSTD_error_dstSize_tooSmall ? "zstd data larger than the layer"
                                                                           : "data does not decompress (zstd)";
        return false;
    }
    if (produced != size) {
        error = "zstd data has " + std::to_string(produced) + " bytes, the layer needs " + std::to_string(size);
        return false;
    }
    out.resize(size);
    return true;
}

}  // namespace

// Collects 6 bits per digit and writes 3 bytes for every 4 digits: "TWFu" gives the bytes of
// "Man". Missing padding is accepted, but a digit after "=" is not. On failure bytes may hold a
// partial result.
bool decodeBase64(std::string_view text, std::vector<unsigned char>& bytes) {
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int pending = 0;
    bool padded = false;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        int digit = base64Digit(c);
        if (digit < 0 || padded) return false;
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        if (++pending == 4) {
            bytes.push_back(static_cast<unsigned char>(bits >> 16));
            bytes.push_back(static_cast<unsigned char>(bits >> 8));
            bytes.push_back(static_cast<unsigned char>(bits));
            bits = 0;
            pending = 0;
        }
    }
    // A single leftover digit carries 6 bits, too few for a byte.
    if (pending == 1) return false;
    // Two digits hold 12 bits, of which the lowest 4 are filler: "TQ==" gives 1232, and 1232 >> 4
    // is 77, the letter M. Three digits hold 18 bits, with 2 of filler below two bytes.
    if (pending == 2) bytes.push_back(static_cast<unsigned char>(bits >> 4));
    if (pending == 3) {
        bytes.push_back(static_cast<unsigned char>(bits >> 10));
        bytes.push_back(static_cast<unsigned char>(bits >> 2));
    }
    return true;
}

bool decodeTMXLayerData(const std::string& encoding, const std::string& compression, std::string_view text,
                        size_t count, std::vector<uint32_t>& gids, std::string& error) {
    gids.clear();
    // Guards the count * 4 below against wrapping round, which would let a short buffer pass as
    // large enough.
    if (count > std::numeric_limits<size_t>::max() / 4) {
        error = "layer too large";
        return false;
    }
    bool ok = false;
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "csv data cannot be compressed ('" + compression + "')";
            return false;
        }
        ok = decodeCSV(text, count, gids, error);
    } else if (encoding == "base64") {
        std::vector<unsigned char> raw;
        if (!decodeBase64(text, raw)) {
            error = "bad base64 data";
            return false;
        }
        std::vector<unsigned char> bytes;
        size_t size = count * 4;
        if (compression.empty()) {
            bytes = std::move(raw);
            ok = bytes.size() == size;
            if (!ok)
                error = "data has " + std::to_string(bytes.size()) + " bytes, the layer needs " + std::to_string(size);
        } else if (compression == "zlib" || compression == "gzip") {
            ok = inflateExact(raw, size, bytes, error);
        } else if (compression == "zstd") {
            ok = zstdExact(raw, size, bytes, error);
        } else {
            error = "unknown compression '" + compression + "'";
        }
        if (ok) {
            gids.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const unsigned char* p = &bytes[i * 4];
                // Gids are stored lowest byte first; joining them by shifts gives the same result
                // on any host, so 01 00 00 80 becomes 0x80000001. The casts come before the shifts
                // because a byte would otherwise be promoted to a signed int.
                gids[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                          static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
            }
        }
    } else {
        error = "unknown encoding '" + encoding + "'";
    }
    // The csv route may have stored some tiles before it failed.
    if (!ok) gids.clear();
    return ok;
}

}  // namespace engine

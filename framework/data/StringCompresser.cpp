/*
 * Converts byte strings to zlib streams and back through one fixed-size stack buffer. Both
 * directions take the same path: a zeroed z_stream is initialised, the whole input is attached at
 * once, and the buffer is drained into the result while zlib answers Z_OK. The stream is ended
 * before the last code decides between returning and throwing.
 */
#include "framework/data/StringCompresser.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <stdexcept>

namespace {

std::string zlibFailure(const char* what, int code, const z_stream& stream) {
    return std::string("Exception during zlib ") + what + ": (" + std::to_string(code) + ") " +
           (stream.msg ? stream.msg : "");
}

}  // namespace

std::string StringCompresser::compress_string(const std::string& bytes, int level) {
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    // The size is tested first because avail_in is a uInt and the cast below would cut a longer
    // input. A failed size test skips deflateInit, so the throw leaves no stream to end.
    if (bytes.size() > UINT_MAX || deflateInit(&stream, level) != Z_OK) {
        throw std::runtime_error("deflateInit failed while compressing.");
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());

    std::string result;
    char buffer[BUFFER_SIZE];
    int code;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        // Z_FINISH fits from the first call since no input follows. Z_OK then means that the
        // buffer filled up: 70000 bytes of output take passes of 32768, 32768 and 4464.
        code = deflate(&stream, Z_FINISH);
        result.append(buffer, sizeof(buffer) - stream.avail_out);
    } while (code == Z_OK);

    std::string message = zlibFailure("compression", code, stream);
    deflateEnd(&stream);
    if (code != Z_STREAM_END) throw std::runtime_error(message);
    return result;
}

std::string StringCompresser::decompress_string(const std::string& bytes) {
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (bytes.size() > UINT_MAX || inflateInit(&stream) != Z_OK) {
        throw std::runtime_error("inflateInit failed while decompressing.");
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());

    std::string result;
    char buffer[BUFFER_SIZE];
    int code;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        code = inflate(&stream, Z_NO_FLUSH);
        result.append(buffer, sizeof(buffer) - stream.avail_out);
    } while (code == Z_OK);

    // A truncated stream ends in Z_BUF_ERROR once the input is used up, a
    // corrupt one in Z_DATA_ERROR: neither is a result.
    std::string message = zlibFailure("decompression", code, stream);
    // Must run before the throw, or a bad stream would leak zlib's state.
    inflateEnd(&stream);
    if (code != Z_STREAM_END) throw std::runtime_error(message);
    return result;
}

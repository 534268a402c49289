/*
 * Loads a grid of integer cell costs from plain or zlib-compressed text and takes it only when its
 * shape matches the map's. Reading checks the size on disk against a limit derived from columns
 * and rows, inflates under the same text limit when asked, and then parses. A failing stage
 * returns false with a reason in the error string, and the caller's costs change only after the
 * whole text is accepted.
 */
#include "Classes/level/RouteGridFile.h"

#include <zlib.h>

#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

/// Output of each inflate call, in bytes.
constexpr size_t INFLATE_CHUNK = 32768;

/// The decimal value of a cost piece; text that is no number reads 0 and
/// is counted in `unreadable`.
int parseCost(const char* first, const char* last, int* unreadable) {
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    // from_chars takes a minus but no plus sign, so without this skip "+5" would count as
    // unreadable and cost 0.
    if (first < last && *first == '+') ++first;
    int value = 0;
    // Parsing stops at the first character that is no digit, so "7\r" from a CRLF line gives 7. A
    // number outside the int range is an error and reads 0 like plain words.
    const std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec == std::errc()) return value;
    ++*unreadable;
    return 0;
}

}  // namespace

// For 3 columns and 2 rows this gives 2 * (3 * 12 + 2) = 76 bytes. The guard must precede the
// casts, as a negative count would turn into a huge size_t.
size_t RouteGridFile::maxTextSize(int columns, int rows) {
    if (columns <= 0 || rows <= 0) return 0;
    // Each line: its cells and a line break (a "\r" before it is allowed).
    return static_cast<size_t>(rows) * (static_cast<size_t>(columns) * MAX_CELL_CHARS + 2);
}

bool RouteGridFile::read(const std::string& file, bool zipped, int columns, int rows, std::vector<int>* costs,
                         std::string* error) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    const size_t textLimit = maxTextSize(columns, rows);
    const size_t fileLimit = zipped ? compressBound(static_cast<uLong>(textLimit)) : textLimit;
    std::error_code failure;
    const uintmax_t size = std::filesystem::file_size(path, failure);
    if (!failure && size > fileLimit) {
        *error = "holds " + std::to_string(size) + " bytes, more than the map's grid can take";
        return false;
    }
    std::string text = files->getStringFromFile(path);
    // Input and output can be the same string because inflate gathers its result in a local string
    // and replaces the target only at the end.
    if (zipped && !inflate(text, textLimit, &text, error)) return false;
    return parse(text, columns, rows, costs, error);
}

bool RouteGridFile::inflate(const std::string& bytes, size_t limit, std::string* text, std::string* error) {
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    // avail_in is an unsigned int, so a longer input would be cut short by the cast below.
    if (bytes.size() > UINT_MAX || inflateInit(&stream) != Z_OK) {
        *error = "cannot start inflating";
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[INFLATE_CHUNK];
    int code = Z_OK;
    // Z_OK means more output may follow. A truncated stream ends the loop too: once its input is
    // used up, inflate makes no progress and returns Z_BUF_ERROR.
    while (code == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        code = ::inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof(buffer) - stream.avail_out;
        if (out.size() + produced > limit) {
            inflateEnd(&stream);
            *error = "inflates to more than the " + std::to_string(limit) + " bytes the map's grid can take";
            return false;
        }
        out.append(buffer, produced);
    }
    inflateEnd(&stream);
    if (code != Z_STREAM_END) {
        *error = "does not inflate";
        return false;
    }
    *text = std::move(out);
    return true;
}

bool RouteGridFile::parse(const std::string& text, int columns, int rows, std::vector<int>* costs, std::string* error) {
    if (columns <= 0 || rows <= 0) {
        *error = "the map has no grid";
        return false;
    }
    if (text.size() > maxTextSize(columns, rows)) {
        *error = "holds " + std::to_string(text.size()) + " bytes, more than the map's grid can take";
        return false;
    }
    std::vector<int> grid(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    int line = 0;  // non-empty lines read so far, from the top
    int unreadable = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            if (line == rows) {
                *error = "has more than the map's " + std::to_string(rows) + " rows";
                return false;
            }
            const int row = rows - 1 - line;
            int column = 0;
            size_t pieceStart = start;
            while (pieceStart <= end) {
                size_t pieceEnd = text.find(',', pieceStart);
                // The search runs past the line break, so a comma found in a later line is cut
                // back to this line's end.
                if (pieceEnd == std::string::npos || pieceEnd > end) pieceEnd = end;
                if (pieceEnd > pieceStart) {
                    if (column == columns) {
                        *error = "line " + std::to_string(line + 1) + " has more than the map's " +
                                 std::to_string(columns) + " columns";
                        return false;
                    }
                    grid[static_cast<size_t>(row) * columns + column] =
                        parseCost(text.data() + pieceStart, text.data() + pieceEnd, &unreadable);
                    ++column;
                }
                pieceStart = pieceEnd + 1;
            }
            if (column != columns) {
                *error = "line " + std::to_string(line + 1) + " has " + std::to_string(column) + " of the map's " +
                         std::to_string(columns) + " columns";
                return false;
            }
            ++line;
        }
        start = end + 1;
    }
    if (line != rows) {
        *error = "has " + std::to_string(line) + " of the map's " + std::to_string(rows) + " rows";
        return false;
    }
    if (unreadable > 0) engine::log("RouteGridFile: %d cost pieces are no number; read as 0", unreadable);
    *costs = std::move(grid);
    return true;
}

/*
 * Loads the text table and answers lookups by id and current language. The first getInstance call
 * builds the object, whose constructor reads the file and hands its text to load. There parser_
 * splits the text into rows, parseId checks each id, and the accepted rows go into table_.
 * rowLines runs beside the parser only so that a log message can name the line in the file.
 * getText then reads table_ and lang_.
 */
#include "Classes/data/Lang.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

Lang* instance = nullptr;

/// Why a row's id field is not an id: null when it is one (a decimal
/// number, cut toward zero; spaces around it are allowed).
const char* parseId(const std::string& field, int* id) {
    const char* begin = field.data();
    const char* const last = field.data() + field.size();
    while (begin < last && (*begin == ' ' || *begin == '\t')) ++begin;
    // std::from_chars takes no leading plus, so it is stepped over here.
    if (begin < last && *begin == '+') ++begin;
    double value = 0;
    auto [end, error] = std::from_chars(begin, last, value);
    if (error == std::errc::result_out_of_range) return "is out of range";
    if (error != std::errc() || end == begin) return "is not a number";
    while (end < last && (*end == ' ' || *end == '\t' || *end == '\r')) ++end;
    if (end != last) return "is not a number";
    const double whole = std::trunc(value);
    // The negated range test also catches NaN, which from_chars can read from the text "nan";
    // casting such a value would be undefined. "12.9" passes and gives 12.
    if (!(whole >= INT32_MIN && whole <= INT32_MAX)) return "is out of range";
    *id = static_cast<int>(whole);
    return nullptr;
}

/// The 1-based line number of each non-empty line of `text`, in order: the
/// rows the parser makes of it.
std::vector<int> rowLines(const std::string& text) {
    std::vector<int> lines;
    int line = 1;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // An empty line takes a number but gets no entry: "a\n\nb" gives 1 and 3.
        if (end > start) lines.push_back(line);
        ++line;
        start = end + 1;
    }
    return lines;
}

}  // namespace

Lang* Lang::getInstance() {
    if (!instance) instance = new Lang();
    return instance;
}

void Lang::destroyInstance() {
    delete instance;
    instance = nullptr;
}

Lang::Lang() { load(engine::FileUtils::getInstance()->getStringFromFile(FILE_NAME)); }

Lang::~Lang() = default;

void Lang::load(const std::string& text) {
    parser_.load(text);
    lang_ = 0;
    const std::vector<int> lines = rowLines(text);
    for (int row = 0; row < parser_.getNumRows(); ++row) {
        const std::string& idField = parser_.getText(row, 0);
        if (idField.empty()) continue;
        int id = 0;
        if (const char* fault = parseId(idField, &id)) {
            const int line = row < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(row)] : 0;
            engine::log("Lang: %s line %d: the id \"%s\" %s; the row is skipped", FILE_NAME, line, idField.c_str(),
                        fault);
            continue;
        }
        // Ids are compared after the cut toward zero, so a row "7.5" counts as a repeat of row
        // "7".
        if (table_.count(id)) continue;
        table_[id] = std::make_unique<LangEntry>(LangEntry{parser_.getText(row, 1), parser_.getText(row, 2)});
    }
}

const std::string& Lang::getText(int id) {
    auto it = table_.find(id);
    if (it == table_.end()) {
        engine::logOnce("Lang: no text for the id %d", id);
        // A member is returned, not a temporary, so the reference outlives this call.
        return empty_;
    }
    return lang_ == 1 ? it->second->text1 : it->second->text0;
}

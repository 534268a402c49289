#include "Classes/data/Lang.h"

#include <cmath>
#include <cstdint>

#include "Classes/app/Util.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

Lang* instance = nullptr;

/// The id of a row: its first field read as a number and cut toward zero,
/// 0 when it is no number at all; false when it is a number outside the
/// int range, which no id can be.
bool parseId(const std::string& field, int* id) {
    const double value = Util::parseFloat(field);
    const double whole = std::trunc(value);
    if (whole < INT32_MIN || whole > INT32_MAX) return false;
    *id = static_cast<int>(whole);
    return true;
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
    for (int row = 0; row < parser_.getNumRows(); ++row) {
        const std::string& idField = parser_.getText(row, 0);
        if (idField.empty()) continue;
        int id = 0;
        if (!parseId(idField, &id)) {
            engine::logOnce("Lang: skipped the row with the id \"%s\" in %s", idField.c_str(), FILE_NAME);
            continue;
        }
        if (table_.count(id)) continue;
        table_[id] = std::make_unique<LangEntry>(LangEntry{parser_.getText(row, 1), parser_.getText(row, 2)});
    }
}

const std::string& Lang::getText(int id) {
    auto it = table_.find(id);
    if (it == table_.end()) {
        engine::logOnce("Lang: no text for the id %d", id);
        return empty_;
    }
    return lang_ == 1 ? it->second->text1 : it->second->text0;
}

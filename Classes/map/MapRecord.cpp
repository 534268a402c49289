/*
 * Reads one numeric field of a split record, checking first that it exists and then that it
 * parses; either failure is logged and gives 0.
 */
#include "Classes/map/MapRecord.h"

#include "Classes/data/RecordField.h"
#include "engine/base/Log.h"

namespace {

void logZero(size_t index, const std::string& record, const char* why) {
    // Counted from 1 in the message, so index 0 is logged as "field 1". The key holds field and
    // record, so two bad fields of one record are both logged.
    const std::string field = std::to_string(index + 1);
    engine::Log::getInstance()->writeOnce(
        "map record|" + field + "|" + record,
        "saved record \"" + record + "\": field " + field + " " + why + ", read as 0");
}

}  // namespace

int MapRecord::intField(const std::vector<std::string>& fields, size_t index, const std::string& record) {
    if (index >= fields.size()) {
        logZero(index, record, "is missing");
        return 0;
    }
    int value = 0;
    // The parsed value is used only on success, so a partly read field cannot leak out.
    if (!RecordField::readInt(fields[index], &value)) {
        logZero(index, record, "is not a number");
        return 0;
    }
    return value;
}

float MapRecord::floatField(const std::vector<std::string>& fields, size_t index, const std::string& record) {
    if (index >= fields.size()) {
        logZero(index, record, "is missing");
        return 0;
    }
    float value = 0;
    if (!RecordField::readFloat(fields[index], &value)) {
        logZero(index, record, "is not a number");
        return 0;
    }
    return value;
}

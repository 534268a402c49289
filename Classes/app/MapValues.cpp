/*
 * Looks up keys without inserting them and converts what it finds to the wanted type.
 */
#include "Classes/app/MapValues.h"

float MapValues::number(const engine::ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second.asFloat();
}

int MapValues::integer(const engine::ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second.asInt();
}

bool MapValues::flag(const engine::ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it != m.end() && it->second.asBool();
}

std::string MapValues::text(const engine::ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? std::string() : it->second.asString();
}

engine::Vec2 MapValues::centre(const engine::ValueMap& m) {
    // A missing width or height counts as 0, which leaves the corner itself on that axis. With x
    // 10 and width 4 the centre is at 12.
    return engine::Vec2(number(m, "x") + number(m, "width") / 2, number(m, "y") + number(m, "height") / 2);
}

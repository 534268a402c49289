/*
 * Looks up a group's properties and objects by name, answering a miss with Value::Null or an empty
 * map.
 */
#include "engine/tilemap/TMXObjectGroup.h"

namespace engine {

const Value& TMXObjectGroup::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value::Null : it->second;
}

// Returns a copy of the first match; objects without a name are passed over.
ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& object : objects_) {
        const ValueMap& values = object.asValueMap();
        auto it = values.find("name");
        if (it != values.end() && it->second.asString() == objectName) return values;
    }
    return ValueMap();
}

}  // namespace engine

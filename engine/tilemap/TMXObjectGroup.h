// An object group of a tile map: its objects, each a value map.
//
// Every object has "id" (int), "name", "type" (strings), "x", "y", "width"
// and "height" (floats): x, y are the object's bottom-left corner in map
// pixels with y up. Polygons carry "points" and polylines "polylinePoints":
// lists of {"x", "y"} relative to (x, y) with y pointing down, as the editor
// writes them. Tile objects carry their masked "gid". Ellipses and points
// are read as their rectangles and marked with "ellipse" or "point" (true);
// a text object carries its text as "text". The object's custom
// properties are joined into the same map and win over an attribute of the
// same name.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace engine {

class TMXObjectGroup {
public:
    const std::string& getGroupName() const { return groupName_; }
    void setGroupName(const std::string& name) { groupName_ = name; }

    const ValueMap& getProperties() const { return properties_; }
    ValueMap& getProperties() { return properties_; }
    /// A group property; null (reads 0, false, "") when absent.
    const Value& getProperty(const std::string& name) const;

    /// Objects in file order, each a `Value` holding a `ValueMap`.
    const ValueVector& getObjects() const { return objects_; }
    ValueVector& getObjects() { return objects_; }
    /// The first object of this name; an empty map when there is none.
    ValueMap getObject(const std::string& objectName) const;

    /// The group's offset in pixels as the file gives it (y down); already
    /// applied to the objects' "x" and "y".
    const Vec2& getPositionOffset() const { return positionOffset_; }
    void setPositionOffset(const Vec2& offset) { positionOffset_ = offset; }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    uint8_t getOpacity() const { return opacity_; }
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }

private:
    std::string groupName_;
    ValueMap properties_;
    ValueVector objects_;
    Vec2 positionOffset_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
};

}  // namespace engine

// The hit rectangle shared by the touch widgets: the node's bounding box in
// its parent's space, centred on the node's position, moved by the sum of
// its ancestors' positions (their scales, rotations and anchors are not
// taken into account, so widgets sit in unscaled, unrotated containers).
#pragma once

#include "engine/base/Types.h"

namespace engine {
class Node;
}

class TouchArea {
public:
    /// In window coordinates.
    static engine::Rect hitRect(const engine::Node* node);
    /// Edges count as inside.
    static bool contains(const engine::Node* node, const engine::Vec2& point);
};

// The camera offset zones of a map: entering a zone eases the camera's follow
// offset to the zone's offset (in 64-px tiles) over the zone's time.
#pragma once

#include <vector>

#include "engine/base/Types.h"

class CameraOffset {
public:
    struct Entry {
        engine::Rect zone;
        /// In tiles.
        engine::Vec2 offset;
        /// Transition time (s).
        float time = 0;
        bool once = false;
        bool active = true;
        int uses = 0;
    };

    /// Adds a zone (world px) with its offset (tiles) and transition time (s).
    void addEntry(const engine::Rect& zone, const engine::Vec2& offset, float seconds, bool once);
    /// The first active zone holding the point (edges included) writes its
    /// offset and time and counts a use; false when none holds it.
    bool check(const engine::Vec2& point, engine::Vec2& offset, float& time);
    /// Deactivates the once-zones that have been used.
    void cleanUp();
    const std::vector<Entry>& getEntries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

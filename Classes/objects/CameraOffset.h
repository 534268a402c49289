// The camera offset zones of a map: while the hero stands in a zone the
// level eases the camera's follow offset to the zone's offset (in 64-px
// tiles) over the zone's time. A zone marked once is spent after the hero
// has left it; a retry from a checkpoint re-arms every zone.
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
        /// Uses before the zone is spent; 0 = no limit.
        int useLimit = 0;
        int uses = 0;
        bool active = true;
    };

    /// Adds a zone (world px) with its offset (tiles) and transition time (s);
    /// a `once` zone may be used one time.
    void addEntry(const engine::Rect& zone, const engine::Vec2& offset, float seconds, bool once);
    /// The first active zone (in the order added) holding the point (edges
    /// included) writes its offset and time and counts a use; false (the
    /// outputs untouched) when none holds it.
    bool check(const engine::Vec2& point, engine::Vec2& offset, float& time);
    /// Deactivates the zones whose use limit is reached.
    void cleanUp();
    /// Every zone active again with no use counted.
    void reset();
    const std::vector<Entry>& getEntries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

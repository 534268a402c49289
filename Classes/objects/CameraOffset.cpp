/*
 * Looks up which camera zone holds a point and tracks how often each was used. `check` only
 * counts; `cleanUp` is what retires zones over their limit, and `reset` revives them.
 */
#include "Classes/objects/CameraOffset.h"

void CameraOffset::addEntry(const engine::Rect& zone, const engine::Vec2& offset, float seconds, bool once) {
    Entry entry;
    entry.zone = zone;
    entry.offset = offset;
    entry.time = seconds;
    entry.useLimit = once ? 1 : 0;
    entries_.push_back(entry);
}

bool CameraOffset::check(const engine::Vec2& point, engine::Vec2& offset, float& time) {
    for (Entry& entry : entries_) {
        if (!entry.active) continue;
        const engine::Rect& r = entry.zone;
        // Where zones overlap, the one added first wins, since the loop returns at its first hit.
        if (point.x < r.origin.x || point.x > r.origin.x + r.size.width) continue;
        if (point.y < r.origin.y || point.y > r.origin.y + r.size.height) continue;
        offset = entry.offset;
        time = entry.time;
        // Counts calls, not visits: a once zone keeps matching past its limit until `cleanUp`
        // runs, so that call belongs after the hero has left.
        ++entry.uses;
        return true;
    }
    return false;
}

void CameraOffset::cleanUp() {
    for (Entry& entry : entries_) {
        if (entry.useLimit > 0 && entry.uses >= entry.useLimit) entry.active = false;
    }
}

void CameraOffset::reset() {
    for (Entry& entry : entries_) {
        entry.active = true;
        entry.uses = 0;
    }
}

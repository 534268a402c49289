// The look of the kinds that load their skeleton for each instance: the
// skeleton inside a fading wrapper, and a short way to play on track 0.
#pragma once

#include <functional>
#include <string>

class NodeRTT;
namespace engine {
class Node;
}
namespace spine {
class SkeletonAnimation;
class TrackEntry;
}  // namespace spine

class EnemySkeletonLook {
public:
    /// Builds "anim/" + name + ".json" (with its ".atlas") at `scale` inside a
    /// `size` x `size` wrapper placed `y` px above the parent's origin; the
    /// wrapper is retained for the caller (`wrapper`, released by it). Null
    /// (and no wrapper) when the content lacks the file: the enemy base then
    /// shows its named box.
    static spine::SkeletonAnimation* build(engine::Node* parent, const std::string& name, float scale, float y,
                                           int size, NodeRTT*& wrapper);
    /// Installs the completion listener (by animation name) and the event
    /// listener (by the event's string value).
    static void listen(spine::SkeletonAnimation* skeleton, std::function<void(const std::string&)> completed,
                       std::function<void(const std::string&)> event);
    /// Sets `name` on track 0 at `timeScale`; null without a skeleton.
    static spine::TrackEntry* play(spine::SkeletonAnimation* skeleton, const std::string& name, float timeScale,
                                   bool loop);
};

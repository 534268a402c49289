// Skeleton data read from the JSON export of the skeletal-animation editor.
//
// What is read: "skeleton" (width, height), "bones" (parent, length, setup
// x, y, rotation, scale), "slots" (bone, setup attachment, colour as
// rrggbbaa), "ik" constraints of one or two bones (target, mix, bend
// direction), "skins" (both the object form keyed by skin name and the
// array form with "name" and "attachments"; attachments with their colour),
// "events" (name, default string), and "animations" with bone rotate /
// translate / scale timelines (also split per axis: "translatex",
// "translatey", "scalex", "scaley"), ik mix timelines, slot attachment and
// colour timelines and the event timeline.
//
// What is not applied (transform, path and physics constraints, ik stretch
// and compress, mesh and clipping attachments, and timelines of other kinds:
// deform, draw order, shear, split colours, ...) is named in one log line
// per skeleton; such timelines still count for the animation's duration,
// which is the time of the last key of any timeline of the animation.
//
// Keys are interpolated linearly; "stepped" and bezier curves are read as
// linear. Rotations take the shorter way round between two keys.
//
// The data is immutable once read and shared between every skeleton made
// from it. A malformed file never throws: the reader logs and returns an
// empty skeleton (no bones, no animations); a malformed record (a bone whose
// parent is unknown, a timeline of an unknown bone) is logged and skipped.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace spine {

class Skeleton;

struct BoneData {
    std::string name;
    int parent = -1;  ///< index into the bones, -1 for a root; parents come first
    float x = 0, y = 0;
    float rotation = 0;  ///< degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float length = 0;  ///< along the bone's x axis; the two-bone ik reaches with it
};

/// An ik constraint: turns one bone, or a bone and its child, so that the
/// last one points at (one bone) or reaches (two bones) the target bone.
struct IkConstraintData {
    std::string name;
    int order = 0;           ///< constraints apply in ascending order
    std::vector<int> bones;  ///< one bone, or a parent and its direct child
    int target = 0;
    float mix = 1;          ///< 0 = the pose as keyed, 1 = fully constrained
    int bendDirection = 1;  ///< two bones: 1 bends counter-clockwise, -1 clockwise
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachmentName;  ///< setup attachment; empty = none
    engine::Color4F color;
};

/// A region (or other) attachment as the drawing backend will need it.
struct AttachmentData {
    std::string name;  ///< the key in the skin
    std::string path;  ///< region name in the atlas ("path", else "name", else the key)
    std::string type = "region";
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    engine::Color4F color;  ///< multiplies the region's picture (white when not given)

    /// A region of some size: what the drawing backend can show.
    bool isDrawableRegion() const { return type == "region" && width > 0 && height > 0; }
};

struct SkinData {
    std::string name;
    /// Per slot index: attachment name -> attachment.
    std::map<int, std::map<std::string, AttachmentData>> attachments;

    const AttachmentData* find(int slot, const std::string& attachmentName) const;
};

struct EventData {
    std::string name;
    std::string stringValue;
};

struct RotateKey {
    float time;
    float angle;
};
struct Vec2Key {
    float time;
    float x, y;
};
/// One key of a single-value timeline (a split translate or scale axis).
struct ValueKey {
    float time;
    float value;
};
struct IkKey {
    float time;
    float mix;
    int bendDirection;
};
struct AttachmentKey {
    float time;
    std::string name;  ///< empty = no attachment
};
struct ColorKey {
    float time;
    engine::Color4F color;
};
/// One key of the event timeline; the string is the key's own or the
/// event's default.
struct EventKey {
    float time;
    int event;
    std::string stringValue;
};

struct BoneTimeline {
    int bone;
    std::vector<RotateKey> rotate;
    std::vector<Vec2Key> translate;
    std::vector<Vec2Key> scale;
    std::vector<ValueKey> translateX, translateY, scaleX, scaleY;
};

struct IkTimeline {
    int constraint;
    std::vector<IkKey> keys;
};

struct SlotTimeline {
    int slot;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

class Animation {
public:
    const std::string& getName() const { return name; }
    /// Seconds: the time of the last key of any timeline.
    float getDuration() const { return duration; }

    /// Poses the skeleton at `time` (seconds) on top of its current pose:
    /// rotations and translations add to the setup pose, scales multiply it,
    /// ik keys set the constraint's mix and bend direction; before a
    /// timeline's first key the timeline leaves the pose alone.
    void apply(Skeleton& skeleton, float time) const;
    /// The bone timelines of `apply` alone.
    void applyBones(Skeleton& skeleton, float time) const;
    /// The ik and slot timelines of `apply` alone.
    void applyIkAndSlots(Skeleton& skeleton, float time) const;

    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<IkTimeline> ik;
    std::vector<SlotTimeline> slots;
    std::vector<EventKey> events;  ///< sorted by time
};

class SkeletonData {
public:
    /// Reads JSON text; never null. `scale` multiplies lengths (bone and
    /// attachment positions and sizes, translations). `name` is used in log
    /// lines. Failures are logged and give an empty skeleton.
    static std::shared_ptr<const SkeletonData> readJson(const std::string& text, float scale, const std::string& name);

    const std::string& getName() const { return name; }
    /// True when the file could not be read as a skeleton.
    bool isEmpty() const { return bones.empty() && animations.empty(); }
    /// True when some skin holds a region of some size (a skeleton with
    /// pictures rather than bones only).
    bool hasDrawableRegions() const { return drawableRegions; }

    int findBoneIndex(const std::string& boneName) const;
    int findSlotIndex(const std::string& slotName) const;
    int findEventIndex(const std::string& eventName) const;
    int findIkConstraintIndex(const std::string& constraintName) const;
    const SkinData* findSkin(const std::string& skinName) const;
    const SkinData* getDefaultSkin() const { return findSkin("default"); }
    const Animation* findAnimation(const std::string& animationName) const;

    std::string name;
    float width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<IkConstraintData> ikConstraints;  ///< sorted by order
    std::vector<SkinData> skins;
    std::vector<EventData> events;
    std::vector<Animation> animations;
    bool drawableRegions = false;
};

}  // namespace spine

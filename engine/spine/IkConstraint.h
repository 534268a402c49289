// One ik constraint of a skeleton instance: after the bones' world
// transforms are computed from the keyed pose, it turns one bone so that its
// x axis points at the target bone, or a bone and its child so that the
// child's tip (its length along its x axis) reaches the target, bending the
// joint the constraint's way. The keyed local pose is kept: the turned
// rotations are the bones' applied rotations, so posing twice in a frame
// gives the same result.
//
// The two-bone solution assumes the parent's scale is uniform; a parent
// scaled unevenly is solved as if scaled by its x scale on both axes.
#pragma once

#include <vector>

#include "engine/spine/SkeletonData.h"

namespace spine {

class Bone;

class IkConstraint {
public:
    /// `bones` and `target` point into the skeleton's bones.
    IkConstraint(const IkConstraintData& data, std::vector<Bone*> bones, Bone* target);

    const IkConstraintData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    /// 0 leaves the keyed pose, 1 follows the target fully (clamped to 0..1).
    float getMix() const { return mix_; }
    void setMix(float mix);
    /// Two bones: 1 bends counter-clockwise, -1 clockwise.
    int getBendDirection() const { return bendDirection_; }
    void setBendDirection(int direction) { bendDirection_ = direction < 0 ? -1 : 1; }
    void setToSetupPose();

    /// Turns the bones (their parents' world transforms must be up to date)
    /// and updates the world transforms of the constrained bones.
    void apply();

private:
    void applyOne(Bone& bone, float targetX, float targetY) const;
    void applyTwo(Bone& parent, Bone& child, float targetX, float targetY) const;

    const IkConstraintData* data_;
    std::vector<Bone*> bones_;
    Bone* target_;
    float mix_ = 1;
    int bendDirection_ = 1;
};

}  // namespace spine

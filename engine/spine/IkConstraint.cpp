/*
 * Solves reach in the space of the first bone's parent, where an angle towards the target compares
 * directly with a local rotation. apply picks the solver by bone count; both blend the shortest
 * turn from the applied rotation by the mix and hand the result to
 * Bone::updateWorldTransform(float). The two-bone solver falls back to the one-bone solver when
 * the joint has no usable reach. Bones further down keep their old matrices until
 * Skeleton::updateWorldTransform refreshes them.
 */
#include "engine/spine/IkConstraint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/spine/Skeleton.h"

namespace spine {

namespace {
constexpr float kRadiansToDegrees = 180 / std::numbers::pi_v<float>;
/// Below this the child sits on the parent's origin and only the parent turns.
constexpr float kMinReach = 0.0001f;

/// Degrees wrapped into (-180, 180].
float wrap(float degrees) {
    // std::remainder lands in [-180, 180], so -180 alone needs moving: 270 gives -90, and 540
    // gives -180 and then 180.
    degrees = std::remainder(degrees, 360.f);
    return degrees <= -180 ? degrees + 360 : degrees;
}

/// The world matrix of a bone's parent; the identity for a root bone.
struct ParentFrame {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;

    explicit ParentFrame(const Bone& bone) {
        if (const Bone* p = bone.getParent()) {
            a = p->getA(), b = p->getB(), c = p->getC(), d = p->getD(), x = p->getWorldX(), y = p->getWorldY();
        }
    }
    /// A skeleton-space point in the parent's space; false when the parent
    /// is scaled to nothing.
    bool toLocal(float worldX, float worldY, float& outX, float& outY) const {
        float det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) return false;
        float dx = worldX - x, dy = worldY - y;
        outX = (dx * d - dy * b) / det;
        outY = (dy * a - dx * c) / det;
        return true;
    }
};
}  // namespace

IkConstraint::IkConstraint(const IkConstraintData& data, std::vector<Bone*> bones, Bone* target)
    : data_(&data), bones_(std::move(bones)), target_(target) {
    setToSetupPose();
}

// std::clamp would pass NaN through, and NaN would also slip past the mix_ <= 0 test in apply, so
// a non-finite mix becomes 0.
void IkConstraint::setMix(float mix) { mix_ = std::isfinite(mix) ? std::clamp(mix, 0.f, 1.f) : 0; }

void IkConstraint::setToSetupPose() {
    setMix(data_->mix);
    setBendDirection(data_->bendDirection);
}

void IkConstraint::apply() {
    if (mix_ <= 0 || !target_) return;
    float targetX = target_->getWorldX(), targetY = target_->getWorldY();
    if (bones_.size() == 1) {
        applyOne(*bones_[0], targetX, targetY);
    } else if (bones_.size() == 2) {
        applyTwo(*bones_[0], *bones_[1], targetX, targetY);
    }
}

void IkConstraint::applyOne(Bone& bone, float targetX, float targetY) const {
    float tx, ty;
    if (!ParentFrame(bone).toLocal(targetX, targetY, tx, ty)) return;
    tx -= bone.getX();
    ty -= bone.getY();
    if (tx == 0 && ty == 0) return;
    float rotation = bone.getAppliedRotation();
    float turn = std::atan2(ty, tx) * kRadiansToDegrees - rotation;
    if (bone.getScaleX() < 0) turn += 180;
    // Wrapping matters when blending: from 170 to -170 degrees the raw turn of -340 becomes 20, so
    // a mix of 0.5 gives 180 and not 0.
    bone.updateWorldTransform(rotation + wrap(turn) * mix_);
}

void IkConstraint::applyTwo(Bone& parent, Bone& child, float targetX, float targetY) const {
    // Mirrored bones turn the other way.
    float parentScale = parent.getScaleX();
    float parentOffset = 0, childOffset = 0;
    int sign = 1;
    if (parentScale < 0) {
        parentScale = -parentScale;
        parentOffset = 180;
        sign = -1;
    }
    if (parent.getScaleY() < 0) sign = -sign;
    float childScale = child.getScaleX();
    if (childScale < 0) {
        childScale = -childScale;
        childOffset = 180;
    }
    const ParentFrame frame(parent);
    // The child's origin, in the parent's parent space, gives the first
    // segment; the child's length the second.
    const float cx = child.getX(), cy = child.getY();
    float childX, childY;
    if (!frame.toLocal(parent.getA() * cx + parent.getB() * cy + parent.getWorldX(),
                       parent.getC() * cx + parent.getD() * cy + parent.getWorldY(), childX, childY))
        return;
    const float px = parent.getX(), py = parent.getY();
    const float l1 = std::hypot(childX - px, childY - py);
    // The cosine below divides by l1, so a joint without reach must leave here.
    if (l1 < kMinReach) {
        applyOne(parent, targetX, targetY);
        return;
    }
    float tx, ty;
    if (!frame.toLocal(targetX, targetY, tx, ty)) return;
    tx -= px;
    ty -= py;
    const float l2 = child.getData().length * childScale * parentScale;
    float a2 = 0;
    // Law of cosines for the joint: with both segments 10, a target at distance 20 gives (400 -
    // 200) / 200 = 1, a straight limb. Below -1 the target is too near and the child folds back;
    // above 1 it is out of reach and the limb stretches towards it.
    float cosine = l2 > 0 ? (tx * tx + ty * ty - l1 * l1 - l2 * l2) / (2 * l1 * l2) : 1;
    if (cosine < -1) {
        cosine = -1;
        a2 = std::numbers::pi_v<float> * static_cast<float>(bendDirection_);
    } else if (cosine > 1 || !std::isfinite(cosine)) {
        cosine = 1;
    } else {
        a2 = std::acos(cosine) * static_cast<float>(bendDirection_);
    }
    const float reachX = l1 + l2 * cosine, reachY = l2 * std::sin(a2);
    // The reach is the tip's position with the first segment along the x axis; the cross and dot
    // products give the angle from there to the target.
    float a1 = std::atan2(ty * reachX - tx * reachY, tx * reachX + ty * reachY);
    // The child need not sit on the parent's x axis.
    const float offset = std::atan2(cy, cx) * static_cast<float>(sign);
    const float parentRotation = parent.getAppliedRotation();
    const float parentTurn = wrap((a1 - offset) * kRadiansToDegrees + parentOffset - parentRotation);
    // The parent goes first because the child's matrix is built from the parent's new one.
    parent.updateWorldTransform(parentRotation + parentTurn * mix_);
    const float childRotation = child.getAppliedRotation();
    // The offset taken from the parent is given back to the child, and sign reverses the angle
    // inside a mirrored parent.
    const float childTurn =
        wrap((a2 + offset) * kRadiansToDegrees * static_cast<float>(sign) + childOffset - childRotation);
    child.updateWorldTransform(childRotation + childTurn * mix_);
}

}  // namespace spine

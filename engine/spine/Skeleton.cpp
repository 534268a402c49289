/*
 * Turns local bone poses into world matrices and resolves slots' attachment names against the
 * current and default skins. The constructor links bones, slots and constraints by their indices
 * in the shared data, then brings the whole to a drawable setup pose. Each slot keeps its
 * attachment name beside the resolved record, so a skin change can look the name up again. Setters
 * and setup resets touch the local pose alone; the matrices follow at the next
 * updateWorldTransform.
 */
#include "engine/spine/Skeleton.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace spine {

namespace {
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180;
}

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { setToSetupPose(); }

// The world matrix and the applied rotation keep their old values until the next update.
void Bone::setToSetupPose() {
    x_ = data_->x;
    y_ = data_->y;
    rotation_ = data_->rotation;
    scaleX_ = data_->scaleX;
    scaleY_ = data_->scaleY;
}

// (a, c) is the image of the bone's x axis, so a = 0 and c = 1 gives 90 degrees.
float Bone::getWorldRotation() const { return std::atan2(c_, a_) / kDegreesToRadians; }

void Bone::updateWorldTransform(float rotation) {
    // Recorded apart from rotation_, so a constraint can turn the bone without losing the keyed
    // value.
    appliedRotation_ = rotation;
    float radians = rotation * kDegreesToRadians;
    float cosine = std::cos(radians), sine = std::sin(radians);
    // Rotation times scale, with the axes as columns: 90 degrees and an x scale of 2 give la = 0
    // and lc = 2, an x axis twice as long pointing up.
    float la = cosine * scaleX_, lb = -sine * scaleY_;
    float lc = sine * scaleX_, ld = cosine * scaleY_;
    if (!parent_) {
        a_ = la, b_ = lb, c_ = lc, d_ = ld;
        worldX_ = x_;
        worldY_ = y_;
        return;
    }
    const Bone& p = *parent_;
    // The origin depends on the parent's matrix and the local position, not on the rotation passed
    // in, so turning a bone leaves its own origin in place.
    worldX_ = p.a_ * x_ + p.b_ * y_ + p.worldX_;
    worldY_ = p.c_ * x_ + p.d_ * y_ + p.worldY_;
    a_ = p.a_ * la + p.b_ * lc;
    b_ = p.a_ * lb + p.b_ * ld;
    c_ = p.c_ * la + p.d_ * lc;
    d_ = p.c_ * lb + p.d_ * ld;
}

// The attachment stays empty here: looking it up needs index_, which the Skeleton constructor
// assigns after this constructor has run.
Slot::Slot(const SlotData& data, Bone* bone, const Skeleton& skeleton)
    : data_(&data), bone_(bone), skeleton_(&skeleton), color_(data.color) {}

void Slot::setToSetupPose() {
    color_ = data_->color;
    attachmentName_ = data_->attachmentName;
    // A setup attachment missing from the skins keeps its name so a later
    // skin may supply it.
    attachment_ = attachmentName_.empty() ? nullptr : skeleton_->getAttachment(index_, attachmentName_);
}

bool Slot::getRegionTransform(engine::AffineTransform& out) const {
    // On false, out is left untouched.
    if (!attachment_ || !bone_ || !attachment_->isDrawableRegion()) return false;
    const AttachmentData& region = *attachment_;
    const float radians = region.rotation * kDegreesToRadians;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    // The region's own matrix in the bone's space ...
    const float la = cosine * region.scaleX, lb = -sine * region.scaleY;
    const float lc = sine * region.scaleX, ld = cosine * region.scaleY;
    // ... then the bone's world matrix (x' = a x + b y + worldX).
    const Bone& b = *bone_;
    // The output keeps the x axis in (a, b) and the y axis in (c, d), while a bone keeps them in
    // (a, c) and (b, d), so the middle two terms change places.
    out.a = b.getA() * la + b.getB() * lc;
    out.b = b.getC() * la + b.getD() * lc;
    out.c = b.getA() * lb + b.getB() * ld;
    out.d = b.getC() * lb + b.getD() * ld;
    out.tx = b.getA() * region.x + b.getB() * region.y + b.getWorldX();
    out.ty = b.getC() * region.x + b.getD() * region.y + b.getWorldY();
    return true;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Bones and slots point into these vectors: they are sized once here.
    bones_.reserve(data_->bones.size());
    for (const BoneData& bone : data_->bones) {
        // A negative index marks a root. Any other must be smaller than the bone's own index,
        // since the pointer is taken to an element already built.
        Bone* parent = bone.parent >= 0 ? &bones_[static_cast<size_t>(bone.parent)] : nullptr;
        bones_.emplace_back(bone, parent);
    }
    slots_.reserve(data_->slots.size());
    for (const SlotData& slot : data_->slots) {
        slots_.emplace_back(slot, &bones_[static_cast<size_t>(slot.bone)], *this);
        // The size already counts the new slot, so the third one gets index 2.
        slots_.back().index_ = static_cast<int>(slots_.size()) - 1;
    }
    ikConstraints_.reserve(data_->ikConstraints.size());
    for (const IkConstraintData& ik : data_->ikConstraints) {
        std::vector<Bone*> constrained;
        for (int bone : ik.bones) constrained.push_back(&bones_[static_cast<size_t>(bone)]);
        ikConstraints_.emplace_back(ik, std::move(constrained), &bones_[static_cast<size_t>(ik.target)]);
    }
    // Bones and constraints took their setup values in their own constructors; slots had to wait
    // for their index and for the skin lookup.
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    int index = data_->findBoneIndex(name);
    return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int index = data_->findSlotIndex(name);
    return index < 0 ? nullptr : &slots_[static_cast<size_t>(index)];
}

IkConstraint* Skeleton::findIkConstraint(const std::string& name) {
    int index = data_->findIkConstraintIndex(name);
    return index < 0 ? nullptr : &ikConstraints_[static_cast<size_t>(index)];
}

bool Skeleton::setSkin(const std::string& skinName) {
    const SkinData* skin = nullptr;
    if (!skinName.empty()) {
        skin = data_->findSkin(skinName);
        // Checked before skin_ changes, so a failed call leaves the old skin and attachments in
        // force.
        if (!skin) {
            engine::logOnce("spine: skeleton '%s' has no skin '%s'", data_->name.c_str(), skinName.c_str());
            return false;
        }
    }
    skin_ = skin;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        // A name found in neither skin leaves a null record but survives, so a later skin can
        // bring the picture back.
        slot.attachment_ =
            slot.attachmentName_.empty() ? nullptr : getAttachment(static_cast<int>(i), slot.attachmentName_);
    }
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_) bone.setToSetupPose();
    for (IkConstraint& ik : ikConstraints_) ik.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (Slot& slot : slots_) slot.setToSetupPose();
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    int index = data_->findSlotIndex(slotName);
    if (index < 0) {
        engine::logOnce("spine: skeleton '%s' has no slot '%s'", data_->name.c_str(), slotName.c_str());
        return false;
    }
    return setAttachment(index, attachmentName);
}

bool Skeleton::setAttachment(int slotIndex, const std::string& attachmentName) {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return false;
    Slot& slot = slots_[static_cast<size_t>(slotIndex)];
    if (attachmentName.empty()) {
        slot.attachmentName_.clear();
        slot.attachment_ = nullptr;
        return true;
    }
    // The shortcut needs a resolved record too: a name kept without one is looked up again.
    if (slot.attachmentName_ == attachmentName && slot.attachment_) return true;
    // The lookup comes before any assignment so that a failure leaves the slot as it was.
    const AttachmentData* attachment = getAttachment(slotIndex, attachmentName);
    if (!attachment) {
        engine::logOnce("spine: skeleton '%s' has no attachment '%s' for slot '%s'", data_->name.c_str(),
                        attachmentName.c_str(), slot.getName().c_str());
        return false;
    }
    slot.attachmentName_ = attachmentName;
    slot.attachment_ = attachment;
    return true;
}

void Skeleton::showAttachment(int slotIndex, const std::string& attachmentName) {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots_.size()) return;
    Slot& slot = slots_[static_cast<size_t>(slotIndex)];
    // Showing the same name again costs one string comparison. Unlike in setAttachment, a name
    // that resolved to null is not retried here.
    if (slot.attachmentName_ == attachmentName) return;
    slot.attachmentName_ = attachmentName;
    slot.attachment_ = attachmentName.empty() ? nullptr : getAttachment(slotIndex, attachmentName);
}

const AttachmentData* Skeleton::getAttachment(int slotIndex, const std::string& attachmentName) const {
    if (skin_) {
        // The fallback works per attachment, so a skin may supply just the ones that differ from
        // the default skin.
        if (const AttachmentData* found = skin_->find(slotIndex, attachmentName)) return found;
    }
    const SkinData* defaultSkin = data_->getDefaultSkin();
    return defaultSkin ? defaultSkin->find(slotIndex, attachmentName) : nullptr;
}

void Skeleton::updateWorldTransform() {
    // Parents precede their children in the data, so one pass suffices.
    for (Bone& bone : bones_) bone.updateWorldTransform();
    for (size_t i = 0; i < ikConstraints_.size(); ++i) {
        IkConstraint& ik = ikConstraints_[i];
        // Skipping here also saves the refresh below, as nothing has been turned.
        if (ik.getMix() <= 0) continue;
        ik.apply();
        // Everything below the turned bones follows them; bones before the
        // first one cannot be below it.
        const IkConstraintData& data = data_->ikConstraints[i];
        // Constraints were built in data order, so i matches both lists. The first listed bone
        // must have the lowest index of those turned: for bones 3 and 4 out of 10, bones 4 to 9
        // are refreshed.
        for (size_t b = static_cast<size_t>(data.bones.front()) + 1; b < bones_.size(); ++b) {
            Bone& bone = bones_[b];
            // Passing the applied rotation keeps the turns of this and earlier constraints; the
            // keyed rotation would undo them.
            bone.updateWorldTransform(bone.getAppliedRotation());
        }
    }
}

}  // namespace spine

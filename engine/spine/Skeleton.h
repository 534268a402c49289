// The pose of one skeleton instance: its bones (local pose and world
// transform) and slots (colour and current attachment), over shared data.
//
// World transforms are in the skeleton's own space (the owning node's local
// space, y up), with the root bones relative to the origin. They are
// refreshed by `updateWorldTransform`, which the skeleton node calls after
// posing every frame: first every bone from its local pose, then the ik
// constraints in their order, each followed by the bones below the ones it
// turned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/spine/IkConstraint.h"
#include "engine/spine/SkeletonData.h"

namespace spine {

class Skeleton;

class Bone {
public:
    Bone(const BoneData& data, Bone* parent);

    const BoneData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    Bone* getParent() const { return parent_; }

    /// Local pose relative to the parent (points, degrees counter-clockwise).
    float getX() const { return x_; }
    float getY() const { return y_; }
    float getRotation() const { return rotation_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setX(float x) { x_ = x; }
    void setY(float y) { y_ = y; }
    void setRotation(float degrees) { rotation_ = degrees; }
    void setScaleX(float scale) { scaleX_ = scale; }
    void setScaleY(float scale) { scaleY_ = scale; }
    void setToSetupPose();

    /// World position in the skeleton's space (points).
    float getWorldX() const { return worldX_; }
    float getWorldY() const { return worldY_; }
    /// Direction of the bone's x axis in the skeleton's space, degrees
    /// counter-clockwise.
    float getWorldRotation() const;
    /// The world matrix: x' = a*x + b*y + worldX, y' = c*x + d*y + worldY.
    float getA() const { return a_; }
    float getB() const { return b_; }
    float getC() const { return c_; }
    float getD() const { return d_; }
    /// Computes the world transform from the local pose and the parent's
    /// world transform (the parent must be up to date).
    void updateWorldTransform() { updateWorldTransform(rotation_); }
    /// The same with another rotation (degrees) in place of the local one,
    /// as a constraint turns the bone; it becomes the applied rotation.
    void updateWorldTransform(float rotation);
    /// The rotation the world transform was last computed with (degrees).
    float getAppliedRotation() const { return appliedRotation_; }

private:
    const BoneData* data_;
    Bone* parent_;
    float x_ = 0, y_ = 0, rotation_ = 0, scaleX_ = 1, scaleY_ = 1;
    float appliedRotation_ = 0;
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

class Slot {
public:
    Slot(const SlotData& data, Bone* bone, const Skeleton& skeleton);

    const SlotData& getData() const { return *data_; }
    const std::string& getName() const { return data_->name; }
    Bone* getBone() const { return bone_; }
    /// Colour multiplied into the attachment; alpha 0 hides the slot.
    engine::Color4F& getColor() { return color_; }
    const engine::Color4F& getColor() const { return color_; }
    /// Current attachment name; empty when none.
    const std::string& getAttachmentName() const { return attachmentName_; }
    /// The attachment record; null when none or when the skins lack it.
    const AttachmentData* getAttachment() const { return attachment_; }
    /// Back to the setup colour and attachment of this slot alone.
    void setToSetupPose();

    /// When the slot shows a region of some size: the transform from the
    /// region's own space (its centre at the origin, x along its width) to
    /// the skeleton's space, and true. The region covers -width/2..width/2
    /// by -height/2..height/2 there.
    bool getRegionTransform(engine::AffineTransform& out) const;

private:
    friend class Skeleton;
    const SlotData* data_;
    Bone* bone_;
    const Skeleton* skeleton_;
    int index_ = 0;
    engine::Color4F color_;
    std::string attachmentName_;
    const AttachmentData* attachment_ = nullptr;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& getSharedData() const { return data_; }

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    std::vector<Bone>& getBones() { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    /// In the order they apply.
    std::vector<IkConstraint>& getIkConstraints() { return ikConstraints_; }
    /// Null when the skeleton has no such constraint.
    IkConstraint* findIkConstraint(const std::string& name);

    /// Switches to the named skin ("" = none, only the default skin);
    /// slots keep their attachment names, now looked up in the new skin.
    /// False (logged) for an unknown name, which changes nothing.
    bool setSkin(const std::string& skinName);
    const SkinData* getSkin() const { return skin_; }

    void setToSetupPose();
    /// Bones and ik constraints back to their setup values.
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    /// Sets a slot's attachment by name ("" clears it). False (logged once)
    /// for an unknown slot or an attachment no skin has; nothing changes then.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    bool setAttachment(int slotIndex, const std::string& attachmentName);
    /// For attachment timelines: takes the name even when no skin has it
    /// (the slot then draws nothing), without logging.
    void showAttachment(int slotIndex, const std::string& attachmentName);
    /// Looks in the current skin, then in the default skin.
    const AttachmentData* getAttachment(int slotIndex, const std::string& attachmentName) const;

    void updateWorldTransform();

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<IkConstraint> ikConstraints_;
    const SkinData* skin_ = nullptr;
};

}  // namespace spine

#include "engine/spine/Skeleton.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace spine {

namespace {
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180;
}

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { setToSetupPose(); }

void Bone::setToSetupPose() {
    x_ = data_->x;
    y_ = data_->y;
    rotation_ = data_->rotation;
    scaleX_ = data_->scaleX;
    scaleY_ = data_->scaleY;
}

float Bone::getWorldRotation() const { return std::atan2(c_, a_) / kDegreesToRadians; }

void Bone::updateWorldTransform() {
    float radians = rotation_ * kDegreesToRadians;
    float cosine = std::cos(radians), sine = std::sin(radians);
    float la = cosine * scaleX_, lb = -sine * scaleY_;
    float lc = sine * scaleX_, ld = cosine * scaleY_;
    if (!parent_) {
        a_ = la, b_ = lb, c_ = lc, d_ = ld;
        worldX_ = x_;
        worldY_ = y_;
        return;
    }
    const Bone& p = *parent_;
    worldX_ = p.a_ * x_ + p.b_ * y_ + p.worldX_;
    worldY_ = p.c_ * x_ + p.d_ * y_ + p.worldY_;
    a_ = p.a_ * la + p.b_ * lc;
    b_ = p.a_ * lb + p.b_ * ld;
    c_ = p.c_ * la + p.d_ * lc;
    d_ = p.c_ * lb + p.d_ * ld;
}

Slot::Slot(const SlotData& data, Bone* bone) : data_(&data), bone_(bone), color_(data.color) {}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Bones and slots point into these vectors: they are sized once here.
    bones_.reserve(data_->bones.size());
    for (const BoneData& bone : data_->bones) {
        Bone* parent = bone.parent >= 0 ? &bones_[static_cast<size_t>(bone.parent)] : nullptr;
        bones_.emplace_back(bone, parent);
    }
    slots_.reserve(data_->slots.size());
    for (const SlotData& slot : data_->slots) slots_.emplace_back(slot, &bones_[static_cast<size_t>(slot.bone)]);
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

bool Skeleton::setSkin(const std::string& skinName) {
    const SkinData* skin = nullptr;
    if (!skinName.empty()) {
        skin = data_->findSkin(skinName);
        if (!skin) {
            engine::logOnce("spine: skeleton '%s' has no skin '%s'", data_->name.c_str(), skinName.c_str());
            return false;
        }
    }
    skin_ = skin;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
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
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        slot.color_ = slot.data_->color;
        slot.attachmentName_ = slot.data_->attachmentName;
        // A setup attachment missing from the skins keeps its name so a
        // later skin may supply it.
        slot.attachment_ =
            slot.attachmentName_.empty() ? nullptr : getAttachment(static_cast<int>(i), slot.attachmentName_);
    }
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
    if (slot.attachmentName_ == attachmentName && slot.attachment_) return true;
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
    if (slot.attachmentName_ == attachmentName) return;
    slot.attachmentName_ = attachmentName;
    slot.attachment_ = attachmentName.empty() ? nullptr : getAttachment(slotIndex, attachmentName);
}

const AttachmentData* Skeleton::getAttachment(int slotIndex, const std::string& attachmentName) const {
    if (skin_) {
        if (const AttachmentData* found = skin_->find(slotIndex, attachmentName)) return found;
    }
    const SkinData* defaultSkin = data_->getDefaultSkin();
    return defaultSkin ? defaultSkin->find(slotIndex, attachmentName) : nullptr;
}

void Skeleton::updateWorldTransform() {
    // Parents precede their children in the data, so one pass suffices.
    for (Bone& bone : bones_) bone.updateWorldTransform();
}

}  // namespace spine

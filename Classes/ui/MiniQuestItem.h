// One kill counter of the mini-quest panel: the enemy kind's picture, a
// placeholder and the count. A counter starts (and stays, unless shown)
// with its content hidden: placeholder on, kind picture off, no number.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class MiniQuestItem : public engine::Node {
public:
    static constexpr float LABEL_FONT = 14;
    static constexpr float LABEL_MARGIN = 4;

    /// `kind` is an enemy kind (shrouded, nurse or long-haired ghost). Autoreleased.
    static MiniQuestItem* create(int kind, int target);

    int getEnemyType() const { return kind_; }
    int getCount() const { return count_; }
    int getTarget() const { return target_; }
    /// One more kill, unless the target is reached.
    void addOne();
    void hideContent();

    engine::Sprite* getKindPicture() const { return kindPicture_; }
    engine::Sprite* getPlaceholder() const { return placeholder_; }
    engine::Label* getCountLabel() const { return countLabel_; }

private:
    MiniQuestItem() = default;
    void build(int kind, int target);

    int kind_ = 0;
    int count_ = 0;
    int target_ = 0;
    engine::Sprite* kindPicture_ = nullptr;
    engine::Sprite* placeholder_ = nullptr;
    engine::Label* countLabel_ = nullptr;
};

// The attacking tree of kind 1: it strikes left or right (the level chose
// the side) and then checks nothing for 3 s.
#pragma once

#include <string>

#include "Classes/objects/Tree.h"

namespace spine {
class SkeletonAnimation;
}

class Tree1 : public Tree {
public:
    static constexpr int KIND = 1;
    /// No new check for this long (s) after a strike.
    static constexpr float STRIKE_REST = 3;

    Tree1();
    void attackLeft();
    void attackRight();
    const std::string& getAnimationName() const { return animation; }

private:
    void strike(const std::string& name);

    spine::SkeletonAnimation* skeleton = nullptr;
    std::string animation;
};

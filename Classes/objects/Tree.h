// An attacking tree (40 x 188 px): while in view it asks the level every
// 0.2 s (message 1) whether the hero stands close enough to be struck; the
// level decides and strikes. Kinds derive from it.
#pragma once

#include "framework/physics/Entity.h"

class Tree : public Entity {
public:
    static constexpr float WIDTH = 40;
    static constexpr float HEIGHT = 188;
    static constexpr float IN_VIEW_TOLERANCE = 60;
    static constexpr float CHECK_PERIOD = 0.2f;
    static constexpr int MSG_CHECK = 1;

    Tree();
    int getTreeType() const { return treeType; }
    float getCheckTimer() const { return checkTimer; }

    void update(float dt) override;

protected:
    float checkTimer = 0;
    int treeType = 0;
};

// The pool of boss stage 4's bats. It belongs to the stage and makes its
// bats in the world it was given at construction, so no bat is ever made
// for a stage that is gone; its destructor releases every bat it made (a
// bat still in flight then goes with the world's node tree).
#pragma once

#include "Classes/boss/LevelBossStage4Bat1.h"
#include "Classes/objects/Pool.h"

class PlatformerWorld;

class LevelBossStage4BatPool : public Pool<LevelBossStage4Bat1*> {
public:
    explicit LevelBossStage4BatPool(PlatformerWorld* world) : world(world) {}
    PlatformerWorld* getWorld() const { return world; }

protected:
    LevelBossStage4Bat1* newObject() override;

private:
    PlatformerWorld* world;
};

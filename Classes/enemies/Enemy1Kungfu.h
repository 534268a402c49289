// The kung-fu shrouded ghost: dodges the hero's swings and kicks.
#pragma once

#include "Classes/enemies/Enemy1.h"

class PlatformerWorld;

class Enemy1Kungfu : public Enemy1 {
public:
    explicit Enemy1Kungfu(PlatformerWorld* world);
};

// The pool of dust puffs shared by every level of a run.
#pragma once

#include "Classes/objects/Pool.h"

class Dust;

class DustPool : public Pool<Dust*> {
protected:
    Dust* newObject() override;
};

// The pool of rising bubbles shared by every level of a run.
#pragma once

#include "Classes/objects/Pool.h"

class Bubble;

class BubblePool : public Pool<Bubble*> {
protected:
    Bubble* newObject() override;
};

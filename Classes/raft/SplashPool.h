// The raft ride's pool of spray drops. The pool keeps the creation
// reference of every drop it made; a drop out in the world is held by the
// world as well and comes back here when its lifetime is over.
#pragma once

#include "Classes/objects/Pool.h"
#include "Classes/raft/LevelRaft.h"

class LevelRaft::SplashPool : public Pool<LevelRaft::Splash*> {
protected:
    /// A new drop with its creation reference.
    LevelRaft::Splash* newObject() override;
};

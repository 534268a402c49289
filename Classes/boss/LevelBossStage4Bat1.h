// A bat of boss stage 4's swarms. It does not leave the world on its own at
// the end of its flight: it reports MSG_FINISHED and the stage puts it back
// into the stage's pool, so that the same bats fly again.
#pragma once

#include "Classes/objects/Bat.h"

class LevelBossStage4Bat1 : public Bat {
public:
    static constexpr int MSG_FINISHED = 101;

    explicit LevelBossStage4Bat1(PlatformerWorld* world);

    /// End of the flight, out of view: reports MSG_FINISHED.
    void onFinish() override;
};

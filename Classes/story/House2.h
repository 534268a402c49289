// The second house, "house2.tmx": while the racket is not owned its thought
// spot shows the broken racket, and the wire used from the bag near it
// repairs it into the racket weapon, saved at once.
#pragma once

#include <string>

#include "Classes/level/Level.h"

class House2 : public Level {
public:
    /// The wire may be used closer than this to the broken racket, px.
    static constexpr float REPAIR_REACH = 192;
    static constexpr int TEXT_USE_WIRE = 61;
    static constexpr int TEXT_GOT_RACKET = 31;
    static constexpr const char* BROKEN_FRAME = "racket_broken.png";
    static constexpr const char* RACKET_PICTURE = "images/racket_big.png";

    using Level::Level;

    void build() override;
    bool isAllowUsingItem(int type, std::string& message) override;
    bool onAdditionalItemUsed(int type) override;
    void onFromOtherTMX(const std::string& previousMap) override;

    void showRacketDialog();
    Entity* getRacketSpot() const { return racketSpot; }

private:
    Entity* racketSpot = nullptr;
};

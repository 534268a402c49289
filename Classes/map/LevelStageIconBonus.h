// The button of a bonus (challenge) level on a stage screen, with a badge
// that shows the kind of challenge, chosen from the challenge map's name.
#pragma once

#include <string>

#include "Classes/map/LevelStageIcon.h"

class LevelStageIconBonus : public LevelStageIcon {
public:
    /// Autoreleased.
    static LevelStageIconBonus* create(const std::string& tmx, int id);

    /// The badge picture of a challenge map's name ("images/" + it).
    static const char* badgeOf(const std::string& tmx);
    engine::Sprite* getBadge() const { return badge_; }

private:
    LevelStageIconBonus() = default;

    engine::Sprite* badge_ = nullptr;
};

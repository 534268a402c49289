/*
 * Builds the button of a bonus level from the plain stage icon: the number is taken off, the
 * button gets the bonus pictures, and a badge chosen by the start of the map name is laid over it.
 */
#include "Classes/map/LevelStageIconBonus.h"

#include "Classes/app/Picture.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

const engine::Vec2 BADGE_AT(0, 8);
const engine::Size BADGE_SIZE(40, 40);

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool isKind(const std::string& tmx, const std::string& prefix) {
    return startsWith(tmx, prefix) || startsWith(tmx, "test_" + prefix);
}

}  // namespace

LevelStageIconBonus* LevelStageIconBonus::create(const std::string& tmx, int id) {
    auto* icon = new LevelStageIconBonus();
    icon->build(id, "");
    icon->setName("LevelStageIconBonus");
    icon->removeChild(icon->label_, true);
    // Cleared along with the child, so getLabel returns null for this icon instead of a removed
    // label.
    icon->label_ = nullptr;
    icon->setTMX(tmx);
    icon->setButton("images/level_icon_bonus.png", "images/level_icon_bonus_down.png", "");
    icon->badge_ = Picture::file(std::string("images/") + badgeOf(tmx), BADGE_SIZE);
    icon->badge_->setPosition(BADGE_AT);
    icon->addChild(icon->badge_);
    icon->autorelease();
    return icon;
}

// The underscore keeps the kinds apart: "coinbomb_2" fails the "coin_" test and reaches its own
// line. "test_hit_1" counts as "hit_", and an unmatched name, even an empty one, gets the duck.
const char* LevelStageIconBonus::badgeOf(const std::string& tmx) {
    if (isKind(tmx, "time_")) return "ic_bonus_time.png";
    if (isKind(tmx, "hit_")) return "ic_bonus_hit.png";
    if (isKind(tmx, "coin_")) return "ic_bonus_coin.png";
    if (isKind(tmx, "coinbomb_")) return "ic_bonus_coinbomb.png";
    if (isKind(tmx, "noe1_")) return "ic_bonus_enemy1.png";
    return "ic_bonus_duck.png";
}

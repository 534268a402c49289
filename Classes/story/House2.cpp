/*
 * Lets a wire from the bag turn the broken racket into a weapon. build() stores the spot in
 * racketSpot, which then doubles as the flag for an open repair: while it is null, questions about
 * the wire go to Level like those about other items. isAllowUsingItem() checks the distance, and
 * onAdditionalItemUsed() makes the exchange without checking it again.
 */
#include "Classes/story/House2.h"

#include "Classes/app/Picture.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/story/LevelVillage.h"
#include "Classes/story/StoryRewardBox.h"
#include "engine/sprite/Sprite.h"
#include "framework/analytics/EventTracker.h"
#include "framework/physics/EntityType.h"

namespace {

constexpr int kStepNight = 4;
constexpr float kBrokenWidth = 96;
constexpr float kBrokenHeight = 48;

}  // namespace

void House2::build() {
    Level::build();
    if (getWeapon(Weapon::RACKET)) return;
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::THINKER) continue;
        racketSpot = e;
        racketSpot->addChild(Picture::frame(BROKEN_FRAME, engine::Size(kBrokenWidth, kBrokenHeight)));
        break;
    }
}

bool House2::isAllowUsingItem(int type, std::string& message) {
    if (type != PickableItem::WIRE || !racketSpot) return Level::isAllowUsingItem(type, message);
    // At 191 px the wire is accepted, at exactly 192 it is refused, and a refusal leaves the
    // message untouched.
    if (!hero || racketSpot->getPosition().distance(hero->getPosition()) >= REPAIR_REACH) return false;
    message = Lang::getInstance()->getText(TEXT_USE_WIRE);
    return true;
}

bool House2::onAdditionalItemUsed(int type) {
    if (type != PickableItem::WIRE || !racketSpot) return Level::onAdditionalItemUsed(type);
    removeEntity(racketSpot, true);
    // Cleared together with the removal, so that no later call reads the removed entity or repairs
    // the racket twice.
    racketSpot = nullptr;
    getDelayer()->addDelay(0, [this] { showRacketDialog(); });
    addWeapon(Weapon::RACKET, 0);
    saveWeapons();
    Kerno::EventTracker::getInstance()->trackEvent("got_weapon_racket", 1);
    call(LevelEvent::SAVE, -1);
    return true;
}

void House2::showRacketDialog() { StoryRewardBox::show(this, TEXT_GOT_RACKET, RACKET_PICTURE); }

void House2::onFromOtherTMX(const std::string& previousMap) {
    Level::onFromOtherTMX(previousMap);
    if (LevelVillage::step >= kStepNight) removeNPCS();
}

/*
 * Plays the dream in three stages: hidden villagers fade in near the hero, talks with them are
 * counted, and the exit sensor is switched on once enough have talked. Touching the exit then
 * starts the fade that ends in DREAM_END.
 */
#include "Classes/story/LevelDream.h"

#include <algorithm>
#include <cmath>

#include "Classes/hero/Hero.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/story/StoryKit.h"
#include "Classes/ui/NPC.h"
#include "engine/actions/Actions.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"

namespace {

void play(const char* sound) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(sound, 1, 0);
}

}  // namespace

LevelDream::LevelDream(const LevelConfig& config) : Level(config) {}

void LevelDream::build() {
    Level::build();
    if (getCamera()) getCamera()->setDefaultZoom(1);
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::NPC) continue;
        auto* npc = static_cast<NPC*>(e);
        dreamNpcs.push_back(npc);
        // Opacity has to cascade, or child sprites of the villager would stay visible at opacity
        // 0.
        npc->setCascadeOpacityEnabled(true);
        npc->setOpacity(0);
    }
}

void LevelDream::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                   engine::ValueMap&) {
    if (name == "exit2") dreamExit = StoryKit::addSensor(this, centre, size, false);
}

void LevelDream::updatePlay(float dt) {
    Level::updatePlay(dt);
    if (hero) {
        for (NPC* npc : dreamNpcs) {
            // The action count matters too: a fade just started may still read opacity 0, and
            // without this test it would be started again.
            if (npc->getOpacity() != 0 || npc->getNumberOfRunningActions() > 0) continue;
            const float d = hero->getBottom() - npc->getBottom();
            // Accepts d from -256 to 10, both ends included.
            if (d < -NEAR_ABOVE || d > NEAR_BELOW) continue;
            if (std::fabs(hero->getPositionX() - npc->getPositionX()) > NEAR_ASIDE) continue;
            npc->runAction(engine::FadeIn::create(FADE_TIME));
            reportEvent("villager " + npc->getName() + " appears");
            // Two villagers appearing in the same frame share one sound, because the first one
            // sets the timer.
            if (pianoTimer <= 0) {
                play("abs-piano.ogg");
                pianoTimer = PIANO_PAUSE;
            }
        }
    }
    if (pianoTimer > 0) pianoTimer -= dt;
}

void LevelDream::onBeforeTalking(NPC* npc) {
    Level::onBeforeTalking(npc);
    play("abs-z.ogg");
}

void LevelDream::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    // Each villager counts once, so four talks with the same one do not open the exit.
    if (std::find(talkedNpcs.begin(), talkedNpcs.end(), npc) == talkedNpcs.end()) talkedNpcs.push_back(npc);
    if (talkedNpcs.size() >= TALKS_TO_WAKE && dreamExit && !dreamExit->isAllowCollision()) {
        dreamExit->setCollision(true);
        reportEvent("dream exit open");
    }
}

bool LevelDream::onHeroHit(Entity* entity) {
    const bool handled = Level::onHeroHit(entity);
    if (!handled && entity && entity == dreamExit && dreamExit->isAllowCollision()) leaveDream();
    return handled;
}

void LevelDream::leaveDream() {
    // Switched off first: further contacts during the fade would otherwise schedule DREAM_END
    // again.
    dreamExit->setCollision(false);
    StoryKit::fadeToBlack(this, FADE_TIME);
    getDelayer()->addDelay(FADE_TIME, [this]() {
        stopMusic();
        call(LevelEvent::DREAM_END, -1);
    });
}

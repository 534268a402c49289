/*
 * Steps through the phases one way from the frame step, starting a fade or the sound at each
 * change; elapsed_ counts the time within the current phase.
 */
#include "framework/scene/Splash.h"

#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/sprite/Sprite.h"

Splash::Splash(engine::Sprite* sprite, const std::string& soundFile) : logo_(sprite), soundFile_(soundFile) {
    // Without a sprite the phases and both reports still run on time.
    if (!logo_) return;
    addChild(logo_);
    centerActorXY(logo_);
    logo_->setOpacity(0);
    logo_->runAction(engine::FadeIn::create(FADE_TIME));
}

void Splash::update(float dt) {
    StageGame::update(dt);
    elapsed_ += dt;
    if (phase_ == PHASE_FADE_IN && elapsed_ > FADE_TIME) {
        // The overshoot is dropped: a single step of 5 s ends the fade-in only, and the hold still
        // lasts its full time.
        elapsed_ = 0;
        phase_ = PHASE_HOLD;
        call(1, -1);
        // Straight to the engine: the sound maps are not loaded yet.
        if (!soundFile_.empty()) engine::AudioEngine::play2d(soundFile_, false, 1.0f);
    }
    if (phase_ == PHASE_HOLD && elapsed_ > HOLD_TIME) {
        elapsed_ = 0;
        phase_ = PHASE_FADE_OUT;
        if (logo_) logo_->runAction(engine::FadeOut::create(FADE_TIME));
    }
    if (phase_ == PHASE_FADE_OUT && elapsed_ > FADE_TIME) {
        phase_ = PHASE_FINISHED;
        call(0, 0);
    }
}

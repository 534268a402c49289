/*
 * Chains delayed steps with a clock of its own: setup queues the fades, the delayer sets running
 * at 4 s, and from then on update adds frame time to elapsed and reports the thresholds passed. A
 * peek clears running, which stops that clock while the delayer goes on and later restarts it.
 * Frame rounding aside, the four reports come 7, 17, 27 and 37 s after creation.
 */
#include "Classes/story/Tower3WaitScreen.h"

#include "engine/actions/Actions.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"

Tower3WaitScreen* Tower3WaitScreen::create(float width, float height) {
    auto* screen = new Tower3WaitScreen();
    screen->autorelease();
    screen->setup(width, height);
    return screen;
}

void Tower3WaitScreen::setup(float width, float height) {
    setContentSize(engine::Size(width, height));
    // Lets the fades that peek runs on the screen itself carry over to the black layer and the
    // label.
    setCascadeOpacityEnabled(true);
    engine::LayerColor* black = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), width, height);
    black->setOpacity(0);
    addChild(black);
    black->runAction(engine::FadeIn::create(FADE_IN));
    engine::Label* label = engine::Label::createWithTTF(TEXT, FONT, FONT_SIZE);
    label->setPosition(width / 2, height / 2);
    label->setOpacity(0);
    addChild(label);
    delayer.addDelay(LABEL_AT, [label]() { label->runAction(engine::FadeIn::create(FADE_IN)); });
    delayer.addDelay(RUN_AT, [this]() { running = true; });
    scheduleUpdate();
}

void Tower3WaitScreen::update(float dt) {
    delayer.update(dt);
    if (!running) return;
    elapsed += dt;
    for (size_t i = 0; i < std::size(THRESHOLDS); ++i) {
        // Compares both ends of the frame, so a threshold fires once: going from 2.99 to 3.01
        // reports 1, and on the next frame lastElapsed is already above 3.
        if (elapsed > THRESHOLDS[i] && lastElapsed <= THRESHOLDS[i]) {
            call(static_cast<int>(i) + 1, 0);
            if (i + 1 < std::size(THRESHOLDS)) peek();
        }
    }
    lastElapsed = elapsed;
}

void Tower3WaitScreen::peek() {
    running = false;
    runAction(engine::FadeOut::create(PEEK_FADE));
    delayer.addDelay(PEEK_TIME, [this]() {
        runAction(engine::FadeIn::create(PEEK_FADE));
        running = true;
    });
    delayer.addDelay(PEEK_END, []() {});
}

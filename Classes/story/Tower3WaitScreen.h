// The "a few moments later" screen of the third tower: it fades in, then
// counts time only while it is up; at 3, 9 and 15 s it reports 1 to 3 and
// lets the level show through for 4 s (a peek); at 21 s it reports 4.
#pragma once

#include "framework/scene/Delayer.h"
#include "framework/ui/NodeCB.h"

class Tower3WaitScreen : public NodeCB {
public:
    static constexpr float FADE_IN = 2;
    static constexpr float LABEL_AT = 2;
    static constexpr float RUN_AT = 4;
    static constexpr float PEEK_FADE = 0.4f;
    static constexpr float PEEK_TIME = 4;
    static constexpr float PEEK_END = 5;
    static constexpr float FONT_SIZE = 48;
    static constexpr const char* TEXT = "a few moments later";
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr float THRESHOLDS[] = {3, 9, 15, 21};

    static Tower3WaitScreen* create(float width, float height);

    void update(float dt) override;
    void peek();
    void playBuildSound() {}
    bool isRunning() const { return running; }
    float getElapsed() const { return elapsed; }

private:
    Tower3WaitScreen() = default;
    void setup(float width, float height);

    Delayer delayer;
    bool running = false;
    float elapsed = 0;
    float lastElapsed = 0;
};

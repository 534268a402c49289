// A BaseApp that records the scene events it receives, with the number of
// the frame (1-based, counted by the director) that delivered each.
#pragma once

#include <vector>

#include "engine/scene/Director.h"
#include "framework/app/BaseApp.h"

struct ReceivedEvent {
    StageGame* scene;
    int event;
    int param;
    unsigned frame;
};

class RecordingApp : public BaseApp {
public:
    RecordingApp() : BaseApp("Test", 960, 540) {}

    void onEventCallback(StageGame* scene, int event, int param) override {
        received.push_back({scene, event, param, engine::Director::getInstance()->getTotalFrames() + 1});
    }

    std::vector<ReceivedEvent> received;
};

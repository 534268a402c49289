// The announcement of a newly opened mission (603 x 252, titled "New
// mission"): the mission icon and the given title. Reports 0 when its close
// button is pressed. Its opacity cascades, so the whole panel fades.
#pragma once

#include <string>

#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
}

class NewMissionDialog : public NodeCB {
public:
    static constexpr int CODE_CLOSED = 0;
    static constexpr float WIDTH = 603;
    static constexpr float HEIGHT = 252;

    static NewMissionDialog* create(const std::string& title);

    const std::string& getMissionTitle() const { return missionTitle_; }
    engine::Label* getHeading() const { return heading_; }
    void onCloseButton() { call(CODE_CLOSED, 0); }

    /// The frame, heading and close button shared with the completion panel.
    static engine::Label* addPanel(NodeCB* panel, const std::string& heading, float w, float h);

private:
    NewMissionDialog() = default;

    std::string missionTitle_;
    engine::Label* heading_ = nullptr;
};

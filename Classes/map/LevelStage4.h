// The stage-4 level-select screen: the stage screen plus the entrance of
// the underground market and, while the market's gem quest is open, marks
// on the played levels where a missing market gem lies.
#pragma once

#include <array>

#include "Classes/map/LevelStage.h"

class LevelStage4 : public LevelStage {
public:
    static constexpr int STAGE = 4;
    static constexpr int GEMS = 4;
    /// Mission of the market's gem quest.
    static constexpr int GEM_MISSION = 11;
    /// The entrance opens after this stage progress.
    static constexpr int MARKET_AFTER = 2;
    static constexpr const char* MARKET_MAP = "market_stage_4.tmx";

    LevelStage4();

    void build() override;
    void createObject(const engine::ValueMap& properties) override;

    bool isMarketOpened() const { return marketOpened_; }
    bool isGemQuestOpen() const { return gemQuest_; }
    bool isGemShown(int gem) const { return gemShown_[static_cast<size_t>(gem)]; }
    /// The gem marks put on the map, in gem order.
    const std::vector<engine::Node*>& getGemMarks() const { return gemMarks_; }

private:
    bool marketOpened_;
    bool gemQuest_ = false;
    std::array<bool, GEMS> gemInBag_{};
    std::array<bool, GEMS> gemShown_{};
    std::vector<engine::Node*> gemMarks_;
};

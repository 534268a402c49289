// The bench scene of the jail: the hero and the old man on a bench, the
// story told line by line (one touch per line, each touch locks input for
// 2 s), the reward at line 8, and a closing sequence after the ninth touch.
// Reports 100 (give the reward) and 101 (the scene is over).
#pragma once

#include <string>
#include <vector>

#include "framework/scene/Delayer.h"
#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
class Sprite;
class LayerColor;
}  // namespace engine

class LevelJailDialog : public NodeCB {
public:
    static constexpr int CODE_REWARD = 100;
    static constexpr int CODE_END = 101;
    static constexpr int REWARD_LINE = 8;
    static constexpr int LAST_TOUCH = 9;
    static constexpr int CLOSING_LINE = 10;
    static constexpr float POSE_MIN = 5;
    static constexpr float POSE_MAX = 8;
    static constexpr float POSE_HOLD = 2;
    static constexpr float UNCOVER_AT = 2;
    static constexpr float UNCOVER_TIME = 1;
    static constexpr float START_AT = 4;
    static constexpr float LINE_FADE = 0.4f;
    static constexpr float NEXT_LINE_AT = 1;
    static constexpr float UNLOCK_AT = 2;
    static constexpr float CLOSING_AT = 6;
    static constexpr float WHITE_AT = 12;
    static constexpr float WHITE_TIME = 3;
    static constexpr float END_AT = 18.15f;
    static constexpr float BENCH_MOVE_TIME = 12;
    static constexpr float BENCH_SINK = 60;
    static constexpr float BENCH_GROW = 1.3f;
    static constexpr float REWARD_LIFT = 120;
    static constexpr float FONT_SIZE = 32;
    static constexpr float TEXT_WIDTH = 612;
    static constexpr float TEXT_TOP = 36;
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr const char* SAD_MUSIC = "abs-sad.ogg";
    static constexpr const char* END_MUSIC = "abs-colo.ogg";

    static LevelJailDialog* create(float width, float height, const std::vector<std::string>& texts, bool hasSword);
    ~LevelJailDialog() override;

    void update(float dt) override;
    /// A touch: the next line, when touches are taken now.
    void onTouch();
    /// Shows line `index` (an empty line when the story is shorter), and
    /// the reward picture at line 8.
    void showText(int index);
    void setChar1Pose0();
    void setChar1Pose1();
    void setChar2Pose0();
    void setChar2Pose1();

    int getCount() const { return count; }
    bool isTouchEnabled() const { return touchEnabled; }
    engine::Label* getLabel() const { return label; }
    engine::Sprite* getRewardPicture() const { return rewardPicture; }

private:
    LevelJailDialog() = default;
    void setup(float width, float height, const std::vector<std::string>& lines, bool sword);
    void removeReward();

    Delayer delayer;
    bool hasSword = false;
    std::vector<std::string> texts;
    int count = 0;
    bool touchEnabled = false;
    float oldManPoseTimer = 0;
    engine::Sprite* rewardPicture = nullptr;
    engine::Sprite* bench = nullptr;
    engine::Sprite* char1A = nullptr;
    engine::Sprite* char1B = nullptr;
    engine::Sprite* char2A = nullptr;
    engine::Sprite* char2B = nullptr;
    engine::Label* label = nullptr;
};
